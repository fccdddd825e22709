/*
 * Works on two parallel arrays, offsets and markers, which must keep the same length and order,
 * and on a name map holding the markers not yet removed. add, find and remove first let the
 * document pass on a pending edit, which reaches the arrays through textInserted or textDeleted.
 */
#include "platform/editdoc/editmarkerset.h"

#include <algorithm>

std::size_t EditMarkerSet::firstAtOrAfter(int offset) const
{
    return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
}

std::size_t EditMarkerSet::indexOf(const Marker& marker) const
{
    // Indexes below staleFrom are right, so one pass renumbers the rest and later calls return at
    // once until an add or a compaction lowers staleFrom.
    for (; staleFrom < markers.size(); ++staleFrom) markers[staleFrom]->index = staleFrom;
    return marker.index;
}

const EditMarkerSet::Marker* EditMarkerSet::add(std::u16string_view name, int offset, void* data)
{
    catchUp();
    // Must come before the search for a place, as it may compact the arrays and shift every
    // position.
    remove(name);
    offset = std::max(offset, 0);
    auto marker = std::make_unique<Marker>();
    marker->set = this;
    marker->name_ = std::u16string(name);
    marker->data_ = data;
    Marker* raw = marker.get();
    // Behind the markers of the same offset: adding in text order appends.
    const auto at = static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    offsets.insert(offsets.begin() + static_cast<std::ptrdiff_t>(at), offset);
    markers.insert(markers.begin() + static_cast<std::ptrdiff_t>(at), std::move(marker));
    staleFrom = std::min(staleFrom, at);
    byName.emplace(raw->name_, raw);
    return raw;
}

const EditMarkerSet::Marker* EditMarkerSet::find(std::u16string_view name) const
{
    catchUp();
    const auto it = byName.find(std::u16string(name));
    return it == byName.end() ? nullptr : it->second;
}

bool EditMarkerSet::remove(std::u16string_view name)
{
    catchUp();
    const auto it = byName.find(std::u16string(name));
    if (it == byName.end()) return false;
    // The marker object and its offset stay in the arrays and go on moving with edits, so the
    // order holds until compaction frees them.
    it->second->removed = true;
    byName.erase(it);
    ++removedCount;
    compactIfWorthIt();
    return true;
}

void EditMarkerSet::clear()
{
    byName.clear();
    offsets.clear();
    markers.clear();
    removedCount = 0;
    staleFrom = 0;
}

void EditMarkerSet::compactIfWorthIt()
{
    // With 200 markers, 64 removed ones still wait (128 < 200), while 100 trigger the pass.
    if (removedCount < 64 || removedCount * 2 < markers.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i]->removed) continue;
        offsets[kept] = offsets[i];
        markers[kept] = std::move(markers[i]);
        ++kept;
    }
    offsets.resize(kept);
    markers.resize(kept);
    removedCount = 0;
    staleFrom = 0;
}

void EditMarkerSet::textInserted(int offset, int length)
{
    if (length <= 0) return;
    for (std::size_t i = firstAtOrAfter(offset); i < offsets.size(); ++i) offsets[i] += length;
}

void EditMarkerSet::textDeleted(int offset, int length)
{
    if (length <= 0) return;
    const int end = offset + length;
    // Markers at the deletion's start keep their place; those inside collapse
    // onto it (the order holds), those behind move back.
    std::size_t i = firstAtOrAfter(offset + 1);
    // Deleting 3 units at 5 turns offsets 5, 6, 8, 10 into 5, 5, 5, 7, and the marker from 6 alone
    // becomes invalid.
    for (; i < offsets.size() && offsets[i] < end; ++i) {
        offsets[i] = offset;
        markers[i]->valid = false;
    }
    for (; i < offsets.size(); ++i) offsets[i] -= length;
}
