#pragma once
// The C-heap allocator behind the foundation's buffers, with a failure hook so
// that tests reach the paths that handle an allocation failure.

#include <cstddef>

enum class AllocSite : int { StrStoreW = 0, PointerArray = 1, IntStoreW = 2 };

namespace jkalloc {

// Resizes (or allocates, for null) to `bytes`; null on failure, real or injected.
// The old block stays valid when the resize fails.
void* reallocate(AllocSite site, void* block, std::size_t bytes);
void release(void* block);

// True when the next allocation at the site is to fail (consumes the countdown).
// Allocations made with new[] ask this first.
bool injectFailure(AllocSite site);

// Test hook: after `skip` more allocations at the site succeed, the next one
// fails; -1 disarms. Per thread, so parallel tests do not disturb each other.
void failAfter(AllocSite site, int skip);

} // namespace jkalloc
