/*
 * Compares and searches 16-bit text with only the ASCII letters folded. The prefix test and the
 * search both decide through equalsNoCase, so they agree with it on what matches.
 */
#include "foundation/webtexthelpers.h"

#include <unicode/uchar.h>

namespace webtext {

bool isWhitespace(char16_t c)
{
    // Latin-1 is decided without ICU, so U+0085 and U+00A0 are not white space here although ICU
    // counts them.
    if (c < 0x100) return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(c);
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::ptrdiff_t findNoCase(std::u16string_view text, std::u16string_view what, std::size_t from)
{
    // An empty search text is not found anywhere, while startsWithNoCase accepts an empty prefix.
    if (what.empty() || text.size() < what.size()) return -1;
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (asciiLower(text[i]) == asciiLower(what[0]) && equalsNoCase(text.substr(i, what.size()), what))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

} // namespace webtext
