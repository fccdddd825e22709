#pragma once
// PointerArrayManagerT<T>: the growable array of pointers that every collection
// of objects in the program uses. By default it owns its elements and deletes
// them when a deleting operation removes them, when it is cleared and when it
// is destroyed.
//
// Two modes:
// - append mode: elements sit in the slots below the count; the slots behind
//   the count are null;
// - fixed-size mode: every allocated slot is a position that may be empty
//   (null); empty slots are reused by addPointerEx. Removing an element in this
//   mode nulls its slot without moving the others, so indexes stay valid.
// The used range is the slot count in fixed-size mode and the count otherwise;
// scans, counts and sorts work on it. The sorted lookup and insertion work on
// the elements below the count, so they never see the empty slots of a
// fixed-size array.
//
// Comparators receive the probe first and an element second and return a
// negative number when the probe belongs before the element, 0 when equal and
// a positive number when after.

#include "foundation/exception.h"
#include "foundation/exceptionchain.h"
#include "foundation/intstorew.h"
#include "foundation/jkalloc.h"
#include "foundation/numberformat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// Qt's keyword macro "slots" would rename the member of that name when a file
// includes Qt first; it is set aside for this header.
#pragma push_macro("slots")
#undef slots

template <typename T>
class PointerArrayManagerT {
public:
    using Comparator = int (*)(const T* probe, const T* element);
    // For sortArray: receives the addresses of two slots.
    using SlotComparator = int (*)(T* const* a, T* const* b);

    static constexpr int NotFound = -1000000001;   // findSorted of an absent element

    PointerArrayManagerT() = default;
    PointerArrayManagerT(const PointerArrayManagerT&) = delete;
    PointerArrayManagerT& operator=(const PointerArrayManagerT&) = delete;
    ~PointerArrayManagerT()
    {
        if (owns) clearArray();
        jkalloc::release(slots);
    }

    unsigned getCount() const { return count; }
    unsigned getSlotCount() const { return slotCount; }
    bool isFixedSize() const { return fixedSize; }
    bool ownsElements() const { return owns; }
    void setOwnsElements(bool own) { owns = own; }
    // The slot count in fixed-size mode, else the count.
    unsigned getUsedRange() const { return fixedSize ? slotCount : count; }

    // The slot at the index; null when the index is not below the slot count.
    T* getPointer(unsigned index) const { return index < slotCount ? slots[index] : nullptr; }

    // Stores behind the last element, growing when full; returns the index used.
    int addPointer(T* p)
    {
        if (count == slotCount) updateArrayLength(count + 10);
        slots[count] = p;
        return static_cast<int>(count++);
    }

    // Makes room for at least n slots: ⌊(n + 10) × 1.5⌋ when it has to grow; the
    // new slots are null. A failed allocation leaves the array empty.
    void updateArrayLength(std::uint64_t n)
    {
        withPlace(u"20120817124", [&] {
            if (slotCount >= n) return;
            const std::uint64_t wanted = (n + 10) * 3 / 2;
            void* block = wanted <= UINT32_MAX
                ? jkalloc::reallocate(AllocSite::PointerArray, slots, sizeof(T*) * wanted)
                : nullptr;
            if (!block) {
                dropSlots();
                throw EOutOfMemoryError(
                    u"PointerArrayManagerT<T>::updateArrayLength(): failed to allocate memory, expandto: "
                    + formatUnsigned(wanted));
            }
            slots = static_cast<T**>(block);
            std::memset(slots + slotCount, 0, sizeof(T*) * (wanted - slotCount));
            slotCount = static_cast<unsigned>(wanted);
        });
    }

    // Deletes the elements of the used range when owning, nulls their slots,
    // sets the count to 0 and leaves fixed-size mode. The slots stay allocated.
    void clearArray()
    {
        withPlace(u"20120817121", [&] {
            const unsigned used = getUsedRange();
            count = 0;
            fixedSize = false;
            for (unsigned i = 0; i < used && slots; ++i) {
                T* element = slots[i];
                slots[i] = nullptr;
                if (owns) delete element;
            }
        });
    }

    // Index of the first slot of the used range holding p; -1 when none.
    int findIndex(const T* p) const
    {
        const unsigned used = getUsedRange();
        for (unsigned i = 0; i < used; ++i)
            if (slots[i] == p) return static_cast<int>(i);
        return -1;
    }

    // Bisection over the elements below the count (the positions insertAt
    // takes): for a sorted array the index of an element equal to p when there
    // is one, else the first position whose element is greater (the count when
    // none is). -1 for a null p.
    int findInsertPosition(const T* p, Comparator compare) const
    {
        return withPlace(u"20120817123", [&]() -> int {
            if (!p) return -1;
            const int n = static_cast<int>(count);
            if (n == 0) return 0;
            int low = 0;
            int high = n;
            int probe = (low + high) / 2;
            for (;;) {
                const int order = compare(p, slots[probe]);
                if (order == 0) return probe;
                int next;
                if (order < 0) {
                    if (probe == 0) return 0;
                    high = probe - 1;
                    next = (low + high) / 2;
                    if (next == probe) return probe;
                } else {
                    if (probe == n - 1) return n;
                    low = probe + 1;
                    next = (low + high) / 2;
                    if (next == probe) return low;
                }
                probe = next;
            }
        });
    }

    // Index of an element equal to p; NotFound when there is none (or p is null).
    int findSorted(const T* p, Comparator compare) const
    {
        return withPlace(u"20120817128", [&]() -> int {
            const int at = findInsertPosition(p, compare);
            if (at < 0 || at >= static_cast<int>(count)) return NotFound;
            return compare(p, slots[at]) == 0 ? at : NotFound;
        });
    }

    // Inserts p where the bisection places it (an element equal to others goes
    // before the equal element found); without a comparator it appends.
    // Returns the index; -1 for a null p.
    int addPointerSorted(T* p, Comparator compare)
    {
        if (!compare) return addPointer(p);
        if (!p) return -1;
        if (count == slotCount) updateArrayLength(count + 10);
        return insertAt(p, findInsertPosition(p, compare));
    }

    // Stores p at the index (0 to count), moving the later slots up by one.
    // Returns the index; -1 when the index is out of range.
    int insertAt(T* p, int index)
    {
        if (index < 0 || static_cast<unsigned>(index) > count) return -1;
        updateArrayLength(count + 1);
        std::memmove(slots + index + 1, slots + index, sizeof(T*) * (count - static_cast<unsigned>(index)));
        slots[index] = p;
        ++count;
        return index;
    }

    // Takes the element out without deleting it. Append mode: closes the gap
    // (the freed last slot becomes null); false when the index is not below the
    // count. Fixed-size mode: nulls the slot; false when the index is not below
    // the slot count.
    bool removeAt(unsigned index)
    {
        return withPlace(u"2012082200", [&] {
            T* element = nullptr;
            return takeOut(index, element);
        });
    }

    // As removeAt, but deletes the element when the array owns it.
    bool deleteAt(unsigned index)
    {
        return withPlace(u"20120817127", [&] {
            T* element = nullptr;
            if (!takeOut(index, element)) return false;
            if (owns) delete element;
            return true;
        });
    }

    // Removes p without deleting it; true when removed or absent. With a
    // comparator the sorted lookup finds it, else the identity search.
    bool removePointer(const T* p, Comparator compare = nullptr)
    {
        const int at = locate(p, compare);
        return at < 0 || removeAt(static_cast<unsigned>(at));
    }

    // As removePointer, but deletes the element when the array owns it.
    bool deletePointer(const T* p, Comparator compare = nullptr)
    {
        const int at = locate(p, compare);
        return at < 0 || deleteAt(static_cast<unsigned>(at));
    }

    // Puts p into the slot at the index, deleting the element held there when
    // owning. Switches to fixed-size mode unless option bit 1 is given. An index
    // at or beyond the slot count fails without grow and grows the slots with
    // it. The count is unchanged.
    bool replacePointer(T* p, unsigned index, bool grow = false, unsigned options = 0)
    {
        return withPlace(u"20120817129", [&] {
            T* old = nullptr;
            if (!store(p, index, grow, options, old)) return false;
            if (owns && old != p) delete old;
            return true;
        });
    }

    // As replacePointer, but the element held before is never deleted.
    bool setPointer(T* p, unsigned index, bool grow = false, unsigned options = 0)
    {
        return withPlace(u"2012082000", [&] {
            T* old = nullptr;
            return store(p, index, grow, options, old);
        });
    }

    // Flag 1: the first null slot of the used range, or -1. Flag 0: 1 when a
    // null slot lies below the count, else 0.
    int findFreeSlot(unsigned flag) const
    {
        const unsigned end = flag == 1 ? getUsedRange() : count;
        for (unsigned i = 0; i < end; ++i)
            if (!slots[i]) return flag == 1 ? static_cast<int>(i) : 1;
        return flag == 1 ? -1 : 0;
    }

    // Append mode: addPointer. Fixed-size mode: into the first free slot, or at
    // the slot count (growing) when none is free. Returns the index.
    int addPointerEx(T* p)
    {
        if (!fixedSize) return addPointer(p);
        int at = findFreeSlot(1);
        if (at < 0) at = static_cast<int>(slotCount);
        replacePointer(p, static_cast<unsigned>(at), true, 0);
        return at;
    }

    // Non-null slots of the used range.
    unsigned countUsed() const
    {
        unsigned used = 0;
        for (unsigned i = 0, n = getUsedRange(); i < n; ++i)
            if (slots[i]) ++used;
        return used;
    }

    // The used range without its trailing null slots.
    unsigned getUsedLength() const
    {
        unsigned n = getUsedRange();
        while (n > 0 && !slots[n - 1]) --n;
        return n;
    }

    // True with the index of the first non-null slot of the used range.
    bool findFirstUsed(unsigned& index) const
    {
        for (unsigned i = 0, n = getUsedRange(); i < n; ++i)
            if (slots[i]) {
                index = i;
                return true;
            }
        return false;
    }

    // Flag 1: closes up the empty slots of the used range keeping the order of
    // the elements, leaves fixed-size mode and makes the count the number of
    // elements. Returns that number. Other flags do nothing and return the count.
    unsigned compactArray(unsigned flag)
    {
        if (flag != 1) return count;
        const unsigned used = getUsedRange();
        unsigned filled = 0;
        for (unsigned i = 0; i < used; ++i) {
            T* element = slots[i];
            slots[i] = nullptr;
            if (element) slots[filled++] = element;
        }
        fixedSize = false;
        count = filled;
        return count;
    }

    // Outside fixed-size mode, resizes the slots to exactly the count; true when
    // they were resized.
    bool shrinkArrayLength()
    {
        if (fixedSize) return false;
        if (slotCount < count) throw Exception(u"PointerArrayManagerT<T>::shrinkArrayLength(): allocated<inarray");
        if (slotCount == count) return false;
        if (count == 0) {
            dropSlots();
            return true;
        }
        void* block = jkalloc::reallocate(AllocSite::PointerArray, slots, sizeof(T*) * count);
        if (!block) {
            dropSlots();
            throw EOutOfMemoryError(u"PointerArrayManagerT<T>::shrinkArrayLength()");
        }
        slots = static_cast<T**>(block);
        slotCount = count;
        return true;
    }

    // Each element minimises its own memory (when its class can), then the
    // slots shrink outside fixed-size mode.
    void minimizeMemory()
    {
        if constexpr (requires(T& element) { element.minimizeMemory(); }) {
            for (unsigned i = 0, n = getUsedRange(); i < n; ++i)
                if (slots[i]) slots[i]->minimizeMemory();
        }
        if (!fixedSize) shrinkArrayLength();
    }

    // deleteAt from the last position of the used range down to n. Returns the
    // number of positions removed; 0 when n is not below the used range; -1 when
    // a deleteAt fails.
    int truncate(unsigned n)
    {
        return withPlace(u"20120817122", [&] {
            int removed = 0;
            for (unsigned i = getUsedRange(); i > n; --i) {
                if (!deleteAt(i - 1)) return -1;
                ++removed;
            }
            return removed;
        });
    }

    // Empties the array, takes the source's owns and fixed-size flags, and fills
    // the first positions of the source's used range (all of them, or `limit`
    // when that is smaller and not 0) with clones of its elements (null stays
    // null). The count becomes the source's count, at most the positions copied.
    // `clone` is called as clone(const T*) and returns a new T*.
    template <typename Clone>
    void copyFrom(const PointerArrayManagerT& source, Clone clone, unsigned limit = 0)
    {
        if (&source == this) return;
        withPlace(u"20120817126", [&] {
            clearArray();
            unsigned n = source.getUsedRange();
            if (limit != 0 && limit < n) n = limit;
            updateArrayLength(n);
            // A fixed-size copy has exactly the source's positions: growth slack
            // here would make every copy of a copy half as large again.
            if (source.fixedSize && slotCount != n) resizeSlotsExactly(n);
            owns = source.owns;
            fixedSize = source.fixedSize;
            count = source.count < n ? source.count : n;
            for (unsigned i = 0; i < n; ++i)
                if (const T* element = source.slots[i]) slots[i] = clone(element);
        });
    }

    // Sorts the used range with the C library's quicksort.
    void sortArray(SlotComparator compare)
    {
        const unsigned n = getUsedRange();
        if (n < 2) return;
        qsort_r(slots, n, sizeof(T*), &PointerArrayManagerT::sortTrampoline, &compare);
    }

private:
    static int sortTrampoline(const void* a, const void* b, void* context)
    {
        const SlotComparator compare = *static_cast<SlotComparator*>(context);
        return compare(static_cast<T* const*>(a), static_cast<T* const*>(b));
    }

    // Reallocates the slots to exactly n; the slots from n on must be null.
    void resizeSlotsExactly(unsigned n)
    {
        if (n == 0) {
            dropSlots();
            return;
        }
        void* block = jkalloc::reallocate(AllocSite::PointerArray, slots, sizeof(T*) * n);
        if (!block) {
            dropSlots();
            throw EOutOfMemoryError(u"PointerArrayManagerT<T>::copyFrom(): failed to allocate memory");
        }
        slots = static_cast<T**>(block);
        slotCount = n;
    }

    void dropSlots()
    {
        jkalloc::release(slots);
        slots = nullptr;
        slotCount = 0;
        count = 0;
    }

    // Removes the element at the index from its position into `element` (null
    // for an empty slot); false when the index holds no position.
    bool takeOut(unsigned index, T*& element)
    {
        if (index >= getUsedRange()) return false;
        element = slots[index];
        if (fixedSize) {
            slots[index] = nullptr;
            return true;
        }
        std::memmove(slots + index, slots + index + 1, sizeof(T*) * (count - index - 1));
        slots[--count] = nullptr;
        return true;
    }

    // The position of p itself; with a comparator the sorted lookup is tried
    // first, and an equal element that is not p is taken only when p itself is
    // not in the array (so a probe removes its equal element, and an element
    // among equal ones removes itself). -1 when absent.
    int locate(const T* p, Comparator compare) const
    {
        if (!compare) return findIndex(p);
        const int at = findSorted(p, compare);
        if (at < 0) return findIndex(p);
        if (slots[at] == p) return at;
        const int self = findIndex(p);
        return self >= 0 ? self : at;
    }

    bool store(T* p, unsigned index, bool grow, unsigned options, T*& old)
    {
        if (!(options & 1)) fixedSize = true;
        if (index >= slotCount) {
            if (!grow) return false;
            updateArrayLength(std::uint64_t{index} + 1);
        }
        old = slots[index];
        slots[index] = p;
        return true;
    }

    T** slots = nullptr;
    unsigned slotCount = 0;
    bool fixedSize = false;
    bool owns = true;
    unsigned count = 0;
};

// PointerArrayManagerT with two words for its owner's use (0 and 1 when made)
// and an owned header of integer counters, absent until the owner makes it.
template <typename T>
class PointerArrayManagerExT : public PointerArrayManagerT<T> {
public:
    std::int32_t ownerWord0 = 0;
    std::int32_t ownerWord1 = 1;
    std::unique_ptr<IntStoreW> header;
};

// A pool of reusable objects: take() hands out the object at the in-use
// number, making a new one only when all made objects are in use; giveBack()
// returns the most recently taken one. Objects are not cleared on reuse and
// live until the pool is destroyed.
template <typename T>
class JkStackClassT {
public:
    T* take()
    {
        if (inUse == made) {
            auto fresh = std::make_unique<T>();
            objects.addPointer(fresh.get());
            fresh.release();
            ++made;
        }
        return objects.getPointer(static_cast<unsigned>(inUse++));
    }

    void giveBack()
    {
        if (inUse > 0) --inUse;
    }

    int inUse = 0;   // objects handed out
    int made = 0;    // objects made
    PointerArrayManagerT<T> objects;
};

#pragma pop_macro("slots")
