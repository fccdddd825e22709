/*
 * Classifies code points and changes the case of UTF-16 text in place. Below U+0100 the
 * whitespace, blank, digit and printable tests read a bit table built at compile time, while the
 * letter and case tests ask ICU at every value. changeCase walks the text by code point, maps each
 * one through toUpper or toLower and stores it with setCodePoint. That works because the mappings
 * never change the number of units, so nothing after a character has to move.
 */
#include "foundation/charclass.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

namespace CharClass {

namespace {

// Bits that combine in one table entry: '5' holds Digit and Print, 4 + 8 = 12.
enum : std::uint8_t { Space = 1, Blank = 2, Digit = 4, Print = 8 };

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> t{};
    for (int c : {9, 10, 11, 12, 13, 32}) t[c] |= Space;
    for (int c : {9, 10, 12, 13, 32}) t[c] |= Blank;
    for (int c = '0'; c <= '9'; ++c) t[c] |= Digit;
    for (int c = 0x20; c <= 0x7E; ++c) t[c] |= Print;
    return t;
}

constexpr std::array<std::uint8_t, 256> kLow = makeTable();

// The table has 256 entries, so callers must check c < 0x100 first.
bool lowHas(char32_t c, std::uint8_t bit)
{
    return (kLow[c] & bit) != 0;
}

bool isSymbolOrPunct(char32_t c)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

char32_t keepingLength(char32_t from, UChar32 to)
{
    bool fromBmp = from < 0x10000;
    bool toBmp = static_cast<char32_t>(to) < 0x10000;
    return fromBmp == toBmp ? static_cast<char32_t>(to) : from;
}

} // namespace

bool isWhitespace(char32_t c)
{
    // The table decides for U+0085 and U+00A0 too: both give false, though Unicode counts them as
    // white space.
    return c < 0x100 ? lowHas(c, Space) : u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isBlank(char32_t c)
{
    return c < 0x100 && lowHas(c, Blank);
}

bool isDigit(char32_t c)
{
    return c < 0x100 ? lowHas(c, Digit) : u_isdigit(static_cast<UChar32>(c));
}

bool isAsciiAlnum(char32_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isLetter(char32_t c)
{
    return u_isalpha(static_cast<UChar32>(c));
}

bool isUpper(char32_t c)
{
    return u_isupper(static_cast<UChar32>(c));
}

bool isLower(char32_t c)
{
    return u_islower(static_cast<UChar32>(c));
}

bool isPrintable(char32_t c)
{
    if (c < 0x100) return lowHas(c, Print);
    UChar32 u = static_cast<UChar32>(c);
    if (u_iscntrl(u)) return false;
    // Combining marks belong to none of these classes, so they are not printable.
    return u_isalpha(u) || u_isdigit(u) || u_isblank(u) || isSymbolOrPunct(c);
}

char32_t toUpper(char32_t c)
{
    return keepingLength(c, u_toupper(static_cast<UChar32>(c)));
}

char32_t toLower(char32_t c)
{
    return keepingLength(c, u_tolower(static_cast<UChar32>(c)));
}

unsigned changeCase(char16_t* text, std::size_t n, CaseChange mode)
{
    unsigned count = 0;
    forEachCodePoint(text, n, [&](char32_t c, std::size_t units, std::size_t at) {
        char32_t to = c;
        switch (mode) {
        case CaseChange::Upper:
            // Counts lower-case letters even if the mapping leaves them alone, as with U+00DF.
            if (isLower(c)) ++count;
            to = toUpper(c);
            break;
        case CaseChange::Lower:
            if (isUpper(c)) ++count;
            to = toLower(c);
            break;
        case CaseChange::Swap:
            to = isUpper(c) ? toLower(c) : isLower(c) ? toUpper(c) : c;
            if (to != c) ++count;
            break;
        }
        if (to != c) setCodePoint(text, at, units, to);
    });
    return count;
}

void setCodePoint(char16_t* text, std::size_t at, std::size_t units, char32_t c)
{
    if (units == 1) {
        text[at] = static_cast<char16_t>(c);
        return;
    }
    // U+10428 less 0x10000 is 0x428: the upper bits give 0xD801, the low ten 0xDC28.
    text[at] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    text[at + 1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

} // namespace CharClass

bool isCharInList(const char16_t* list, char16_t ch)
{
    if (!list || ch == 0) return false;
    for (; *list; ++list)
        if (*list == ch) return true;
    return false;
}
