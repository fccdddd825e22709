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
// A set made by an edit document is told of each edit by it; before every use
// the set first asks the document to pass on an edit it has not yet told.
//
// Names are found through a hash map. The offsets lie in one sorted array
// beside the markers, so an edit costs a search plus one pass over the
// offsets behind it; adding markers in text order appends, and the markers
// an add moved learn their new places when next asked. A removed marker
// leaves the arrays lazily, so removing many markers one by one stays linear.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class EditMarkerSet {
public:
    class Marker {
    public:
        const std::u16string& name() const { return name_; }
        int offset() const
        {
            set->catchUp();
            return set->offsets[set->indexOf(*this)];
        }
        void* data() const { return data_; }
        bool isValid() const { return valid; }

    private:
        friend class EditMarkerSet;
        const EditMarkerSet* set = nullptr;
        std::size_t index = 0;   // in the set's arrays, once renumbered
        std::u16string name_;
        void* data_ = nullptr;
        bool valid = true;
        bool removed = false;
    };

    explicit EditMarkerSet(std::function<void()> catchUpWithDocument = {})
        : catchUpWithDocument(std::move(catchUpWithDocument))
    {
    }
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
    void catchUp() const
    {
        if (catchUpWithDocument) catchUpWithDocument();
    }
    // First index whose offset is at or after the given one.
    std::size_t firstAtOrAfter(int offset) const;
    // The marker's place in the arrays; renumbers what adds in the middle moved.
    std::size_t indexOf(const Marker& marker) const;
    void compactIfWorthIt();

    std::function<void()> catchUpWithDocument;
    std::vector<int> offsets;                      // sorted
    std::vector<std::unique_ptr<Marker>> markers;  // beside the offsets; removed ones wait for compaction
    std::unordered_map<std::u16string, Marker*> byName;
    std::size_t removedCount = 0;
    mutable std::size_t staleFrom = 0;   // markers from here on may hold old indexes
};
