/*
 * Pins down an array of pointers that may own its elements and works in two modes. In append mode
 * getCount tells how many slots are used from the start; in fixed-size mode elements sit at any
 * index with empty slots between them, and getCount is 0. Storing by index with replacePointer
 * switches to the second mode unless an option bit prevents it, and clearing or compacting returns
 * to the first. Item counts its deletions, which separates calls that delete from calls that only
 * take a pointer out. Failing allocations, throwing elements and an object pool follow at the end.
 */
#include "foundation/pointerarraymanagert.h"

#include "allocfailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element that counts its deletions.
struct Item {
    // The counter belongs to the caller and must outlive the item; null means that deletions are
    // not counted.
    Item(int v, int* deaths = nullptr, char tag = ' ') : value(v), tag(tag), deaths(deaths) {}
    ~Item()
    {
        if (deaths) ++*deaths;
    }
    int value;
    char tag;
    int* deaths;
};

using Array = PointerArrayManagerT<Item>;

// The probe comes first, the element second, and the sign of the result gives the order. Comparing
// instead of subtracting keeps extreme values from overflowing. Both pointers are dereferenced, so
// neither may be null.
int byValue(const Item* probe, const Item* element)
{
    return (probe->value > element->value) - (probe->value < element->value);
}

// The new items pass to the array, which deletes them as long as it owns its elements.
void fill(Array& a, const std::vector<int>& values, int* deaths = nullptr)
{
    for (int v : values) a.addPointer(new Item(v, deaths));
}

// The values of the used range; -1 for an empty slot.
std::vector<int> values(const Array& a)
{
    std::vector<int> out;
    for (unsigned i = 0; i < a.getUsedRange(); ++i) out.push_back(a.getPointer(i) ? a.getPointer(i)->value : -1);
    return out;
}

using PointerArrayManagerTFailure = AllocFailureTest<AllocSite::PointerArray>;

} // namespace

TEST(PointerArrayManagerT, NewArrayIsEmptyAndOwning)
{
    Array a;
    EXPECT_EQ(a.getCount(), 0u);
    EXPECT_EQ(a.getSlotCount(), 0u);
    EXPECT_FALSE(a.isFixedSize());
    EXPECT_TRUE(a.ownsElements());
    // Reading behind the slots gives null instead of touching memory.
    EXPECT_EQ(a.getPointer(0), nullptr);
}

TEST(PointerArrayManagerT, GrowthSequence)
{
    // Each growth makes the new size (old + 20) * 1.5, rounded down: 30 from nothing, then 75, 142
    // and 243. The cases sit on both sides of the first two steps.
    struct Case {
        int adds;
        unsigned slots;
    } cases[] = {{1, 30}, {30, 30}, {31, 75}, {75, 75}, {76, 142}, {143, 243}};
    for (const Case& c : cases) {
        Array a;
        for (int i = 0; i < c.adds; ++i) EXPECT_EQ(a.addPointer(new Item(i)), i);
        EXPECT_EQ(a.getCount(), static_cast<unsigned>(c.adds)) << c.adds;
        EXPECT_EQ(a.getSlotCount(), c.slots) << c.adds;
        EXPECT_EQ(a.getPointer(static_cast<unsigned>(c.adds)), nullptr) << "slot behind the count";
    }
}

TEST(PointerArrayManagerT, InsertAtGrowsFullArrayByOne)
{
    Array a;
    fill(a, std::vector<int>(30, 1));
    EXPECT_EQ(a.insertAt(new Item(7), 0), 0);
    EXPECT_EQ(a.getSlotCount(), 61u);   // (30 + 1 + 10) * 1.5
    EXPECT_EQ(a.getPointer(0)->value, 7);
    EXPECT_EQ(a.getCount(), 31u);
    // A refused insert leaves the item with the caller. This one lives on the stack, so the owning
    // array must not have taken it.
    Item outside(0, nullptr);
    EXPECT_EQ(a.insertAt(&outside, 33), -1);
    EXPECT_EQ(a.insertAt(&outside, -1), -1);
}

TEST(PointerArrayManagerT, ReplacePointerModesAndGrowth)
{
    Array noGrow;
    Item x(1);
    // Without leave to grow the store fails, yet the switch to fixed size has already taken place.
    EXPECT_FALSE(noGrow.replacePointer(&x, 5, false));
    EXPECT_TRUE(noGrow.isFixedSize());

    Array keepMode;
    // Option bit 1 keeps the array in its current mode.
    EXPECT_FALSE(keepMode.replacePointer(&x, 5, false, 1));
    EXPECT_FALSE(keepMode.isFixedSize());

    Array a;
    EXPECT_TRUE(a.replacePointer(new Item(5), 5, true));
    // (5 + 1 + 10) * 1.5 = 24, so index 23 below is the last slot and can be filled without
    // growing.
    EXPECT_EQ(a.getSlotCount(), 24u);
    EXPECT_TRUE(a.isFixedSize());
    // In fixed-size mode the count stays 0 although an element is held; countUsed gives the real
    // number.
    EXPECT_EQ(a.getCount(), 0u);
    a.replacePointer(new Item(23), 23, false);
    EXPECT_EQ(a.countUsed(), 2u);
    EXPECT_EQ(a.getUsedLength(), 24u);
    unsigned first = 99;
    ASSERT_TRUE(a.findFirstUsed(first));
    EXPECT_EQ(first, 5u);
}

TEST(PointerArrayManagerT, StoringAtTheLastIndexFailsAsAGrowth)
{
    struct Case {
        bool replace;
        std::u16string place;
    } cases[] = {{true, u"20120817129: "}, {false, u"2012082000: "}};
    // Each operation puts its own place number in front of the message, which shows where the
    // exception passed through.
    for (const Case& c : cases) {
        Array a;
        // The item lives on the stack and must not be deleted by the array.
        a.setOwnsElements(false);
        Item x(1);
        a.addPointer(&x);
        try {
            if (c.replace) a.replacePointer(&x, UINT32_MAX, true);
            else a.setPointer(&x, UINT32_MAX, true);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message().substr(0, c.place.size()), c.place);
            // (4294967295 + 1 + 10) * 1.5 = 6442450959. In 32 bits the index plus 1 would wrap to
            // 0 and ask for a tiny array, so the size has to be worked out in a wider type.
            EXPECT_NE(e.message().find(u"expandto: 6442450959"), std::u16string::npos);
        }
        // A failed growth gives up the old slots as well, including the element added before.
        EXPECT_EQ(a.getSlotCount(), 0u);
        EXPECT_EQ(a.getPointer(UINT32_MAX), nullptr);
    }
}

TEST(PointerArrayManagerT, ReplaceDeletesHeldElementSetPointerDoesNot)
{
    int deaths = 0;
    Array a;
    a.replacePointer(new Item(1, &deaths), 0, true);
    a.replacePointer(new Item(2, &deaths), 0, true);
    EXPECT_EQ(deaths, 1);
    // Remembered because setPointer below overwrites the slot without deleting, which leaves this
    // item to the test.
    Item* same = a.getPointer(0);
    a.replacePointer(same, 0);
    EXPECT_EQ(deaths, 1) << "replacing an element by itself keeps it";
    Item kept(3);
    EXPECT_TRUE(a.setPointer(&kept, 0));
    EXPECT_EQ(deaths, 1) << "setPointer never deletes";
    delete same;
    // Also gets the stack item out of the array before an owning call could delete it.
    a.setPointer(new Item(4, &deaths), 0);
    EXPECT_TRUE(a.replacePointer(nullptr, 0)) << "a null element deletes the one held";
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(a.getPointer(0), nullptr);
}

TEST(PointerArrayManagerT, FindSortedAbsentAndNull)
{
    Array a;
    // This number stands for not found, so callers have to compare with it or test for a negative
    // result.
    EXPECT_EQ(a.findSorted(nullptr, byValue), -1000000001);
    Item probe(4);
    EXPECT_EQ(a.findSorted(&probe, byValue), -1000000001);
    fill(a, {1, 3, 5, 7});
    EXPECT_EQ(a.findSorted(&probe, byValue), -1000000001);
    EXPECT_EQ(a.findSorted(nullptr, byValue), -1000000001);
    probe.value = 5;
    EXPECT_EQ(a.findSorted(&probe, byValue), 2);
    // The insert position has its own failure value, -1, which differs from that of findSorted.
    EXPECT_EQ(a.findInsertPosition(nullptr, byValue), -1);

    Array fixed;
    // An element equal to the probe sits at index 3, but the search reports it as absent. The
    // slots before it are null, and byValue would dereference them.
    fixed.replacePointer(new Item(5), 3, true);
    EXPECT_EQ(fixed.findSorted(&probe, byValue), -1000000001) << "empty slots never reach the comparator";
}

TEST(PointerArrayManagerT, FindInsertPositionProbeOrder)
{
    // Without an equal element the result is the index at which the probe keeps the order: 4 goes
    // to index 2 of 1, 3, 5, 7. In the cases with repeated values it is the count halved, where
    // the first probe falls: 2 of five, 3 of six, 4 of eight, 1 of three.
    struct Case {
        std::vector<int> sorted;
        int probe;
        int expected;
    } cases[] = {
        {{}, 5, 0},
        {{5}, 5, 0},
        {{5}, 1, 0},
        {{5}, 9, 1},
        {{1, 3, 5, 7}, 4, 2},
        {{1, 3, 5, 7}, 0, 0},
        {{1, 3, 5, 7}, 8, 4},
        {{1, 3, 5, 7}, 7, 3},
        {{1, 3, 5, 7, 9, 11, 13}, 12, 6},
        {{1, 3, 5, 7, 9, 11, 13}, 2, 1},
        // among equal elements the bisection stops at the first one it probes
        {{1, 3, 3, 3, 5}, 3, 2},
        {{3, 3, 3, 3, 3, 3}, 3, 3},
        {{1, 2, 3, 3, 3, 3, 3, 9}, 3, 4},
        {{1, 1, 2}, 1, 1},
    };
    for (const Case& c : cases) {
        Array a;
        fill(a, c.sorted);
        Item probe(c.probe);
        EXPECT_EQ(a.findInsertPosition(&probe, byValue), c.expected) << ::testing::PrintToString(c.sorted) << " "
                                                                     << c.probe;
    }
}

TEST(PointerArrayManagerT, AddPointerSortedPutsEqualBeforeTheOneFound)
{
    Array a;
    for (int v : {5, 1, 3, 9, 3, 7}) a.addPointerSorted(new Item(v), byValue);
    EXPECT_EQ(values(a), (std::vector<int>{1, 3, 3, 5, 7, 9}));

    Array b;
    fill(b, {1, 3, 3, 3, 5});
    // The bisection over five elements meets the equal one at index 2 first, and the new item
    // takes that place. Its tag tells it from the other threes.
    EXPECT_EQ(b.addPointerSorted(new Item(3, nullptr, 'n'), byValue), 2);
    EXPECT_EQ(b.getPointer(2)->tag, 'n');
    EXPECT_EQ(b.addPointerSorted(nullptr, byValue), -1);
    EXPECT_EQ(b.addPointerSorted(new Item(0), nullptr), 6) << "without a comparator it appends";
}

TEST(PointerArrayManagerT, RemoveKeepsDeleteDeletesWhenOwning)
{
    // An element is deleted only if the array owns it and deleteAt is used; the other three
    // combinations leave it alive.
    struct Case {
        bool owns;
        bool useDelete;
        int deaths;
    } cases[] = {{true, false, 0}, {true, true, 1}, {false, false, 0}, {false, true, 0}};
    for (const Case& c : cases) {
        int deaths = 0;
        Item* middle = new Item(2, &deaths);
        {
            Array a;
            a.setOwnsElements(c.owns);
            Item first(1), last(3);
            a.addPointer(&first);
            a.addPointer(middle);
            a.addPointer(&last);
            EXPECT_TRUE(c.useDelete ? a.deleteAt(1) : a.removeAt(1));
            EXPECT_EQ(deaths, c.deaths) << c.owns << c.useDelete;
            EXPECT_EQ(values(a), (std::vector<int>{1, 3}));
            // After the last element has moved up, its old slot must not keep a second pointer to
            // it.
            EXPECT_EQ(a.getPointer(2), nullptr) << "the freed last slot is null";
            EXPECT_FALSE(c.useDelete ? a.deleteAt(2) : a.removeAt(2));
            // first and last live on the stack, so the array must have given up ownership before
            // it is destroyed.
            a.setOwnsElements(false);
        }
        // Only an item that nobody has deleted is still the test's to free.
        if (deaths == 0) delete middle;
    }
}

TEST(PointerArrayManagerT, RemovePointerAndDeletePointer)
{
    int deaths = 0;
    Array a;
    fill(a, {1, 3, 5}, &deaths);
    Item stranger(4);
    // True does not prove that something was removed: for an element that is not in the array the
    // call also returns true and changes nothing.
    EXPECT_TRUE(a.removePointer(&stranger));
    EXPECT_TRUE(a.removePointer(&stranger, byValue));
    EXPECT_EQ(a.getCount(), 3u);

    Item* three = a.getPointer(1);
    // Removing hands the element back alive, so the test has to delete it itself.
    EXPECT_TRUE(a.removePointer(three, byValue));
    EXPECT_EQ(values(a), (std::vector<int>{1, 5}));
    EXPECT_EQ(deaths, 0);
    delete three;

    Item probe(5);
    // The comparator finds the element equal to the probe, and that element is deleted, not the
    // probe, which lives on the stack.
    EXPECT_TRUE(a.deletePointer(&probe, byValue)) << "a probe deletes its equal element";
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(a.deletePointer(a.getPointer(0)));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(a.getCount(), 0u);
}

TEST(PointerArrayManagerT, RemovePointerAmongEqualsTakesThatElement)
{
    Array a;
    a.setOwnsElements(false);
    // The vector is not resized after this, so the pointers handed to the array stay valid.
    std::vector<Item> items{{3, nullptr, 'a'}, {3, nullptr, 'b'}, {3, nullptr, 'c'}, {3, nullptr, 'd'}};
    for (Item& item : items) a.addPointer(&item);
    for (Item& item : items) {
        // All four compare equal, so a search by value may land on a neighbour: removing the first
        // item would meet index 2 first. The call has to go on from there to the very pointer it
        // was given.
        ASSERT_TRUE(a.removePointer(&item, byValue));
        EXPECT_EQ(a.findIndex(&item), -1) << item.tag;
    }
    EXPECT_EQ(a.getCount(), 0u);
}

TEST(PointerArrayManagerT, TruncateDeletesFromTheEnd)
{
    int deaths = 0;
    Array a;
    fill(a, {1, 2, 3}, &deaths);
    // The result is the number of elements deleted; a length at or above the count deletes none.
    EXPECT_EQ(a.truncate(5), 0);
    EXPECT_EQ(a.truncate(3), 0);
    EXPECT_EQ(a.truncate(0), 3);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(a.getCount(), 0u);
}

TEST(PointerArrayManagerT, ClearArrayKeepsSlots)
{
    struct Case {
        bool owns;
        bool fixedSize;
        int deaths;
    } cases[] = {{true, false, 3}, {false, false, 0}, {true, true, 3}};
    for (const Case& c : cases) {
        int deaths = 0;
        // Keeps the pointers so that items the array does not own can be freed after it is gone.
        std::vector<Item*> made;
        {
            Array a;
            a.setOwnsElements(c.owns);
            for (unsigned i = 0; i < 3; ++i) {
                made.push_back(new Item(static_cast<int>(i), &deaths));
                // Indexes 0, 4 and 8 leave gaps, so clearing has to go through all slots and not
                // just a counted range.
                if (c.fixedSize) a.replacePointer(made.back(), i * 4, true);
                else a.addPointer(made.back());
            }
            const unsigned slots = a.getSlotCount();
            a.clearArray();
            EXPECT_EQ(deaths, c.deaths);
            EXPECT_EQ(a.getSlotCount(), slots);
            EXPECT_EQ(a.getCount(), 0u);
            // Clearing also takes a fixed-size array back to append mode.
            EXPECT_FALSE(a.isFixedSize());
            for (unsigned i = 0; i < slots; ++i) EXPECT_EQ(a.getPointer(i), nullptr);
        }
        if (!c.owns)
            for (Item* item : made) delete item;
    }
}

TEST(PointerArrayManagerT, CopyFromClonesUpToTheLimit)
{
    // Adding 100 tells a clone from its original.
    auto clone = [](const Item* item) { return new Item(item->value + 100); };
    struct Case {
        // 0 means no limit, and a limit above the source's count copies everything there is.
        unsigned limit;
        std::vector<int> expected;
        unsigned count;
    } cases[] = {{0, {101, 102, 103, 104, 105}, 5}, {3, {101, 102, 103}, 3}, {9, {101, 102, 103, 104, 105}, 5}};
    Array source;
    fill(source, {1, 2, 3, 4, 5});
    for (const Case& c : cases) {
        Array copy;
        // The target starts with more elements than it receives, so leftovers behind the copied
        // ones would show.
        fill(copy, {7, 7, 7, 7, 7, 7, 7});
        copy.copyFrom(source, clone, c.limit);
        EXPECT_EQ(copy.getCount(), c.count) << c.limit;
        EXPECT_EQ(values(copy), c.expected) << c.limit;
        EXPECT_EQ(copy.getPointer(c.count), nullptr);
    }

    Array fixed;
    fixed.replacePointer(new Item(9), 2, true);
    Array copy;
    copy.copyFrom(fixed, clone, 0);
    // Mode and positions are copied as well: the element stays at index 2 and the empty slots stay
    // empty.
    EXPECT_TRUE(copy.isFixedSize());
    EXPECT_EQ(copy.countUsed(), 1u);
    EXPECT_EQ(copy.getPointer(0), nullptr);
    EXPECT_EQ(copy.getPointer(2)->value, 109);

    // Cloning again would give 209.
    copy.copyFrom(copy, clone, 0);
    EXPECT_EQ(copy.getPointer(2)->value, 109) << "copying itself changes nothing";
}

TEST(PointerArrayManagerT, FixedSizeRemovalNullsAnyUsedSlot)
{
    int deaths = 0;
    Array documents;
    documents.replacePointer(new Item(0, &deaths), 0, true);   // the list becomes fixed-size
    // In fixed-size mode the lowest empty slot is taken: index 0 is in use, so this gives 1.
    EXPECT_EQ(documents.addPointerEx(new Item(1, &deaths)), 1);
    EXPECT_EQ(documents.addPointerEx(new Item(2, &deaths)), 2);
    EXPECT_EQ(documents.getCount(), 0u);

    Item* second = documents.getPointer(1);
    // The slot is only nulled. Closing the gap would change the index of the elements behind it,
    // and callers may hold on to that index.
    EXPECT_TRUE(documents.removePointer(second));
    EXPECT_EQ(documents.findIndex(second), -1) << "no dangling slot after removal";
    EXPECT_EQ(documents.getPointer(2)->value, 2) << "the others keep their index";
    delete second;

    EXPECT_TRUE(documents.deleteAt(0));
    EXPECT_EQ(deaths, 2);
    // Removing from an empty slot succeeds; only an index behind the slots fails.
    EXPECT_TRUE(documents.removeAt(10)) << "an empty slot of the used range";
    EXPECT_FALSE(documents.removeAt(documents.getSlotCount()));
    EXPECT_EQ(documents.findFreeSlot(1), 0);
    // Slots 0 and 1 are both free by now, and the lower one is used.
    EXPECT_EQ(documents.addPointerEx(new Item(5, &deaths)), 0) << "empty slots are reused";
    EXPECT_EQ(documents.countUsed(), 2u);
}

TEST(PointerArrayManagerT, AddPointerExGrowsWhenNoSlotIsFree)
{
    Array a;
    a.replacePointer(new Item(0), 0, true);
    const unsigned slots = a.getSlotCount();
    for (unsigned i = 1; i < slots; ++i) EXPECT_EQ(a.addPointerEx(new Item(static_cast<int>(i))), static_cast<int>(i));
    EXPECT_EQ(a.findFreeSlot(1), -1);
    // With all slots taken the array grows, and the element goes to the first new slot, whose
    // index is the old slot count.
    EXPECT_EQ(a.addPointerEx(new Item(99)), static_cast<int>(slots));
    EXPECT_GT(a.getSlotCount(), slots);
    EXPECT_EQ(a.countUsed(), slots + 1);
}

TEST(PointerArrayManagerT, FindFreeSlotFlags)
{
    Array a;
    fill(a, {1, 2, 3});
    // With flags 0 a result of 0 can also mean that no slot is free; flag 1 reports that as -1. In
    // append mode only the counted range is searched: 27 slots behind the three elements are empty
    // and do not count.
    EXPECT_EQ(a.findFreeSlot(0), 0);
    EXPECT_EQ(a.findFreeSlot(1), -1);
    // Deleted by hand first, because setPointer overwrites the slot without freeing what it holds.
    delete a.getPointer(1);
    a.setPointer(nullptr, 1, false, 1);   // option bit 1 nulls a slot in append mode
    EXPECT_FALSE(a.isFixedSize());
    EXPECT_EQ(a.findFreeSlot(0), 1);
    EXPECT_EQ(a.findFreeSlot(1), 1);
    delete a.getPointer(0);
    a.setPointer(nullptr, 0, false, 1);
    unsigned first = 0;
    ASSERT_TRUE(a.findFirstUsed(first));
    EXPECT_EQ(first, 2u);
}

TEST(PointerArrayManagerT, CompactArrayClosesUpInOrder)
{
    Array a;
    // Each value equals its index, so the check after compacting also proves that the order was
    // kept.
    for (unsigned i : {1u, 4u, 5u, 9u}) a.replacePointer(new Item(static_cast<int>(i)), i, true);
    EXPECT_EQ(a.compactArray(1), 4u);
    // Compacting leaves append mode behind, and the next addPointer therefore lands at index 4.
    EXPECT_FALSE(a.isFixedSize());
    EXPECT_EQ(a.getCount(), 4u);
    EXPECT_EQ(values(a), (std::vector<int>{1, 4, 5, 9}));
    EXPECT_EQ(a.getPointer(4), nullptr);
    EXPECT_EQ(a.addPointer(new Item(10)), 4);

    Array appendMode;
    fill(appendMode, {1, 2, 3});
    delete appendMode.getPointer(1);
    // Makes a gap without leaving append mode, so compacting is also checked on a counted range.
    appendMode.setPointer(nullptr, 1, false, 1);
    EXPECT_EQ(appendMode.compactArray(1), 2u);
    EXPECT_EQ(values(appendMode), (std::vector<int>{1, 3}));
}

TEST(PointerArrayManagerT, SortArraySortsTheUsedRange)
{
    Array a;
    fill(a, {5, 1, 4, 2, 3});
    // The sort passes pointers to the slots, one level more than byValue expects.
    a.sortArray([](Item* const* x, Item* const* y) { return byValue(*x, *y); });
    EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(PointerArrayManagerT, ShrinkAndMinimizeMemory)
{
    Array a;
    fill(a, {1, 2, 3, 4, 5});
    EXPECT_TRUE(a.shrinkArrayLength());
    EXPECT_EQ(a.getSlotCount(), 5u);
    // Nothing is left to cut off, which the call reports as false.
    EXPECT_FALSE(a.shrinkArrayLength());
    a.truncate(0);
    a.minimizeMemory();
    EXPECT_EQ(a.getSlotCount(), 0u);
    // After all memory has been released the array can still be filled.
    EXPECT_EQ(a.addPointer(new Item(1)), 0);

    Array fixed;
    fixed.replacePointer(new Item(1), 0, true);
    // Shrinking refuses a fixed-size array. Its 16 slots come from (0 + 1 + 10) * 1.5, rounded
    // down.
    EXPECT_FALSE(fixed.shrinkArrayLength());
    EXPECT_EQ(fixed.getSlotCount(), 16u);
}

TEST_F(PointerArrayManagerTFailure, FailedGrowthLeavesArrayEmpty)
{
    struct Case {
        int before;
        std::u16string text;
    } cases[] = {
        {0, u"20120817124: EOutOfMemoryError: PointerArrayManagerT<T>::updateArrayLength(): failed to allocate "
            u"memory, expandto: 30"},
        {30, u"20120817124: EOutOfMemoryError: PointerArrayManagerT<T>::updateArrayLength(): failed to allocate "
             u"memory, expandto: 75"},
    };
    for (const Case& c : cases) {
        Array a;
        // The same stack item is stored up to 30 times, so the array must not delete it.
        a.setOwnsElements(false);
        Item item(1);
        for (int i = 0; i < c.before; ++i) a.addPointer(&item);
        // Armed only after the array has been filled, otherwise the filling itself would fail.
        // With 0 the very next allocation fails.
        jkalloc::failAfter(AllocSite::PointerArray, 0);
        try {
            a.addPointer(&item);
            ADD_FAILURE() << "no exception";
        } catch (const EOutOfMemoryError&) {
            ADD_FAILURE() << "the handler chains it into an Exception";
        } catch (const Exception& e) {
            // The memory error arrives as a plain Exception whose text holds the place number, the
            // original class name and the size asked for: 30 from empty, 75 from a full 30.
            EXPECT_EQ(std::u16string(e.className()), u"Exception");
            EXPECT_EQ(e.message(), c.text);
        }
        // The 30 elements of the second case are gone too, not only the one that was to be added.
        EXPECT_EQ(a.getCount(), 0u);
        EXPECT_EQ(a.getSlotCount(), 0u);
        EXPECT_EQ(a.addPointer(&item), 0) << "usable again";
    }
}

TEST_F(PointerArrayManagerTFailure, FailedShrinkLeavesArrayEmpty)
{
    Array a;
    a.setOwnsElements(false);
    Item item(1);
    a.addPointer(&item);
    jkalloc::failAfter(AllocSite::PointerArray, 0);
    try {
        a.shrinkArrayLength();
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfMemoryError& e) {
        // Unlike a failed growth, a failed shrink lets the memory error through under its own
        // class and without a place number.
        EXPECT_EQ(e.message(), u"PointerArrayManagerT<T>::shrinkArrayLength()");
    }
    EXPECT_EQ(a.getCount(), 0u);
    EXPECT_EQ(a.getSlotCount(), 0u);
}

TEST(PointerArrayManagerT, ElementExceptionsCarryThePlace)
{
    struct Throwing {
        // Destructors are noexcept by default, and an exception leaving one would end the program.
        // noexcept(false) lets it reach the array's handler.
        ~Throwing() noexcept(false) { throw Exception(u"boom"); }
    };
    // truncate carries two place numbers because its deletion passes through deleteAt, which adds
    // its own first.
    struct Case {
        const char* operation;
        std::u16string text;
    } cases[] = {
        {"clearArray", u"20120817121: Exception: boom"},
        {"deleteAt", u"20120817127: Exception: boom"},
        {"replacePointer", u"20120817129: Exception: boom"},
        {"truncate", u"20120817122: Exception: 20120817127: Exception: boom"},
    };
    for (const Case& c : cases) {
        PointerArrayManagerT<Throwing> a;
        a.addPointer(new Throwing);
        const std::string op = c.operation;
        try {
            if (op == "clearArray") a.clearArray();
            if (op == "deleteAt") a.deleteAt(0);
            if (op == "replacePointer") a.replacePointer(nullptr, 0);
            if (op == "truncate") a.truncate(0);
            ADD_FAILURE() << op << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.text) << op;
        }
        // The element must be out of its slot in spite of the exception. Otherwise the array's
        // destructor at the end of this pass would delete it a second time.
        EXPECT_EQ(a.countUsed(), 0u) << op << ": the element left the array";
    }
}

TEST(PointerArrayManagerT, ExTStartsWithOwnerWordsZeroAndOne)
{
    PointerArrayManagerExT<Item> a;
    EXPECT_EQ(a.ownerWord0, 0);
    EXPECT_EQ(a.ownerWord1, 1);
    // There is no header until someone sets one; the array then holds it through a unique_ptr.
    EXPECT_EQ(a.header, nullptr);
    a.header = std::make_unique<IntStoreW>(3, 0);
    a.addPointer(new Item(1));
    EXPECT_EQ(a.getCount(), 1u);
}

TEST(JkStackClassT, ReusesObjectsGivenBack)
{
    JkStackClassT<std::string> pool;
    std::string* first = pool.take();
    first->assign("kept");
    std::string* second = pool.take();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.inUse, 2);
    EXPECT_EQ(pool.made, 2);
    // giveBack names no object: it frees the one taken last, so users have to give back in the
    // reverse order of taking.
    pool.giveBack();
    EXPECT_EQ(pool.take(), second) << "the object given back is handed out again";
    pool.giveBack();
    pool.giveBack();
    // Both were given back, so the pool starts again with its first object and makes no new one.
    EXPECT_EQ(pool.take(), first);
    EXPECT_EQ(*first, "kept") << "objects are not cleared on reuse";
    EXPECT_EQ(pool.made, 2);
    EXPECT_EQ(pool.objects.getCount(), 2u);
    pool.giveBack();
    // Only one object is out at this point, so this call is one too many and must leave inUse at
    // 0.
    pool.giveBack();
    EXPECT_EQ(pool.inUse, 0) << "never below 0";
}
