#pragma once
// Small character and search helpers of the web text codecs. No-case means
// that only the ASCII letters fold, as everywhere in the program.

#include <cstddef>
#include <string_view>

namespace webtext {

inline bool isAsciiAlnum(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// The value of a hexadecimal digit (either case), -1 for anything else.
inline int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// White space: TAB, LF, VT, FF, CR and SPACE below U+0100, ICU's white space above.
bool isWhitespace(char16_t c);

bool equalsNoCase(std::u16string_view a, std::u16string_view b);
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);

// Index of the first no-case occurrence at or after `from`, or -1.
std::ptrdiff_t findNoCase(std::u16string_view text, std::u16string_view what, std::size_t from = 0);

} // namespace webtext
