#pragma once
// The memory of the link entries (EditorLinkStore_Loc): a batch run holds one
// per link of every page, hundreds of thousands, and the allocator's own
// bookkeeping would add a third to each. Entries are cut from blocks, a freed
// one is used again, and the blocks go back once no entry is left.

#include <cstddef>

namespace LinkEntryPool {
// Room for one entry of `size` bytes (the entry's own size; any other size is
// the allocator's).
void* take(std::size_t size);
void give(void* entry, std::size_t size) noexcept;
// Entries handed out and not given back.
std::size_t entriesInUse();
} // namespace LinkEntryPool
