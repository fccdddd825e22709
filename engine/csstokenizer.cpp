/*
 * Cuts style sheet text into tokens on demand. A call of next() skips comments, picks a consume
 * method by the character it finds, and has place() stamp the token with its start and length. The
 * methods share the read position pos_, which advance() moves together with the line count; code
 * that sets pos_ directly must have ruled out line breaks first. A token's text is a view of the
 * source until an escape turns up, and from then on a view of a string held in decoded_. Malformed
 * text still yields a token, with the fault added to the problems.
 */
#include "engine/csstokenizer.h"

#include "engine/text.h"
#include "foundation/hexdigitvalue.h"

#include <array>
#include <charconv>
#include <string>

namespace {

// Line breaks are not normalised beforehand, so carriage returns and form feeds are handled here
// and offsets keep referring to the text as given.
bool isNewline(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\f'; }
bool isWhitespace(char16_t c) { return c == u' ' || c == u'\t' || isNewline(c); }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHex(char16_t c) { return hexDigitValue(c) >= 0; }
constexpr bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Units from 0x80 up count as name characters, surrogate halves included, so characters outside
// the basic plane need no pairing here.
constexpr bool isNameStart(char16_t c) { return isLetter(c) || c == u'_' || c >= 0x80; }
// The ASCII characters of names, looked up rather than compared: names are most of a sheet.
constexpr std::array<bool, 128> asciiNameChars = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c) table[c] = isNameStart(c) || isDigit(c) || c == u'-';
    return table;
}();
// The first test also keeps the table index below 128.
bool isNameChar(char16_t c) { return c >= 0x80 || asciiNameChars[c]; }
bool isNonPrintable(char16_t c) { return c <= 0x8 || c == 0xB || (c >= 0xE && c <= 0x1F) || c == 0x7F; }
// What ends or breaks the plain run of an unquoted url().
bool isUrlSpecial(char16_t c)
{
    return c == u')' || isWhitespace(c) || c == u'"' || c == u'\'' || c == u'(' || c == u'\\' || isNonPrintable(c);
}

// An escaped code point; NUL, surrogates and values past Unicode read as U+FFFD.
void appendCodePoint(std::u16string& out, char32_t c)
{
    bool invalid = c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
    EngineText::appendCodePoint(out, invalid ? 0xFFFD : c);
}

} // namespace

CssTokenizer::CssTokenizer(std::u16string_view text, int32_t line, int32_t column, CssProblems& problems)
    : text_(text), problems_(problems), line_(line), firstLine_(line), firstColumn_(column)
{
}

// Goes character by character to keep line_ and lineStart_ right, and stops at the end of the
// text. In a CR LF pair the CR passes uncounted and the LF counts, so the pair makes one line.
void CssTokenizer::advance(std::size_t n)
{
    for (; n > 0 && pos_ < text_.size(); --n) {
        char16_t c = text_[pos_++];
        if (c == u'\n' || c == u'\f' || (c == u'\r' && at(pos_) != u'\n')) {
            ++line_;
            lineStart_ = pos_;
        }
    }
}

// Holds for offsets on the current line, as it measures from lineStart_. The given start column
// applies to the first line alone: with a start at column 20, offset 3 gives 23 there, while the
// first character after a line break gives 1.
int32_t CssTokenizer::columnAt(std::size_t offset) const
{
    int32_t base = line_ == firstLine_ ? firstColumn_ : 1;
    return base + static_cast<int32_t>(offset - lineStart_);
}

// Line and column are passed in because a token may span line breaks, and line_ has then moved on
// by the time its end is known.
void CssTokenizer::place(CssToken& token, std::size_t start, int32_t line, int32_t column) const
{
    token.offset = start;
    token.length = pos_ - start;
    token.line = line;
    token.column = column;
}

// A backslash before a line break or at the very end is no escape. The size is compared as well
// because at() yields 0 past the end, which is not a line break.
bool CssTokenizer::validEscape(std::size_t i) const { return at(i) == u'\\' && i + 1 < text_.size() && !isNewline(at(i + 1)); }

// Looks ahead without moving. After a leading "-" a second "-" is enough, so "--" starts an
// identifier while "-5" does not.
bool CssTokenizer::startsIdent(std::size_t i) const
{
    char16_t c = at(i);
    if (c == u'-') return isNameStart(at(i + 1)) || at(i + 1) == u'-' || validEscape(i + 1);
    if (isNameStart(c)) return i < text_.size();
    return validEscape(i);
}

// A sign or a dot needs a digit behind it: "+.5" starts a number, "+." and ".a" do not.
bool CssTokenizer::startsNumber(std::size_t i) const
{
    char16_t c = at(i);
    if (c == u'+' || c == u'-') {
        if (isDigit(at(i + 1))) return true;
        return at(i + 1) == u'.' && isDigit(at(i + 2));
    }
    if (c == u'.') return isDigit(at(i + 1));
    return isDigit(c);
}

void CssTokenizer::skipComments()
{
    while (at(pos_) == u'/' && at(pos_ + 1) == u'*') {
        std::size_t start = pos_;
        int32_t line = line_, column = columnAt(pos_);
        std::size_t close = text_.find(u"*/", pos_ + 2);
        if (close == std::u16string_view::npos) {
            advance(text_.size() - pos_);
            problems_.add({CssIssue::UnterminatedComment, line, column, 2, {}, {}, {}});
            return;
        }
        advance(close + 2 - start);
    }
}

char32_t CssTokenizer::consumeEscape()
{
    // At the character after the backslash.
    if (atEnd()) return 0xFFFD;
    if (!isHex(at(pos_))) {
        char32_t c = at(pos_);
        advance();
        return c;
    }
    // Up to six hex digits make the value, and one whitespace after them belongs to the escape:
    // "\26 B" is "&" followed by "B". CR LF counts as that one whitespace. Six digits cannot
    // overflow 32 bits; values out of range are replaced later, in appendCodePoint().
    char32_t value = 0;
    for (int digits = 0; digits < 6 && isHex(at(pos_)); ++digits) {
        value = value * 16 + static_cast<char32_t>(hexDigitValue(at(pos_)));
        advance();
    }
    if (at(pos_) == u'\r' && at(pos_ + 1) == u'\n') advance(2);
    else if (isWhitespace(at(pos_))) advance();
    return value;
}

// Sets pos_ without advance(), so a line break in the stretch would go uncounted. Without a copy
// it merely widens the view of the source.
void CssTokenizer::collectUpTo(Collected& text, std::size_t end)
{
    if (text.copy) text.copy->append(text_.substr(pos_, end - pos_));
    else text.to = end;
    pos_ = end;
}

void CssTokenizer::decode(Collected& text)
{
    // Does nothing once a copy exists. A forward_list never moves its strings, so token texts
    // handed out earlier stay valid as more are added.
    if (!text.copy) text.copy = &decoded_.emplace_front(text_.substr(text.from, text.to - text.from));
}

// The plain text before the backslash must have been collected already, because decode() copies
// just what lies between from and to.
void CssTokenizer::collectEscape(Collected& text, char32_t c)
{
    decode(text);
    appendCodePoint(*text.copy, c);
}

std::u16string_view CssTokenizer::collected(const Collected& text) const
{
    return text.copy ? std::u16string_view(*text.copy) : text_.substr(text.from, text.to - text.from);
}

// Alternates plain runs and escapes: "a\62 c" collects "a", switches to a copy, appends "b" for
// the escape and its space, then "c", giving "abc". The result is empty if no name starts here, so
// callers check beforehand.
std::u16string_view CssTokenizer::consumeName()
{
    Collected name = collectFrom(pos_);
    for (;;) {
        std::size_t end = pos_;
        while (end < text_.size() && isNameChar(text_[end])) ++end;
        collectUpTo(name, end);
        if (!validEscape(pos_)) return collected(name);
        advance();
        collectEscape(name, consumeEscape());
    }
}

void CssTokenizer::consumeNumber(CssToken& token)
{
    std::size_t start = pos_;
    token.integer = true;
    bool negative = at(pos_) == u'-';
    if (at(pos_) == u'+' || at(pos_) == u'-') advance();
    // The digits as an integer (digits are no line breaks: no line to count).
    uint64_t mantissa = 0;
    // Counts the digits on both sides of the dot, leading zeros included. A long run may wrap the
    // mantissa, but that is read for 15 digits at most.
    int digits = 0;
    auto digitRun = [&] {
        for (; isDigit(at(pos_)); ++pos_, ++digits) mantissa = mantissa * 10 + static_cast<uint64_t>(text_[pos_] - u'0');
    };
    digitRun();
    int fraction = 0;
    // A dot without a digit behind it is left for the next token.
    if (at(pos_) == u'.' && isDigit(at(pos_ + 1))) {
        token.integer = false;
        ++pos_;
        int before = digits;
        digitRun();
        fraction = digits - before;
    }
    char16_t e = at(pos_);
    // An "e" counts as an exponent only with a digit after it or after its sign. So "1e3" is one
    // number, while "1em" is the number 1 with the unit "em".
    bool exponent = (e == u'e' || e == u'E') &&
                    (isDigit(at(pos_ + 1)) || ((at(pos_ + 1) == u'+' || at(pos_ + 1) == u'-') && isDigit(at(pos_ + 2))));
    if (exponent) {
        token.integer = false;
        advance(2);
        while (isDigit(at(pos_))) advance();
    }
    // Up to 15 digits without an exponent: the integer and the power of ten
    // are exact doubles, and their quotient is the correctly rounded value.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "-1.25" has the mantissa 125 and two fraction digits: 125 / 100 is 1.25, then negated.
    if (!exponent && digits <= 15) {
        double value = static_cast<double>(mantissa) / powersOfTen[fraction];
        token.number = negative ? -value : value;
        return;
    }
    // from_chars takes no leading plus, so that one is dropped, while the plus of an exponent
    // stays. What was consumed is ASCII, so narrowing loses nothing.
    std::string ascii;
    ascii.reserve(pos_ - start);
    for (std::size_t i = start; i < pos_; ++i)
        if (text_[i] != u'+' || i != start) ascii += static_cast<char>(text_[i]);
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    token.number = value;
}

void CssTokenizer::consumeNumeric(CssToken& token)
{
    consumeNumber(token);
    // What follows the number directly decides its type: "10px" is a dimension, "10%" a
    // percentage, and "10 px" a number followed by other tokens.
    if (startsIdent(pos_)) {
        token.type = CssTokenType::Dimension;
        token.text = consumeName();
    } else if (at(pos_) == u'%') {
        advance();
        token.type = CssTokenType::Percentage;
    } else {
        token.type = CssTokenType::Number;
    }
}

void CssTokenizer::consumeIdentLike(CssToken& token)
{
    token.text = consumeName();
    if (at(pos_) != u'(') {
        token.type = CssTokenType::Ident;
        return;
    }
    advance();
    // Setting bit 0x20 folds ASCII capitals. The name is compared after decoding, so an escaped
    // spelling of it counts too.
    bool url = token.text.size() == 3 && (token.text[0] | 0x20) == u'u' && (token.text[1] | 0x20) == u'r' &&
               (token.text[2] | 0x20) == u'l';
    if (url) {
        std::size_t i = pos_;
        while (isWhitespace(at(i))) ++i;
        // A quoted address makes this an ordinary function whose string is a token of its own. The
        // whitespace is only peeked at, so in that case it is still there for next() to return.
        if (at(i) != u'"' && at(i) != u'\'') {
            advance(i - pos_);
            consumeUrl(token);
            return;
        }
    }
    token.type = CssTokenType::Function;
}

void CssTokenizer::consumeString(CssToken& token, char16_t quote)
{
    // Kept for the problems below, which point at the opening quote and not at where the reading
    // stopped.
    int32_t line = line_, column = columnAt(pos_);
    advance();
    token.type = CssTokenType::String;
    Collected value = collectFrom(pos_);
    for (;;) {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != quote && text_[end] != u'\\' && !isNewline(text_[end])) ++end;
        collectUpTo(value, end);
        // Renewed each round, because appending to the copy may move its characters and every exit
        // below needs a current view.
        token.text = collected(value);
        if (atEnd()) {
            problems_.add({CssIssue::UnterminatedString, line, column, 1, {}, {}, {}});
            return;
        }
        char16_t c = at(pos_);
        if (c == quote) {
            advance();
            return;
        }
        // The line break is not consumed, so the next token starts with it.
        if (isNewline(c)) {
            problems_.add({CssIssue::LineBreakInString, line, column, 1, {}, {}, {}});
            token.type = CssTokenType::BadString;
            return;
        }
        // A backslash.
        if (pos_ + 1 >= text_.size()) {
            advance();
            continue;
        }
        // An escaped line break adds nothing to the value. The text must switch to a copy before
        // it is skipped, since a view of the source would include it. advance() still counts the
        // line.
        if (isNewline(at(pos_ + 1))) {
            decode(value);
            advance(at(pos_ + 1) == u'\r' && at(pos_ + 2) == u'\n' ? 3 : 2);
            continue;
        }
        advance();
        collectEscape(value, consumeEscape());
    }
}

void CssTokenizer::consumeUrl(CssToken& token)
{
    token.type = CssTokenType::Url;
    while (isWhitespace(at(pos_))) advance();
    Collected value = collectFrom(pos_);
    for (;;) {
        std::size_t end = pos_;
        while (end < text_.size() && !isUrlSpecial(text_[end])) ++end;
        collectUpTo(value, end);
        token.text = collected(value);
        // At the end of the text the token stays a Url with what was read; only the problem tells
        // of the missing parenthesis.
        if (atEnd()) {
            problems_.add({CssIssue::BadUrl, line_, columnAt(pos_), 0, {}, {}, {}});
            return;
        }
        char16_t c = at(pos_);
        if (c == u')') {
            advance();
            return;
        }
        if (isWhitespace(c)) {
            while (isWhitespace(at(pos_))) advance();
            if (at(pos_) == u')' || atEnd()) continue;
            break;
        }
        if (c != u'\\' || !validEscape(pos_)) break;
        advance();
        collectEscape(value, consumeEscape());
    }
    // Reached by a character an unquoted url() may not hold, such as a quote or "(", or by text
    // after inner whitespace as in "url(a b)". The problem points at that character.
    problems_.add({CssIssue::BadUrl, line_, columnAt(pos_), 1, {}, {}, {}});
    consumeBadUrlRemnants();
    token.type = CssTokenType::BadUrl;
}

// Skips through the closing parenthesis so that reading resumes behind the whole url(). Escapes
// are consumed as units, or the ")" of "\)" would end it early.
void CssTokenizer::consumeBadUrlRemnants()
{
    while (!atEnd()) {
        if (at(pos_) == u')') {
            advance();
            return;
        }
        if (validEscape(pos_)) {
            advance();
            consumeEscape();
        } else {
            advance();
        }
    }
}

CssToken CssTokenizer::next()
{
    // Comments yield no token, but they leave a gap between the offsets of the tokens around them.
    // A lone "/" is untouched and becomes a delim below.
    if (at(pos_) == u'/') skipComments();
    CssToken token;
    std::size_t start = pos_;
    int32_t line = line_, column = columnAt(pos_);
    // Further calls at the end keep returning Eof with length 0.
    if (atEnd()) {
        place(token, start, line, column);
        return token;
    }
    char16_t c = at(pos_);
    auto single = [&](CssTokenType type) {
        advance();
        token.type = type;
    };
    auto delim = [&] {
        token.type = CssTokenType::Delim;
        token.text = text_.substr(pos_, 1);
        advance();
    };
    if (isLetter(c)) {
        consumeIdentLike(token);   // the commonest start, tried first
    } else if (isWhitespace(c)) {
        while (isWhitespace(at(pos_))) advance();
        token.type = CssTokenType::Whitespace;
    } else {
        switch (c) {
        case u'"':
        case u'\'': consumeString(token, c); break;
        case u'#':
            if (pos_ + 1 < text_.size() && (isNameChar(at(pos_ + 1)) || validEscape(pos_ + 1))) {
                advance();
                token.type = CssTokenType::Hash;
                // Must be asked before consumeName() moves on. "#a1" is an identifier, "#1a" is a
                // hash without being one.
                token.idHash = startsIdent(pos_);
                token.text = consumeName();
            } else {
                delim();
            }
            break;
        case u'(': single(CssTokenType::LeftParen); break;
        case u')': single(CssTokenType::RightParen); break;
        case u',': single(CssTokenType::Comma); break;
        case u':': single(CssTokenType::Colon); break;
        case u';': single(CssTokenType::Semicolon); break;
        case u'[': single(CssTokenType::LeftBracket); break;
        case u']': single(CssTokenType::RightBracket); break;
        case u'{': single(CssTokenType::LeftBrace); break;
        case u'}': single(CssTokenType::RightBrace); break;
        default:
            // The order matters. "-5" has to be taken as a number first, and "-->" before
            // startsIdent() is asked, which would accept its two hyphens as the start of a name.
            if (startsNumber(pos_)) {
                consumeNumeric(token);
            } else if (c == u'-' && at(pos_ + 1) == u'-' && at(pos_ + 2) == u'>') {
                advance(3);
                token.type = CssTokenType::Cdc;
            } else if (c == u'<' && text_.substr(pos_).starts_with(u"<!--")) {
                advance(4);
                token.type = CssTokenType::Cdo;
            } else if (c == u'@' && startsIdent(pos_ + 1)) {
                advance();
                token.type = CssTokenType::AtKeyword;
                token.text = consumeName();
            } else if (startsIdent(pos_)) {
                consumeIdentLike(token);
            } else {
                // A backslash that gets here begins no valid escape. It is reported and then
                // returned as a delim.
                if (c == u'\\') problems_.add({CssIssue::UnexpectedToken, line, column, 1, u"\\", {}, {}});
                delim();
            }
            break;
        }
    }
    place(token, start, line, column);
    return token;
}
