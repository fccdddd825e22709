#include "platform/editdoc/editmarkerset.h"

#include <algorithm>

std::size_t EditMarkerSet::firstAtOrAfter(int offset) const
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), offset,
                                     [](const std::unique_ptr<Marker>& m, int o) { return m->offset < o; });
    return static_cast<std::size_t>(it - sorted.begin());
}

const EditMarkerSet::Marker* EditMarkerSet::add(std::u16string_view name, int offset, void* data)
{
    remove(name);
    auto marker = std::make_unique<Marker>();
    marker->name = std::u16string(name);
    marker->offset = std::max(offset, 0);
    marker->data = data;
    Marker* raw = marker.get();
    // Behind the markers of the same offset: appending in offset order stays cheap.
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), raw->offset,
                                     [](int o, const std::unique_ptr<Marker>& m) { return o < m->offset; });
    sorted.insert(it, std::move(marker));
    byName.emplace(raw->name, raw);
    return raw;
}

const EditMarkerSet::Marker* EditMarkerSet::find(std::u16string_view name) const
{
    const auto it = byName.find(std::u16string(name));
    return it == byName.end() ? nullptr : it->second;
}

bool EditMarkerSet::remove(std::u16string_view name)
{
    const auto it = byName.find(std::u16string(name));
    if (it == byName.end()) return false;
    it->second->removed = true;
    byName.erase(it);
    ++removedCount;
    compactIfWorthIt();
    return true;
}

void EditMarkerSet::clear()
{
    byName.clear();
    sorted.clear();
    removedCount = 0;
}

void EditMarkerSet::compactIfWorthIt()
{
    if (removedCount < 64 || removedCount * 2 < sorted.size()) return;
    std::erase_if(sorted, [](const std::unique_ptr<Marker>& m) { return m->removed; });
    removedCount = 0;
}

void EditMarkerSet::textInserted(int offset, int length)
{
    if (length <= 0) return;
    for (std::size_t i = firstAtOrAfter(offset); i < sorted.size(); ++i) sorted[i]->offset += length;
}

void EditMarkerSet::textDeleted(int offset, int length)
{
    if (length <= 0) return;
    const int end = offset + length;
    // Markers at the deletion's start keep their place; those inside collapse
    // onto it (the order holds), those behind move back.
    for (std::size_t i = firstAtOrAfter(offset + 1); i < sorted.size(); ++i) {
        Marker& m = *sorted[i];
        if (m.offset < end) {
            m.offset = offset;
            m.valid = false;
        } else {
            m.offset -= length;
        }
    }
}
