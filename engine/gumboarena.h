#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// The memory of one parse. libgumbo allocates many small blocks and frees
// them one by one; here they come from large blocks released together with
// the tree, which also spares the recursive release of a deep tree.
class GumboArena {
public:
    GumboArena() = default;
    // Past `budget` bytes (a hostile page can make the parser copy thousands
    // of open elements into every paragraph), `over(context)` is called: it
    // stops the parse and does not return.
    GumboArena(std::size_t budget, void (*over)(void*), void* context)
        : budget_(budget / sizeof(Unit)), over_(over), context_(context)
    {
    }

    static void* allocate(void* arena, std::size_t size) { return static_cast<GumboArena*>(arena)->take(size); }
    static void release(void*, void*) {}

private:
    static constexpr std::size_t blockSize = 256 * 1024;
    using Unit = std::max_align_t;

    void* take(std::size_t size)
    {
        size = (size + sizeof(Unit) - 1) / sizeof(Unit);   // in units
        if (blocks_.empty() || used_ + size > capacity_) {
            taken_ += capacity_;
            if (over_ && taken_ + size > budget_) over_(context_);
            capacity_ = std::max(size, blockSize / sizeof(Unit));
            blocks_.push_back(std::make_unique_for_overwrite<Unit[]>(capacity_));
            used_ = 0;
        }
        void* p = blocks_.back().get() + used_;
        used_ += size;
        return p;
    }

    std::vector<std::unique_ptr<Unit[]>> blocks_;
    std::size_t used_ = 0, capacity_ = 0;
    std::size_t taken_ = 0;   // in the blocks before the last
    std::size_t budget_ = 0;  // in units
    void (*over_)(void*) = nullptr;
    void* context_ = nullptr;
};
