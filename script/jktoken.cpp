/*
 * Cuts the text of a user functions file into tokens, one per call of getNextToken, and manages
 * what a token owns. Each call builds a short-lived Lexer that skips blanks and comments,
 * recognises one token by its first characters and writes its text, flags and new position through
 * the caller's references. The position is the only thing carried from one token to the next, so
 * the caller must pass it back unchanged. Errors go to the shared error store, and once it holds
 * one, further calls yield empty text.
 */
#include "script/jktoken.h"

#include "foundation/errorstorew.h"
#include "foundation/exceptionchain.h"

#include <unicode/uchar.h>

#include <string>

const StrStoreW& StrStoreW_NoPreAlloc::unallocated()
{
    // A string whose buffer was moved away: copying it allocates nothing.
    static const StrStoreW none = [] {
        StrStoreW full;
        StrStoreW taken(std::move(full));
        return full;
    }();
    return none;
}

// Copies the shared bufferless string instead of using the default constructor of the base, so
// creating such a member costs no allocation.
StrStoreW_NoPreAlloc::StrStoreW_NoPreAlloc() : StrStoreW(unallocated()) {}

namespace JkToken {

JkTokenClass::AuxDataClass::~AuxDataClass()
{
    delete intList;
}

// A token owns its auxiliary data and its linked token, so neither may be shared between two
// tokens.
JkTokenClass::~JkTokenClass()
{
    delete auxData;
    delete linkedToken;
}

// The auxiliary data is created on first use; tokens that never ask for it carry only a null
// pointer.
JkTokenClass::AuxDataClass& JkTokenClass::aux()
{
    if (!auxData) auxData = new AuxDataClass();
    return *auxData;
}

namespace {

// Only these four characters separate tokens. Others, such as a no-break space, reach readOne and
// end in its error.
bool isBlank(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The operators, longest first within each leading character.
constexpr std::u16string_view Operators[] = {
    u"!==", u"!=", u"!", u"%=", u"%", u"*=", u"*", u"^=", u"^", u"&&", u"&=", u"&", u"++", u"+=", u"+",
    u"--", u"-=", u"-", u"/=", u"/", u"<<=", u"<=", u"<>", u"<<", u"<", u"===", u"==", u"=>",
    u">>=", u">=", u">>", u">", u"||", u"|=", u"|",
};

// The escapes of a quoted string: all of them in double quotes, only \' and
// \\ in single quotes; any other backslash pair stays as written.
std::u16string unescape(std::u16string_view raw, bool doubleQuoted)
{
    std::u16string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char16_t c = raw[i];
        // A backslash that is the last character has no partner and is copied as it is.
        if (c != u'\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        char16_t e = raw[i + 1];
        // Zero means that the pair is no known escape; both of its characters are then kept.
        char16_t r = 0;
        if (e == u'\'' || e == u'\\') r = e;
        else if (doubleQuoted) {
            switch (e) {
            case u'"': r = u'"'; break;
            case u'a': r = 7; break;
            case u'b': r = 8; break;
            case u'f': r = 12; break;
            case u'n': r = u'\n'; break;
            case u'r': r = u'\r'; break;
            case u't': r = u'\t'; break;
            default: break;
            }
        }
        if (r) {
            out += r;
        } else {
            out += c;
            out += e;
        }
        // Steps over the second character of the pair, so that it cannot start another escape: two
        // backslashes followed by n give one backslash and an n, not a line feed.
        ++i;
    }
    return out;
}

class Lexer {
public:
    Lexer(StrStoreW& text, unsigned& flags, const StrStoreW& source, unsigned& position, ErrorStoreW& errors)
        : text(text), flags(flags), src(source.view()), source(source), pos(position), errors(errors)
    {
    }

    // Comments are passed over until a token or the end is found. At the end the text is empty and
    // LAST is set. Blanks after a token are skipped as well, so LAST already comes with the final
    // token; if a comment follows it, LAST comes with the next, empty read instead.
    void read()
    {
        for (;;) {
            skipWhiteSpace(source, pos);
            if (pos >= src.size()) {
                text.setStringAndStringLength(u"", 0);
                break;
            }
            if (!readOne()) return;   // an error
            if (!readComment) break;
        }
        skipWhiteSpace(source, pos);
        if (pos >= src.size()) flags |= JkTokenClass::LAST;
    }

private:
    // Answers 0 past the end, so looking ahead needs no bounds check.
    char16_t at(std::size_t i) const { return i < src.size() ? src[i] : 0; }

    void take(std::size_t from, std::size_t to)
    {
        text.setStringAndStringLength(src.data() + from, static_cast<int>(to - from));
        pos = static_cast<unsigned>(to);
    }

    // One token or one comment; false after an error.
    bool readOne()
    {
        readComment = false;
        const std::size_t start = pos;
        const char16_t c = src[start];
        if (c == u'_' || u_isalpha(c)) {
            std::size_t end = start + 1;
            while (end < src.size() && (src[end] == u'_' || u_isalnum(src[end]))) ++end;
            take(start, end);
            return true;
        }
        // Tested before plain numbers, since numberEnd would stop at the x and split 0x1F into 0
        // and the name x1F.
        if (c == u'0' && (at(start + 1) == u'x' || at(start + 1) == u'X')) {
            std::size_t end = start + 2;
            while (end < src.size() && isHexDigit(src[end])) ++end;
            take(start, end);
            return true;
        }
        // A point starts a number only when a digit follows, as in .5; otherwise it becomes a
        // token of its own below.
        if (isDigit(c) || (c == u'.' && isDigit(at(start + 1)))) {
            take(start, numberEnd(start));
            return true;
        }
        // Must come before the operators, where the slash would match as a division sign.
        if (c == u'/' && (at(start + 1) == u'*' || at(start + 1) == u'/')) return skipComment(start);
        if (c == u'"' || c == u'\'') return readString(start, c);
        // A lone = is taken here because the operator table lacks it; == , === and => fall through
        // to the table.
        if (std::u16string_view(u"#$(),:;@[]{}").find(c) != std::u16string_view::npos || c == u'.' ||
            (c == u'=' && at(start + 1) != u'=' && at(start + 1) != u'>')) {
            take(start, start + 1);
            return true;
        }
        // The first match wins, so the table's order matters: with != ahead of !==, the longer
        // operator would never be found.
        for (std::u16string_view op : Operators) {
            if (src.substr(start, op.size()) == op) {
                take(start, start + op.size());
                return true;
            }
        }
        StrStoreW message(u"cannot determine token type ");
        StrStoreW excerpt;
        source.getContextExcerpt(excerpt, static_cast<int>(start), 1);
        message.append(excerpt);
        errors.setError(98012905, message.getText());
        return false;
    }

    // Digits and points in any order, with at most one exponent mark that may
    // carry one sign.
    std::size_t numberEnd(std::size_t i) const
    {
        // Only the extent is found here, not whether the number is well formed: 1.2.3 is one
        // token. In 1.5e-3+2 the minus belongs to the exponent, while the plus ends the number.
        bool exponent = false;
        while (i < src.size()) {
            char16_t c = src[i];
            if (isDigit(c) || c == u'.') {
                ++i;
            } else if ((c == u'e' || c == u'E') && !exponent) {
                exponent = true;
                ++i;
                if (at(i) == u'+' || at(i) == u'-') ++i;
            } else {
                break;
            }
        }
        return i;
    }

    bool skipComment(std::size_t start)
    {
        readComment = true;
        if (src[start + 1] == u'*') {
            std::size_t end = src.find(u"*/", start + 2);
            if (end == std::u16string_view::npos) {
                errors.setError(98081601, u"cannot find the end of a comment; looking for '*/'");
                return false;
            }
            pos = static_cast<unsigned>(end + 2);
            return true;
        }
        std::size_t end = start + 2;
        while (end < src.size() && src[end] != u'\r' && src[end] != u'\n') ++end;
        // Takes one line end character along; after a carriage return, the line feed is left to be
        // skipped as a blank.
        pos = static_cast<unsigned>(end < src.size() ? end + 1 : end);
        return true;
    }

    bool readString(std::size_t start, char16_t quote)
    {
        bool escaped = false;
        std::size_t i = start + 1;
        for (; i < src.size() && src[i] != quote; ++i) {
            if (src[i] == u'\\') {
                escaped = true;
                // The character after a backslash is passed over, so an escaped quote does not end
                // the string. This can move the index beyond the end, which is why the check below
                // uses >= and not ==.
                ++i;
            }
        }
        if (i >= src.size()) {
            errors.setError(98012904, u"missing closing quotation mark for a string");
            return false;
        }
        // The text without its quotes: for "a\"b" the closing quote is at 5, giving 4 raw
        // characters that unescape turns into 3.
        std::u16string_view raw = src.substr(start + 1, i - start - 1);
        if (escaped) {
            std::u16string resolved = unescape(raw, quote == u'"');
            text.setStringAndStringLength(resolved.data(), static_cast<int>(resolved.size()));
        } else {
            text.setStringAndStringLength(raw.data(), static_cast<int>(raw.size()));
        }
        // The quotes are gone from the text, so these flags alone tell a quoted word from a name
        // and an empty string from the end of the source.
        flags |= JkTokenClass::QUOTED | (quote == u'"' ? unsigned{JkTokenClass::DOUBLE_QUOTED} : 0u);
        pos = static_cast<unsigned>(i + 1);
        return true;
    }

    StrStoreW& text;
    unsigned& flags;
    std::u16string_view src;
    // Kept beside the view because the error excerpt is made by the string object itself.
    const StrStoreW& source;
    unsigned& pos;
    ErrorStoreW& errors;
    bool readComment = false;
};

} // namespace

void skipWhiteSpace(const StrStoreW& source, unsigned& position)
{
    std::u16string_view src = source.view();
    while (position < src.size() && isBlank(src[position])) ++position;
}

void getNextToken(StrStoreW& text, unsigned& lexicalFlags, const StrStoreW& source, unsigned& position,
                  ErrorStoreW& errors)
{
    // After an error the position does not move and LAST is not set, so a caller's loop must check
    // the error store to end.
    if (errors.code != 0) {
        text.clear();
        return;
    }
    withPlace(u"2011041183", [&] { Lexer(text, lexicalFlags, source, position, errors).read(); });
}

} // namespace JkToken
