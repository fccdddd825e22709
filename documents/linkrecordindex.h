#pragma once
// A hash index of link records, kept beside the run's shared store of the
// same records: it finds the record equal to a probe
// (EditorLinkStore_Main::compare answers 0) from the probe's texts. Open
// addressing over the records themselves: a run indexes tens of thousands.

#include <cstddef>
#include <vector>

class EditorLinkStore_Main;

class LinkRecordIndex {
public:
    // The record of the index equal to the link; when there is none the link
    // is added and null is returned.
    EditorLinkStore_Main* findOrAdd(EditorLinkStore_Main* link);
    std::size_t size() const { return count_; }

private:
    void grow();

    std::vector<EditorLinkStore_Main*> slots_;   // null: free; the size a power of two
    std::size_t count_ = 0;
};
