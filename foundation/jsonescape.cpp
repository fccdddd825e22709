// JSON string escapes and the backslash escapes of script strings.

#include "foundation/strstorew.h"

#include "foundation/charclass.h"
#include "foundation/hexdigitvalue.h"

#include <string_view>

namespace {

// The character a JSON escape letter stands for ('u' aside), 0 for others.
char16_t jsonEscapeValue(char16_t letter)
{
    switch (letter) {
    case u'"': case u'/': case u'\\': return letter;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    default: return 0;
    }
}

// The escape letter that writes a character in a JSON string, 0 for none.
char16_t jsonEscapeLetter(char16_t c)
{
    switch (c) {
    case u'\\': case u'"': case u'/': return c;
    case 8: return u'b';
    case 12: return u'f';
    case 10: return u'n';
    case 13: return u'r';
    case 9: return u't';
    default: return 0;
    }
}

} // namespace

// Two passes: the first counts the characters to escape, so text without them stays untouched and
// the copy can be sized at once, since each escape adds one character. For a"b that is 3 + 1, plus
// the one spare. The surrounding quotes are not added here.
void StrStoreW::escapeJson()
{
    std::u16string_view s = view();
    unsigned escapes = 0;
    for (char16_t c : s)
        if (jsonEscapeLetter(c)) ++escapes;
    if (!escapes) return;
    StrStoreW out(0, length + escapes + 1);
    for (char16_t c : s) {
        if (char16_t letter = jsonEscapeLetter(c)) {
            const char16_t pair[2] = {u'\\', letter};
            out.append(pair, 2);
        } else {
            out.appendChar(c);
        }
    }
    takeOver(out);
}

// Decodes into a separate store that replaces the content even when the closing quote is missing,
// so after false the store holds the part decoded so far. *end is set only on success, to the
// character behind the closing quote.
bool StrStoreW::parseJsonString(const char16_t* text, const char16_t** end)
{
    clear();
    if (!text) return false;
    const char16_t* p = text;
    while (*p && CharClass::isWhitespace(*p)) ++p;
    if (*p != u'"') return false;
    ++p;
    StrStoreW out;
    bool closed = false;
    while (*p) {
        if (*p == u'"') {
            closed = true;
            ++p;
            break;
        }
        if (*p != u'\\') {
            out.appendChar(*p++);
            continue;
        }
        // A backslash as the last character has no partner; the loop ends with closed still false.
        if (!p[1]) break;
        if (p[1] == u'u') {
            int digits = 0;
            parseHexDigits(p + 2, &digits, nullptr, 1);
            if (digits < 4) break;
            int v = 0;
            for (int k = 2; k < 6; ++k) v = v * 16 + hexDigitValue(p[k]);
            if (v) out.appendChar(static_cast<char16_t>(v));
            p += 6;
        } else if (char16_t c = jsonEscapeValue(p[1])) {
            out.appendChar(c);
            p += 2;
        } else {
            // An unknown escape keeps both characters, backslash included.
            out.append(p, 2);
            p += 2;
        }
    }
    takeOver(out);
    if (closed && end) *end = p;
    return closed;
}

int StrStoreW::unescapeBackslashes(bool singleQuoted)
{
    std::u16string_view s = view();
    std::size_t first = s.find(u'\\');
    // A backslash in last place starts no escape, so such text needs no copy.
    if (first == std::u16string_view::npos || first + 1 >= s.size()) return 0;
    StrStoreW out(0, length + 1);
    int replaced = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            out.appendChar(s[i]);
            continue;
        }
        if (char16_t c = singleQuoted ? escapeCharValueQuote(s[i + 1]) : escapeCharValue(s[i + 1])) {
            out.appendChar(c);
            ++replaced;
        } else {
            out.append(s.data() + i, 2);
        }
        // Steps over the second character of the pair too, so that it can't begin another escape.
        ++i;
    }
    if (replaced) takeOver(out);
    return replaced;
}
