// StrStoreExW: the source location of a character.

#include "foundation/strstoreexw.h"

#include "foundation/charclass.h"
#include "foundation/exceptionchain.h"
#include "foundation/numberformat.h"

#include <algorithm>
#include <string>

namespace {

// Behind an entry further than this, a lookup stores its answer as a new entry.
constexpr unsigned CacheDistance = 512;

} // namespace

// The entry of a position: the first location for 0, else the list's slot.
const SpecificLocationW* StrStoreExW::entryAt(unsigned position) const
{
    if (position == 0) return firstLocation.get();
    if (!locationList || position >= locationList->getUsedRange()) return nullptr;
    return locationList->getPointer(position);
}

void StrStoreExW::getLocation(SpecificLocationW& out, unsigned index, int kind)
{
    out = SpecificLocationW();
    if (!hasLocationData()) return;
    withPlace(u"20110411116", [&] {
        if (index > length)
            throw Exception(u"9806043: StrStoreExW::getLocation(): (index<0) || (index>=getLength()), string is "
                            + std::u16string(view()) + u", index is " + formatUnsigned(index));
        const unsigned slots = locationList ? std::max(locationList->getSlotCount(), 1u) : 1u;
        unsigned position = std::min(index, slots - 1);
        const SpecificLocationW* entry = entryAt(position);
        while (!entry && position > 0) entry = entryAt(--position);
        if (!entry) return;

        out = *entry;
        if (entry->column > 0) {
            const std::int64_t column = std::int64_t{entry->column} + (index - position);
            out.column = column < 1 || column > INT32_MAX ? -1 : static_cast<std::int32_t>(column);
            if (index - position > CacheDistance) setLocation(index, out);
        }
        if (kind != 1 || length == 0) return;
        if (length == 1) {
            out.extent = 1;
            return;
        }

        // The extent of the rest of the line: up to the character before the
        // next entry on another line, without trailing white space.
        std::int64_t last = locationList ? locationList->getUsedLength() : 0;
        if (last < 1) last = firstLocation ? 1 : 0;
        if (last > length) {
            last = length;
            while (last > 0 && !entryAt(static_cast<unsigned>(last))) --last;
        }
        std::int64_t i = std::int64_t{index} + 1;
        if (i > last - 1) i = std::int64_t{length} - 1;
        for (; i < last; ++i) {
            const SpecificLocationW* next = entryAt(static_cast<unsigned>(i));
            if (next && next->line != out.line) {
                --i;
                break;
            }
        }
        const char16_t* text = getText();
        while (i > index && CharClass::isWhitespace(text[i])) --i;
        out.extent = static_cast<std::int32_t>(i - index + 1);
    });
}
