/*
 * Keeps link records in a linear-probed table: the hash picks the starting slot, the search steps
 * on until it meets an equal record or a free slot, and growth reinserts the held pointers.
 */
#include "documents/linkrecordindex.h"

#include "documents/editorlinkstore.h"

EditorLinkStore_Main* LinkRecordIndex::findOrAdd(EditorLinkStore_Main* link)
{
    // At most half the slots are taken, so a free one ends every search.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    // The mask works as a modulo because the size is a power of two; with 64 slots, a search at
    // slot 63 goes on at slot 0.
    for (std::size_t at = EditorLinkStore_Main::hashKey(link) & mask;; at = (at + 1) & mask) {
        EditorLinkStore_Main* const held = slots_[at];
        if (!held) {
            slots_[at] = link;
            ++count_;
            return nullptr;
        }
        if (held == link || EditorLinkStore_Main::compare(held, link) == 0) return held;
    }
}

void LinkRecordIndex::grow()
{
    std::vector<EditorLinkStore_Main*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // The held records already differ from each other, so reinserting needs a free slot but no
    // comparison.
    for (EditorLinkStore_Main* link : old) {
        if (!link) continue;
        std::size_t at = EditorLinkStore_Main::hashKey(link) & mask;
        while (slots_[at]) at = (at + 1) & mask;
        slots_[at] = link;
    }
}
