/*
 * Checks a hash function against fixed results and a table that maps UTF-16 names to value
 * objects. Adding and finding both return a pointer to the entry, so the tests compare pointers to
 * see whether two calls reached the same one. Two tests also look straight into the table's lists
 * to check where a name is filed and in what order.
 */
#include "foundation/lookup3.h"
#include "foundation/symbolvaluestorew.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SymbolValueStoreW, HashVectors)
{
    EXPECT_EQ(hashlittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(hashlittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
    const char* text = "Four score and seven years ago";
    EXPECT_EQ(hashlittle(text, std::strlen(text), 0), 0x17770551u);
    EXPECT_EQ(hashlittle(text, std::strlen(text), 1), 0xcd628161u);
}

TEST(SymbolValueStoreW, LettersShareListsAndOthersGoToZ)
{
    SymbolValueStoreW table;
    auto* upper = table.findOrAddSymbol(u"Abc");
    auto* lower = table.findOrAddSymbol(u"abc");
    EXPECT_NE(upper, lower);
    // List 0 serves both A and a. Abc lies first because 'A' (65) is below 'a' (97).
    EXPECT_EQ(table.lists[0].getCount(), 2u);
    EXPECT_EQ(table.lists[0].getPointer(0), upper);   // character-code order
    table.findOrAddSymbol(u"_x");
    table.findOrAddSymbol(u"9lives");
    table.findOrAddSymbol(u"zed");
    // List 25 takes names in z and also names that don't begin with a letter, here _x and 9lives.
    EXPECT_EQ(table.lists[25].getCount(), 3u);
    EXPECT_EQ(table.findSymbol(u"abc"), lower);
    // The length cuts the text: only the first three units of abcd count, so this finds abc.
    EXPECT_EQ(table.findSymbol(u"abcd", 3), lower);
    EXPECT_EQ(table.findSymbol(u"ABC"), nullptr);
    EXPECT_EQ(table.findSymbol(nullptr), nullptr);
}

TEST(SymbolValueStoreW, NamesSharingACacheSlotAreBothFound)
{
    SymbolValueStoreW table;
    // Find two names whose hashes share a slot.
    std::u16string first = u"v0", second;
    unsigned slot = SymbolValueStoreW::slotOf(first.c_str(), 2);
    // Each i gives a different name: 1 gives v1, 10 gives v0x and 12 gives v2x. Starting at 1
    // keeps v0 itself out, so a match is a true collision.
    for (int i = 1; second.empty(); ++i) {
        std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                              std::u16string(static_cast<std::size_t>(i / 10), u'x');
        if (SymbolValueStoreW::slotOf(name.c_str(), static_cast<unsigned>(name.size())) == slot) second = name;
    }
    auto* a = table.findOrAddSymbol(first.c_str());
    auto* b = table.findOrAddSymbol(second.c_str());
    EXPECT_EQ(table.findSymbol(first.c_str()), a);
    EXPECT_EQ(table.findSymbol(second.c_str()), b);
    // Asking for the first name again, right after the second used the shared slot, shows that a
    // slot match alone must not decide the result.
    EXPECT_EQ(table.findSymbol(first.c_str()), a);
}

TEST(SymbolValueStoreW, RemoveAndErrors)
{
    SymbolValueStoreW table;
    table.findOrAddSymbol(u"gone")->setInt(1);
    EXPECT_TRUE(table.removeSymbol(u"gone"));
    EXPECT_EQ(table.findSymbol(u"gone"), nullptr);
    // Removing a name that was never added also returns true.
    EXPECT_TRUE(table.removeSymbol(u"never"));
    try {
        // Adding a null name throws, whereas findSymbol only returns null for one.
        table.findOrAddSymbol(nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"*** An exception occurred (2011041209). Exception: 2012051808. ***");
    }
    auto* kept = table.findOrAddSymbolStore(StrStoreW(u"kept"));
    EXPECT_EQ(table.findSymbolStore(StrStoreW(u"kept")), kept);
}

TEST(SymbolValueStoreW, ManyNamesStaySorted)
{
    SymbolValueStoreW table;
    // The name parts repeat after 910 steps, the least common multiple of 26, 7 and 10. So 999 to
    // 910 share their names with 89 to 0, and the later calls meet existing entries.
    for (int i = 999; i >= 0; --i) {
        std::u16string name = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + std::u16string(static_cast<std::size_t>(i % 7), u'q') +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        table.findOrAddSymbol(name.c_str())->setInt(i);
    }
    const auto& list = table.lists[13];
    // A strict "less than" between neighbours proves the order and also rules out duplicates.
    for (unsigned i = 1; i < list.getCount(); ++i)
        EXPECT_LT(SymbolValueStoreW::compareByName(list.getPointer(i - 1), list.getPointer(i)), 0);
}
