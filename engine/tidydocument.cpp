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
TidyDocument::TidyDocument(std::size_t inputBytes) : stop_(reinterpret_cast<const void*>(&tidyParseBuffer), inputBytes)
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

namespace {

struct Steps {
    void (*steps)(TidyDoc, void*);
    TidyDoc doc;
    void* data;
};

} // namespace

bool TidyDocument::run(void (*steps)(TidyDoc, void*), void* data)
{
    Steps work{steps, doc, data};
    memory_.stop = &stop_;
    stopped_ = !stop_.run(
        [](void* work) {
            const auto& w = *static_cast<Steps*>(work);
            w.steps(w.doc, w.data);
        },
        &work);
    memory_.stop = nullptr;
    return !stopped_;
}

void TidyDocument::stopOrAbort(Memory& memory)
{
    if (!memory.stop || !memory.stop->running()) std::terminate();   // as Tidy does without memory
    memory.stop->stop();
}

// Counts an allocation against the budget: past it, a running Tidy stops.
void TidyDocument::count(Memory& memory)
{
    if (++memory.allocations > memory.budget && memory.stop && memory.stop->running()) memory.stop->stop();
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
