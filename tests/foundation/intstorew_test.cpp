/*
 * Pins down the contents, capacities and exceptions of a growable array of int. Capacity is
 * checked along with the entries, because growth reserves three spare places and an exact copy
 * reserves none. The failure tests require that a store which can't grow keeps its old entries.
 */
#include "foundation/intstorew.h"

#include "foundation/exception.h"

#include "allocfailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The two pointers select the range constructor of the vector. An empty store has a null data()
// and a count of 0, which still makes a valid empty range.
std::vector<int> entries(const IntStoreW& s)
{
    return {s.data(), s.data() + s.getCount()};
}

using IntStoreWFailure = AllocFailureTest<AllocSite::IntStoreW>;

} // namespace

TEST(IntStoreW, ConstructAndSetLength)
{
    struct Case {
        int n;
        int value;
        unsigned setTo;
        int fill;
        std::vector<int> expected;
        // A new buffer is the length plus three: 2 entries get 5 places, so growing to 4 fits,
        // while growing to 6 needs a new buffer of 9. A length of zero or less allocates nothing.
        unsigned capacity;
    } cases[] = {
        {0, 0, 0, 9, {}, 0},
        {-2, 4, 0, 9, {}, 0},
        {2, 4, 4, 9, {4, 4, 9, 9}, 5},
        {2, 4, 6, 9, {4, 4, 9, 9, 9, 9}, 9},
        {5, 1, 2, 7, {1, 1, 1, 1, 1}, 8},   // never shrinks
        {3, 0, 3, 9, {0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        IntStoreW s(c.n, c.value);
        EXPECT_EQ(s.setLength(c.setTo, c.fill), c.expected.size());
        EXPECT_EQ(entries(s), c.expected) << c.n << " " << c.setTo;
        EXPECT_EQ(s.getCapacity(), c.capacity) << c.n << " " << c.setTo;
    }
}

TEST(IntStoreW, LengthBeyondTheLargestCountRaisesAndKeepsTheStore)
{
    IntStoreW s(2, 4);
    // These are the lengths that overflow 32 bits once the three spare places are added:
    // UINT32_MAX - 2 plus 3 is exactly 2^32, which would wrap to 0.
    for (unsigned n : {UINT32_MAX, UINT32_MAX - 1, UINT32_MAX - 2}) {
        try {
            s.setLength(n, 0);
            ADD_FAILURE() << "no exception for " << n;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), u"IntStoreW::jkrealloc_exact_aux(): can't allocate memory");
        }
        EXPECT_EQ(entries(s), (std::vector<int>{4, 4}));
    }
}

TEST(IntStoreW, AppendGrowsBySlackThree)
{
    IntStoreW s;
    std::vector<unsigned> capacities;
    for (int i = 0; i < 9; ++i) {
        s.append(i);
        capacities.push_back(s.getCapacity());
    }
    // Append allocates when the buffer is full, for the new count plus three: 1 gives 4, 5 gives
    // 8, 9 gives 12.
    EXPECT_EQ(capacities, (std::vector<unsigned>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
    EXPECT_EQ(s[8], 8);
    s[8] = 80;
    EXPECT_EQ(s[8], 80);
}

TEST(IntStoreW, BadIndexRaises)
{
    IntStoreW s(3, 1);
    // 3 is the first index past the end, and 0xFFFFFFFF is what -1 becomes as unsigned.
    for (unsigned index : {3u, 4u, 0xFFFFFFFFu}) {
        try {
            s[index] = 0;
            ADD_FAILURE() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), u"int &IntStoreW::operator[]: bad index");
        }
    }
    const IntStoreW empty;
    EXPECT_THROW(empty[0], Exception);
}

TEST(IntStoreW, CopyAssignCompare)
{
    IntStoreW source(2, 5);
    source.append(6);
    IntStoreW copy(source);
    EXPECT_EQ(copy.getCapacity(), 3u) << "an exact copy";
    EXPECT_TRUE(copy == source);
    copy[0] = 1;
    EXPECT_FALSE(copy == source);
    EXPECT_EQ(source[0], 5);

    IntStoreW target(1, 9);
    target = source;
    EXPECT_EQ(entries(target), (std::vector<int>{5, 5, 6}));
    // Assignment takes over the source's capacity, unlike the copy constructor, which cuts it to
    // the count.
    EXPECT_EQ(target.getCapacity(), source.getCapacity());
    target = target;
    EXPECT_TRUE(target == target);
    EXPECT_FALSE(IntStoreW(1, 5) == IntStoreW(2, 5));

    IntStoreW empty;
    IntStoreW emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getCapacity(), 0u);
    EXPECT_EQ(emptyCopy.data(), nullptr);
}

TEST(IntStoreW, AllEqual)
{
    // An empty store counts as not equal, although no entry differs.
    EXPECT_FALSE(IntStoreW().allEqual());
    EXPECT_TRUE(IntStoreW(1, 4).allEqual());
    IntStoreW s(3, 4);
    EXPECT_TRUE(s.allEqual());
    s.append(5);
    EXPECT_FALSE(s.allEqual());
}

TEST_F(IntStoreWFailure, FailedAllocations)
{
    IntStoreW s(2, 7);
    jkalloc::failAfter(AllocSite::IntStoreW, 0);
    try {
        // Length 10 exceeds the 5 places there are, so an allocation is bound to happen. Growth
        // reports its failure as a plain Exception, the copy constructor below as
        // EOutOfMemoryError.
        s.setLength(10, 0);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfMemoryError&) {
        ADD_FAILURE() << "a plain Exception is expected";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"IntStoreW::jkrealloc_exact_aux(): can't allocate memory");
    }
    EXPECT_EQ(entries(s), (std::vector<int>{7, 7})) << "unchanged";
    EXPECT_EQ(s.getCapacity(), 5u);

    jkalloc::failAfter(AllocSite::IntStoreW, 0);
    try {
        IntStoreW copy(s);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfMemoryError& e) {
        EXPECT_EQ(e.message(), u"IntStoreW::IntStoreW(const IntStoreW &)");
    }
}
