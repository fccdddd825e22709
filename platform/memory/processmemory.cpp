#include "platform/memory/processmemory.h"

#include <malloc.h>

namespace ProcessMemory {

namespace {

// Blocks from this size on are mapped on their own (a download body, a page's
// decoded text, a long line, the list of a page's lines); glibc would
// otherwise raise this limit each time such a block is freed, until the
// large texts stay in the heap, and the pages they leave free among the
// records that live on stay resident.
constexpr int mappedFrom = 256 * 1024;

} // namespace

void configureAllocator()
{
    mallopt(M_MMAP_THRESHOLD, mappedFrom);
}

} // namespace ProcessMemory
