// StrStoreW: trimming and collapsing runs of whitespace.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

#include <cstring>

namespace {

using CharTest = bool (*)(char32_t);

// Removes the characters of a class at the start and/or at the end, in place.
void trimClass(StrStoreW& s, CharTest test, bool start, bool end)
{
    char16_t* b = s.getBuffer();
    if (!b) return;
    unsigned n = s.length;
    // The end is cut first, so a text wholly of the class shrinks to n = 0 and the loop at the
    // start has nothing left. For " ab " n becomes 3 and lead 1, leaving length 2.
    if (end)
        while (n > 0 && test(b[n - 1])) --n;
    unsigned lead = 0;
    if (start)
        while (lead < n && test(b[lead])) ++lead;
    // Source and target overlap, hence memmove.
    if (lead) std::memmove(b, b + lead, (n - lead) * sizeof(char16_t));
    s.length = n - lead;
    b[s.length] = 0;
}

} // namespace

// Mode 0 trims both ends, any other mode just the start; trimSpaces follows the same rule.
void StrStoreW::trimWhitespace(int mode)
{
    trimClass(*this, CharClass::isWhitespace, true, mode == 0);
}

void StrStoreW::trimSpaces(int mode)
{
    trimClass(*this, CharClass::isBlank, true, mode == 0);
}

void StrStoreW::trimRightWhitespace()
{
    trimClass(*this, CharClass::isWhitespace, false, true);
}

void StrStoreW::trimRightSpaces()
{
    trimClass(*this, CharClass::isBlank, false, true);
}

// Each run of whitespace becomes one SPACE, also at the ends, or vanishes with flag 2. Flag 1
// copies quoted parts unchanged.
void StrStoreW::collapseWhitespace(flags_t flags)
{
    std::u16string_view t = view();
    StrStoreW out(0, length + 1);
    for (std::size_t i = 0; i < t.size();) {
        char16_t c = t[i];
        if ((flags & 1) && (c == u'"' || c == u'\'')) {
            std::size_t close = t.find(c, i + 1);
            // A quote that is never closed protects everything up to the end of the text.
            std::size_t end = close == std::u16string_view::npos ? t.size() : close + 1;
            out.append(t.data() + i, static_cast<int>(end - i));
            i = end;
        } else if (CharClass::isWhitespace(c)) {
            while (i < t.size() && CharClass::isWhitespace(t[i])) ++i;
            if (!(flags & 2)) out.appendChar(u' ');
        } else {
            out.appendChar(c);
            ++i;
        }
    }
    takeOver(out);
}
