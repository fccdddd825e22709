#pragma once
// A hash index of link records, kept beside a sorted store of the same
// records: it finds the record equal to a probe (EditorLinkStore_Main::compare
// answers 0) from the probe's texts, where a bisection of the store reads a
// record and its address at every step.

#include <cstdint>
#include <vector>

class EditorLinkStore_Main;

class LinkRecordIndex {
public:
    // The record of the index equal to the link; when there is none the link
    // is added and null is returned.
    EditorLinkStore_Main* findOrAdd(EditorLinkStore_Main* link);
    unsigned size() const { return count; }

private:
    void grow();

    // Open addressing over a power of two of slots: the record (null for a
    // free slot) and the low half of its hash, which also places it.
    std::vector<EditorLinkStore_Main*> links;
    std::vector<std::uint32_t> hashes;
    unsigned count = 0;
};
