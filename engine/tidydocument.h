#pragma once
// An HTML Tidy document owned for one use, made so that threads can make them
// at the same time. Tidy takes its memory from the document, which counts it:
// on a hostile page Tidy's work can grow far faster than the page (an element
// it repeats in every block, a message for each copy), so past a budget of
// allocations that grows with the page, or past its time (LibraryStop), Tidy
// is stopped where it stands, and the document releases all that Tidy took.

#include "engine/librarystop.h"

#include <tidy/tidy.h>

#include <cstddef>
#include <cstdint>

class TidyDocument {
public:
    // `inputBytes`: the size of what Tidy will read, which sets the budgets.
    explicit TidyDocument(std::size_t inputBytes);
    TidyDocument(const TidyDocument&) = delete;
    TidyDocument& operator=(const TidyDocument&) = delete;
    ~TidyDocument();

    TidyDoc doc = nullptr;

    // Runs `steps`, which call Tidy on this document; false when Tidy was
    // stopped. `steps` may hold nothing that needs destroying while it calls
    // Tidy: a stop leaves it without returning. A callback that Tidy calls
    // holds a LibraryStop::Hold while it calls Tidy. After a stop the document
    // is not used again.
    bool run(void (*steps)(TidyDoc doc, void* data), void* data);

    // Tidy's allocations, with a header of two links before each, so that
    // whatever Tidy holds when it is stopped can be released.
    struct Block {
        Block* previous;
        Block* next;
    };

private:
    struct Memory : TidyAllocator {
        Block blocks{&blocks, &blocks};
        uint64_t allocations = 0;
        uint64_t budget = 0;
        LibraryStop* stop = nullptr;   // of the run going on
    };

    static void* TIDY_CALL allocate(TidyAllocator* self, std::size_t size);
    static void* TIDY_CALL reallocate(TidyAllocator* self, void* block, std::size_t size);
    static void TIDY_CALL release(TidyAllocator* self, void* block);
    static void TIDY_CALL panic(TidyAllocator* self, ctmbstr message);
    static void count(Memory& memory);
    [[noreturn]] static void stopOrAbort(Memory& memory);
    static const TidyAllocatorVtbl functions;

    Memory memory_;
    LibraryStop stop_;
    bool stopped_ = false;
};
