#pragma once
// The character classes and the no-case rule that all text code shares.
// Below U+0100 the classes come from our own table; from U+0100 up they follow
// ICU's character properties. No-case comparison folds the ASCII letters only,
// while case changes map letters of every script.

#include <cstddef>

namespace CharClass {

bool isWhitespace(char32_t c);    // TAB LF VT FF CR SPACE; above U+00FF the Unicode spaces
bool isBlank(char32_t c);         // exactly TAB LF FF CR SPACE
bool isDigit(char32_t c);         // '0'..'9'; above U+00FF the decimal digits
bool isAsciiAlnum(char32_t c);    // A-Z a-z 0-9
bool isLetter(char32_t c);        // letters of any script
bool isUpper(char32_t c);
bool isLower(char32_t c);
bool isPrintable(char32_t c);     // U+0020..U+007E; above U+00FF letters, digits, punctuation, symbols, blanks

// Case mapping of one code point; a mapping that would change the number of
// UTF-16 units leaves the code point as it is.
char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);

// The no-case fold: 'A'..'Z' to 'a'..'z', every other character unchanged.
constexpr char16_t foldNoCase(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// How a whole text's case changes; the count says how many code points were
// upper case (Lower), lower case (Upper) or changed (Swap).
enum class CaseChange { Upper, Lower, Swap };
unsigned changeCase(char16_t* text, std::size_t n, CaseChange mode);

// Calls `f(codePoint, units, index)` for each code point of text[0..n); a surrogate pair
// is one code point of 2 units, a lone surrogate one of 1 unit.
template <typename F>
void forEachCodePoint(const char16_t* text, std::size_t n, F&& f)
{
    for (std::size_t i = 0; i < n;) {
        char32_t c = text[i];
        std::size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        f(c, units, i);
        i += units;
    }
}

// Writes a code point back into the `units` (1 or 2) it occupies at text[at].
void setCodePoint(char16_t* text, std::size_t at, std::size_t units, char32_t c);

} // namespace CharClass

// True when `ch` occurs in the NUL-terminated list; the terminator never matches.
bool isCharInList(const char16_t* list, char16_t ch);
