// StrStoreW: hexadecimal digit runs such as colour values.
#include "foundation/strstorew.h"

#include "foundation/hexdigitvalue.h"

namespace {

enum : unsigned {
    HexOnly = 0x001,
    NothingBehind = 0x002,
    DoubleHash = 0x004,
    ExactlySix = 0x008,
    HashAllowed = 0x010,
    NoLetterO = 0x020,
    HashNeeded = 0x040,
    SixOrThree = 0x080,
    HashSeen = 0x100,
    HashRequired = 0x200,
};

} // namespace

// The digit count and flagsOut are stored before the final checks, so a caller can read them after
// a false result too. In flagsOut, 1 means a letter O was met and 2 that a '#' was consumed.
bool StrStoreW::parseHexDigits(const char16_t* text, int* count, flags_t* flagsOut, flags_t flags)
{
    if (count) *count = 0;
    flags_t out = 0;
    if (flagsOut) *flagsOut = 0;
    if (!text) return false;
    const char16_t* p = text;
    if (flags & DoubleHash) {
        if (p[0] != u'#' || p[1] != u'#') return false;
        p += 2;
        // HashAllowed is dropped so that it does not admit a third '#', while HashSeen satisfies
        // HashNeeded later.
        flags = (flags & ~(DoubleHash | HashAllowed)) | HashSeen;
    }
    bool hashTaken = false;
    if ((flags & HashRequired) && *p != u'#') return false;
    if ((flags & (HashRequired | HashAllowed)) && *p == u'#') {
        ++p;
        hashTaken = true;
        out |= 2;
    }
    int n = 0;
    bool letterO = false;
    for (;; ++p, ++n) {
        if (hexDigitValue(*p) >= 0) continue;
        // Without HexOnly a letter O counts as a digit: "FFOOOO" has length 6 and sets bit 1.
        // NoLetterO refuses such a run afterwards.
        if (!(flags & HexOnly) && (*p == u'O' || *p == u'o')) {
            letterO = true;
            out |= 1;
            continue;
        }
        break;
    }
    if (count) *count = n;
    if (flagsOut) *flagsOut = out;
    if (n == 0) return false;
    if ((flags & NothingBehind) && *p) return false;
    if ((flags & ExactlySix) && n != 6) return false;
    if ((flags & NoLetterO) && letterO) return false;
    if ((flags & HashNeeded) && !hashTaken && !(flags & HashSeen)) return false;
    if ((flags & SixOrThree) && n != 6) return n == 3;
    return true;
}
