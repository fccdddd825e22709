/*
 * Hands out fixed-size memory for two entry classes, choosing the pool by the size asked for and
 * leaving other sizes to the global allocator. A request takes the entry given back last, else the
 * next unused slot of the newest block, else a new block. Each pool has its own lock, and the
 * count of entries in use decides when its blocks are freed.
 */
#include "documents/linkentrypool.h"

#include "documents/editorlinkstore.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t EntriesPerBlock = 2048;

struct Pool {
    explicit Pool(std::size_t size) : entrySize(size) {}

    const std::size_t entrySize;
    std::mutex lock;
    std::vector<char*> blocks;
    void* freed = nullptr;   // entries given back, each holding the next one
    char* fresh = nullptr;   // the part of the newest block never handed out
    char* freshEnd = nullptr;
    std::size_t inUse = 0;

    void releaseAll()
    {
        for (char* block : blocks) ::operator delete(block);
        blocks.clear();
        freed = nullptr;
        fresh = freshEnd = nullptr;
    }
};

template <typename T>
Pool* poolOf()
{
    // A free entry stores a pointer in its own memory, so it must be large enough, and its size
    // must keep every following slot aligned.
    static_assert(sizeof(T) >= sizeof(void*) && sizeof(T) % alignof(void*) == 0 && alignof(T) <= alignof(void*));
    // Never destroyed: entries may still be given back while the program ends.
    static Pool* const instance = new Pool(sizeof(T));
    return instance;
}

// The pool of the size, or null for a size of no pool.
Pool* pool(std::size_t size)
{
    if (size == sizeof(EditorLinkStore_Loc)) return poolOf<EditorLinkStore_Loc>();
    if (size == sizeof(EditorLinkStore_Main)) return poolOf<EditorLinkStore_Main>();
    return nullptr;
}

} // namespace

void* LinkEntryPool::take(std::size_t size)
{
    Pool* const found = pool(size);
    if (!found) return ::operator new(size);
    Pool& p = *found;
    std::lock_guard guard(p.lock);
    void* entry = p.freed;
    if (entry) {
        p.freed = *static_cast<void**>(entry);
    } else {
        // Both pointers start as null, so the first request also lands here. A block is left
        // behind only when used up: request 2049 opens the second.
        if (p.fresh == p.freshEnd) {
            // Room is made first so that push_back cannot throw and lose the new block.
            p.blocks.reserve(p.blocks.size() + 1);
            char* block = static_cast<char*>(::operator new(p.entrySize * EntriesPerBlock));
            p.blocks.push_back(block);
            p.fresh = block;
            p.freshEnd = block + p.entrySize * EntriesPerBlock;
        }
        entry = p.fresh;
        p.fresh += p.entrySize;
    }
    ++p.inUse;
    return entry;
}

void LinkEntryPool::give(void* entry, std::size_t size) noexcept
{
    if (!entry) return;
    Pool* const found = pool(size);
    if (!found) return ::operator delete(entry);
    Pool& p = *found;
    std::lock_guard guard(p.lock);
    *static_cast<void**>(entry) = p.freed;
    p.freed = entry;
    // No entry points into the blocks at zero, so the free list can go with them.
    if (--p.inUse == 0) p.releaseAll();
}

std::size_t LinkEntryPool::entriesInUse(std::size_t size)
{
    Pool* const found = pool(size);
    if (!found) return 0;
    Pool& p = *found;
    std::lock_guard guard(p.lock);
    return p.inUse;
}
