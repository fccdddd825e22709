// The name characters of XML 1.0 for 16-bit text.

#include "foundation/strstorew.h"

namespace {

// Both ends belong to the range.
struct Range {
    char16_t first;
    char16_t last;
};

// NameStartChar beyond ASCII, below U+10000.
constexpr Range nameStartRanges[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02FF}, {0x0370, 0x037D}, {0x037F, 0x1FFF}, {0x200C, 0x200D},
    {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};

} // namespace

bool StrStoreW::isXmlNameStartChar(char16_t ch)
{
    // Surrogates fall in the gap between U+D7FF and U+F900, so half of a character beyond U+FFFF
    // answers false.
    for (const Range& r : nameStartRanges)
        if (ch >= r.first && ch <= r.last) return true;
    return false;
}

bool StrStoreW::isXmlNameChar(char16_t ch)
{
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) return true;
    if (ch == u':' || ch == u'_' || ch == u'-' || ch == u'.' || ch == 0xB7) return true;
    // Combining marks and the two tie characters may continue a name but not start one, so they
    // are tested here and kept out of the table.
    if ((ch >= 0x0300 && ch <= 0x036F) || ch == 0x203F || ch == 0x2040) return true;
    return isXmlNameStartChar(ch);
}
