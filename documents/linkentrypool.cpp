#include "documents/linkentrypool.h"

#include "documents/editorlinkstore.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t EntrySize = sizeof(EditorLinkStore_Loc);
constexpr std::size_t EntriesPerBlock = 2048;
static_assert(EntrySize >= sizeof(void*) && EntrySize % alignof(void*) == 0);

struct Pool {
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

// Never destroyed: entries may still be given back while the program ends.
Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

} // namespace

void* LinkEntryPool::take(std::size_t size)
{
    if (size != EntrySize) return ::operator new(size);
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    void* entry = p.freed;
    if (entry) {
        p.freed = *static_cast<void**>(entry);
    } else {
        if (p.fresh == p.freshEnd) {
            p.blocks.reserve(p.blocks.size() + 1);
            char* block = static_cast<char*>(::operator new(EntrySize * EntriesPerBlock));
            p.blocks.push_back(block);
            p.fresh = block;
            p.freshEnd = block + EntrySize * EntriesPerBlock;
        }
        entry = p.fresh;
        p.fresh += EntrySize;
    }
    ++p.inUse;
    return entry;
}

void LinkEntryPool::give(void* entry, std::size_t size) noexcept
{
    if (!entry) return;
    if (size != EntrySize) return ::operator delete(entry);
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    *static_cast<void**>(entry) = p.freed;
    p.freed = entry;
    if (--p.inUse == 0) p.releaseAll();
}

std::size_t LinkEntryPool::entriesInUse()
{
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    return p.inUse;
}
