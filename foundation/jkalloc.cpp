/*
 * Wraps the C heap and can make a chosen allocation fail, by a countdown kept for each site.
 */
#include "foundation/jkalloc.h"

#include <cstdlib>

namespace jkalloc {
namespace {
thread_local int countdown[3] = {-1, -1, -1};
}

bool injectFailure(AllocSite site)
{
    int& c = countdown[static_cast<int>(site)];
    if (c < 0) return false;
    // After failAfter(site, 2), two calls pass and the third fails and disarms the countdown.
    if (c == 0) {
        c = -1;
        return true;
    }
    --c;
    return false;
}

void* reallocate(AllocSite site, void* block, std::size_t bytes)
{
    if (injectFailure(site)) return nullptr;
    // realloc with size 0 may return null, which callers would take for a failure.
    return std::realloc(block, bytes ? bytes : 1);
}

void release(void* block)
{
    std::free(block);
}

void failAfter(AllocSite site, int skip)
{
    countdown[static_cast<int>(site)] = skip;
}

} // namespace jkalloc
