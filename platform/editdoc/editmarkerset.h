#pragma once
// EditMarkerSet: named markers at character offsets (UTF-16 units) of one edit
// document, kept in step with its edits. Each marker has a name, an offset, a
// data pointer and a valid mark.
//
// Text inserted at or before a marker moves it by the inserted length. A
// deletion moves the markers behind it back; a marker strictly inside the
// deleted range goes to the deletion's start and is no longer valid. A marker
// at the deletion's start stays there, valid.
//
// Names are found through a hash map; offsets are kept in one sorted array,
// so an edit costs a search plus a pass over the markers behind it. A removed
// marker leaves the array lazily, so removing many markers one by one stays
// linear.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class EditMarkerSet {
public:
    struct Marker {
        std::u16string name;
        int offset = 0;
        void* data = nullptr;
        bool valid = true;
        bool removed = false;
    };

    EditMarkerSet() = default;
    EditMarkerSet(const EditMarkerSet&) = delete;
    EditMarkerSet& operator=(const EditMarkerSet&) = delete;

    // Adds a marker; a marker of the same name is replaced. Negative offsets
    // count as 0.
    const Marker* add(std::u16string_view name, int offset, void* data);
    // The marker of that name, or null.
    const Marker* find(std::u16string_view name) const;
    // True when a marker of that name was there.
    bool remove(std::u16string_view name);
    void clear();
    std::size_t count() const { return byName.size(); }

    // Kept current by the edit document from its modification notices.
    void textInserted(int offset, int length);
    void textDeleted(int offset, int length);

private:
    // First index of the sorted array whose marker lies at or after the offset.
    std::size_t firstAtOrAfter(int offset) const;
    void compactIfWorthIt();

    std::vector<std::unique_ptr<Marker>> sorted;   // by offset; removed markers wait for compaction
    std::unordered_map<std::u16string, Marker*> byName;
    std::size_t removedCount = 0;
};
