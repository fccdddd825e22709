// The program-wide list of encodings.
#include "app/encodinglist.h"

#include "foundation/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Code pages are unique and their groups never go down along the list. Starting the group at -1
// lets the first entry be 0 or more.
TEST(EncodingList, ListsOnlyCodePagesThatConvertBothWaysInGroupOrder)
{
    FillEncodingList();
    const auto& list = EncodingList();
    ASSERT_GT(list.size(), 20u);
    std::set<int> seen;
    int group = -1;
    for (const EncodingDescription& entry : list) {
        EXPECT_TRUE(seen.insert(entry.codePage).second) << entry.codePage;
        EXPECT_GE(entry.group, group);
        group = entry.group;
        EXPECT_FALSE(entry.displayName.empty());
        EXPECT_EQ(entry.unicode, IsUnicodeCodePage(entry.codePage));
        std::string bytes;
        // Entry 0 stands for the current ANSI setting, so it is replaced by the real code page
        // before converting.
        const int codePage = entry.codePage == 0 ? CodePage::ansi() : entry.codePage;
        EXPECT_EQ(CodePage::fromUtf16Exact(codePage, u"abc", 3, bytes), 1) << entry.codePage;
    }
    for (int codePage : {65001, 1200, 1201, 1252, 28591, 1251})
        EXPECT_NE(FindEncoding(codePage), nullptr) << codePage;
    EXPECT_EQ(FindEncoding(12345), nullptr);
    EXPECT_TRUE(FindEncoding(65001)->unicode);
    EXPECT_FALSE(FindEncoding(1252)->unicode);
}

// The name of entry 0 is made when the list is filled, so each change of the setting needs another
// fill.
TEST(EncodingList, CodePageZeroIsNamedAfterTheAnsiSetting)
{
    const int before = CodePage::ansi();
    CodePage::setAnsi(1251);
    FillEncodingList();
    ASSERT_NE(FindEncoding(0), nullptr);
    EXPECT_EQ(FindEncoding(0)->displayName, u"ANSI (code page 1251)");
    // The setting and the list are shared by the whole process and are put back for the tests that
    // follow.
    CodePage::setAnsi(before);
    FillEncodingList();
}
