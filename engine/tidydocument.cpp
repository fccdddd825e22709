#include "engine/tidydocument.h"

#include "engine/limits.h"

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <mutex>

namespace {

using Block = TidyDocument::Block;

// Tidy's blocks are aligned for any type: so is what follows a header.
static_assert(sizeof(Block) % alignof(std::max_align_t) == 0);

void link(Block& list, Block* b)
{
    b->previous = list.previous;
    b->next = &list;
    list.previous->next = b;
    list.previous = b;
}

void unlink(Block* b)
{
    b->previous->next = b->next;
    b->next->previous = b->previous;
}

Block* headerOf(void* block) { return static_cast<Block*>(block) - 1; }

} // namespace

const TidyAllocatorVtbl TidyDocument::functions = {&TidyDocument::allocate, &TidyDocument::reallocate,
                                                   &TidyDocument::release, &TidyDocument::panic};

// Choosing Tidy's language before any document exists keeps Tidy from setting
// the process locale on every document it creates (a race between threads).
TidyDocument::TidyDocument(std::size_t inputBytes)
{
    static std::once_flag languageChosen;
    std::call_once(languageChosen, [] { tidySetLanguage("en"); });
    memory_.vtbl = &functions;
    memory_.budget = EngineLimits::tidyAllocationsBase + EngineLimits::tidyAllocationsPerByte * inputBytes;
    doc = tidyCreateWithAllocator(&memory_);
}

TidyDocument::~TidyDocument()
{
    // A stopped Tidy's document is in no state to be released by Tidy.
    if (!stopped_) tidyRelease(doc);
    // What Tidy still holds: all of a stopped document, or a block it lost.
    for (Block* b = memory_.blocks.next; b != &memory_.blocks;) {
        Block* next = b->next;
        std::free(b);
        b = next;
    }
}

bool TidyDocument::run(void (*steps)(TidyDoc, void*), void* data)
{
    if (setjmp(memory_.stop) != 0) {
        memory_.armed = false;
        stopped_ = true;
        return false;
    }
    memory_.time.start();
    memory_.armed = true;
    steps(doc, data);
    memory_.armed = false;
    return true;
}

void TidyDocument::stopOrAbort(Memory& memory)
{
    if (!memory.armed) std::terminate();   // as Tidy does without memory
    std::longjmp(memory.stop, 1);
}

// Counts an allocation against the budgets: past one, a running Tidy stops.
// Its time is looked at now and then: work that allocates nothing between
// allocations (a search of a long list) would pass the count alone.
void TidyDocument::count(Memory& memory)
{
    ++memory.allocations;
    if (!memory.armed) return;
    if (memory.allocations > memory.budget) stopOrAbort(memory);
    constexpr uint64_t timeLookEvery = 4096;
    if (memory.allocations % timeLookEvery == 0 && memory.time.spent()) stopOrAbort(memory);
}

void* TIDY_CALL TidyDocument::allocate(TidyAllocator* self, std::size_t size)
{
    Memory& memory = *static_cast<Memory*>(self);
    count(memory);
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!b) stopOrAbort(memory);
    link(memory.blocks, b);
    return b + 1;
}

void* TIDY_CALL TidyDocument::reallocate(TidyAllocator* self, void* block, std::size_t size)
{
    if (!block) return allocate(self, size);
    Memory& memory = *static_cast<Memory*>(self);
    count(memory);
    Block* old = headerOf(block);
    unlink(old);
    auto* b = static_cast<Block*>(std::realloc(old, sizeof(Block) + size));
    if (!b) {
        link(memory.blocks, old);
        stopOrAbort(memory);
    }
    link(memory.blocks, b);
    return b + 1;
}

void TIDY_CALL TidyDocument::release(TidyAllocator*, void* block)
{
    if (!block) return;
    Block* b = headerOf(block);
    unlink(b);
    std::free(b);
}

void TIDY_CALL TidyDocument::panic(TidyAllocator* self, ctmbstr)
{
    stopOrAbort(*static_cast<Memory*>(self));
}
