#pragma once
// A hash index of link records, kept beside a sorted store of the same
// records: it finds the record equal to a probe (EditorLinkStore_Main::compare
// answers 0) from the probe's texts, where a bisection of the store reads a
// record and its address at every step.

#include <cstddef>
#include <unordered_set>

class EditorLinkStore_Main;

class LinkRecordIndex {
public:
    // The record of the index equal to the link; when there is none the link
    // is added and null is returned.
    EditorLinkStore_Main* findOrAdd(EditorLinkStore_Main* link);
    std::size_t size() const { return links.size(); }

private:
    struct Hash {
        std::size_t operator()(const EditorLinkStore_Main* link) const;
    };
    struct Equal {
        bool operator()(const EditorLinkStore_Main* a, const EditorLinkStore_Main* b) const;
    };
    std::unordered_set<EditorLinkStore_Main*, Hash, Equal> links;
};
