/*
 * Expands a template for one match and appends the result to the caller's text. expandTemplate
 * walks the template from left to right and offers '$' and '\' to expandItem, which either writes
 * the item and sets where it ends, or writes nothing and returns false, so that the character is
 * copied as plain text. Writes go through Output, which keeps the length bound and remembers when
 * a piece did not fit; the walk then stops.
 */
#include "script/regextemplate.h"

#include "foundation/charclass.h"

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || isDigit(c);
}

// A character after which a word begins for \I.
bool endsWord(char32_t c)
{
    // The limit takes in the controls, space and ! " # $ % & but stops just before the apostrophe
    // (39), so "don't" becomes "Don't" and not "Don'T".
    if (c <= 38) return true;
    switch (c) {
    case u'(': case u'*': case u'+': case u',': case u'-': case u'.': case u'<': case u'?': case u'[': case u'{':
    case 0x00B7:
        return true;
    default:
        return false;
    }
}

// A group number of one or two digits at t[at]: the second digit counts only
// when the two-digit number is not above the group count. Sets `end`.
int readGroupNumber(std::u16string_view t, std::size_t at, int groupCount, std::size_t& end)
{
    int number = t[at] - u'0';
    end = at + 1;
    if (end < t.size() && isDigit(t[end])) {
        // With 12 groups "$12" is group 12; with 5 it is group 1 followed by a plain "2". The
        // count is that of the current match, so one template can read differently from match to
        // match.
        const int two = number * 10 + (t[end] - u'0');
        if (two <= groupCount) {
            number = two;
            ++end;
        }
    }
    return number;
}

// The expanded text, which never grows past its bound.
class Output {
public:
    Output(std::u16string& text, std::size_t maxLength) : text(text), maxLength(maxLength) {}
    Output& operator+=(std::u16string_view piece)
    {
        // A piece that does not fit is dropped whole, never cut. The flag stays set, so a shorter
        // piece that fits later cannot hide the loss.
        if (text.size() + piece.size() > maxLength) tooLong = true;
        else text += piece;
        return *this;
    }
    Output& operator+=(char16_t c) { return *this += std::u16string_view(&c, 1); }
    bool full() const { return tooLong; }

private:
    std::u16string& text;
    const std::size_t maxLength;
    bool tooLong = false;
};

void appendConverted(Output& out, std::u16string_view text, char16_t item)
{
    std::u16string converted(text);
    char16_t* p = converted.data();
    const std::size_t n = converted.size();
    const char16_t kind = static_cast<char16_t>(CharClass::foldNoCase(item));
    // Every kind but 'u' starts from lower case: for "hELLO wORLD", \F then gives "Hello world"
    // and \I "Hello World".
    CharClass::changeCase(p, n, kind == u'u' ? CharClass::CaseChange::Upper : CharClass::CaseChange::Lower);
    if (kind == u'f' && n > 0) {
        bool first = true;
        CharClass::forEachCodePoint(p, n, [&](char32_t c, std::size_t units, std::size_t at) {
            if (first) CharClass::setCodePoint(p, at, units, CharClass::toUpper(c));
            first = false;
        });
    } else if (kind == u'i') {
        bool wordStart = true;
        CharClass::forEachCodePoint(p, n, [&](char32_t c, std::size_t units, std::size_t at) {
            // Leaving wordStart set turns "'tis so" into "'Tis So".
            if (wordStart && c == u'\'') return;   // the character after it begins the word
            if (wordStart) CharClass::setCodePoint(p, at, units, CharClass::toUpper(c));
            wordStart = endsWord(c);
        });
    }
    out += converted;
}

// Expands the item that begins at t[at] ('$' or '\'); false when none does.
bool expandItem(Output& out, std::u16string_view t, std::size_t at, const TemplateMatch& match,
                std::size_t& end)
{
    const bool dollar = t[at] == u'$';
    // Needs a character after t[at]; the loop condition in expandTemplate ensures it.
    const char16_t next = t[at + 1];
    const int count = match.groupCount();
    end = at + 2;
    if (next == u'$' && (dollar || t[at] == u'\\')) {
        out += u'$';
        return true;
    }
    if (!dollar && next == u'\\') {
        out += u'\\';
        return true;
    }
    if (isDigit(next)) {
        out += match.group(readGroupNumber(t, at + 1, count, end));
        return true;
    }
    switch (next) {
    case u'&': out += match.group(0); return true;
    case u'`': out += match.before(); return true;
    case u'\'': out += match.after(); return true;
    // The highest group that took part, or the whole match when the count is 0.
    case u'+': out += match.group(count); return true;
    default: break;
    }
    if (dollar) {
        if (next == u'_') {
            out += match.subject();
            return true;
        }
        if (next != u'{') return false;
        std::size_t i = at + 2;
        if (i < t.size() && isDigit(t[i])) {
            int number = 0;
            while (i < t.size() && isDigit(t[i])) {
                // Further digits are read but dropped, so the number stays below 1000000 and
                // cannot overflow. Unlike "$12", "${12}" is group 12 whatever the count, and is
                // empty when the count is lower.
                if (number < 100000) number = number * 10 + (t[i] - u'0');
                ++i;
            }
            if (i >= t.size() || t[i] != u'}') return false;
            end = i + 1;
            out += match.group(number);
            return true;
        }
        if (i >= t.size() || !isNameStart(t[i])) return false;
        const std::size_t nameStart = i;
        while (i < t.size() && isNameChar(t[i])) ++i;
        if (i >= t.size() || t[i] != u'}') return false;
        const int number = match.groupNumber(t.substr(nameStart, i - nameStart));
        // An unknown name leaves the whole item as written; \g<name> below differs.
        if (number < 0) return false;
        end = i + 1;
        out += match.group(number);
        return true;
    }
    if (next == u'g') {
        std::size_t i = at + 2;
        if (i + 1 >= t.size() || t[i] != u'<' || !isNameStart(t[i + 1])) return false;
        const std::size_t nameStart = ++i;
        while (i < t.size() && isNameChar(t[i])) ++i;
        if (i >= t.size() || t[i] != u'>') return false;
        end = i + 1;
        const int number = match.groupNumber(t.substr(nameStart, i - nameStart));
        // With an unknown name the item still counts as expanded, so it vanishes from the result.
        if (number >= 0) out += match.group(number);
        return true;
    }
    switch (next) {
    case u'U': case u'u': case u'L': case u'l': case u'F': case u'f': case u'I': case u'i':
        if (at + 2 >= t.size() || !isDigit(t[at + 2])) return false;
        appendConverted(out, match.group(readGroupNumber(t, at + 2, count, end)), next);
        return true;
    default:
        return false;
    }
}

} // namespace

bool expandTemplate(std::u16string& text, std::u16string_view t, const TemplateMatch& match, std::size_t maxLength)
{
    Output out(text, maxLength);
    std::size_t i = 0;
    // A '$' or '\' that ends the template stays as it is.
    while (i + 1 < t.size() && !out.full()) {
        // Set by expandItem, and read only when that returns true.
        std::size_t end;
        if ((t[i] == u'$' || t[i] == u'\\') && expandItem(out, t, i, match, end)) {
            i = end;
        } else {
            out += t[i];
            ++i;
        }
    }
    // The loop stops before the last character, which is copied here unless an item already
    // consumed it. After an overflow this may still append a character, but the result is false
    // anyway.
    if (i < t.size()) out += t[i];
    return !out.full();
}
