#pragma once
// The memory of the link entries and records (EditorLinkStore_Loc,
// EditorLinkStore_Main): a batch run holds an entry per link of every page,
// hundreds of thousands, and a record per distinct link, and makes and drops
// a record for each link it finds shared. Each kind is cut from blocks of its
// own, away from the texts that come and go: a freed one is used again, there
// is no allocator bookkeeping per entry, and the blocks go back once none of
// the kind is left.

#include <cstddef>

namespace LinkEntryPool {
// Room for an entry or record of `size` bytes (its class's own size; any other
// size is the allocator's).
void* take(std::size_t size);
void give(void* entry, std::size_t size) noexcept;
// Entries or records of the size handed out and not given back.
std::size_t entriesInUse(std::size_t size);
} // namespace LinkEntryPool
