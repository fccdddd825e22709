// Allowed code points and the repair of disallowed characters.

#include "foundation/allowedchars.h"

#include "foundation/char16.h"
#include "foundation/strstorew.h"

#include <algorithm>
#include <iterator>

namespace {

struct AllowedCharCache {
    unsigned char below2048[2048];   // 1 when allowed
    unsigned char control[128];      // 1 for the control characters
};

// The first caller fills the static once, even when several threads arrive together. The fill must
// ask isAllowedCodePoint, which searches the ranges; isAllowedCodeUnit would re-enter this
// initialisation.
const AllowedCharCache& allowedCharCache()
{
    static const AllowedCharCache cache = [] {
        AllowedCharCache c{};
        for (std::uint32_t cp = 0; cp < 2048; ++cp) c.below2048[cp] = isAllowedCodePoint(cp) ? 1 : 0;
        for (std::uint32_t cp = 0; cp < 0x20; ++cp) c.control[cp] = (cp == 0x09 || cp == 0x0A || cp == 0x0C) ? 0 : 1;
        c.control[0x7F] = 1;
        return c;
    }();
    return cache;
}

} // namespace

void initAllowedCharTable()
{
    allowedCharCache();
}

bool isAllowedCodePoint(std::uint32_t codePoint)
{
    const CodePointRange* rows = allowedCodePointRanges;
    // The end row starts at 0 and would break the ascending order the binary search needs.
    const CodePointRange* rowsEnd = rows + std::size(allowedCodePointRanges) - 1;   // without the end row
    // Finds the first range that does not end below the code point, so only its start is left to
    // check: with ranges 10-20 and 30-40, 25 lands on 30-40 and fails because 25 < 30.
    const CodePointRange* r =
        std::lower_bound(rows, rowsEnd, codePoint, [](const CodePointRange& row, std::uint32_t cp) { return row.last < cp; });
    return r != rowsEnd && codePoint >= r->first;
}

bool isAllowedCodeUnit(char16_t unit)
{
    return unit < 2048 ? allowedCharCache().below2048[unit] != 0 : isAllowedCodePoint(unit);
}

bool isControlForReferences(char16_t unit)
{
    return unit < 128 && allowedCharCache().control[unit] != 0;
}

// Writes one '?' per rejected unit in place, so the length stays the same; a null buffer gives a
// count of 0.
void StrStoreW::replaceDisallowedChars(int* count)
{
    int replaced = 0;
    char16_t* b = getBuffer();
    for (unsigned i = 0; b && i < length; ++i) {
        char16_t u = b[i];
        bool allowed;
        if (u < 0xD800) {
            allowed = isAllowedCodeUnit(u);
        } else if (isHighSurrogate(u) && i + 1 < length && isLowSurrogate(b[i + 1])) {
            // A proper pair passes whole, without a lookup of its code point.
            ++i;
            continue;
        } else if (u <= 0xDFFF) {
            // Only unpaired surrogates get here.
            allowed = false;
        } else {
            allowed = !(u >= 0xFDD0 && u <= 0xFDEF) && u != 0xFFFE && u != 0xFFFF && isAllowedCodePoint(u);
        }
        if (!allowed) {
            b[i] = u'?';
            ++replaced;
        }
    }
    if (count) *count = replaced;
}
