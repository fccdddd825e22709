/*
 * Checks the table that links charset names to code pages and the two ways names are used: looking
 * up a code page, and pulling the name out of a content type. The lookup answers -1 for a name it
 * does not know.
 */
#include "foundation/charsetnames.h"
#include "foundation/codepage.h"
#include "foundation/strstorew.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

TEST(CharsetNames, TableRows)
{
    ASSERT_EQ(std::size(charsetCodePageTable), 29u);
    EXPECT_EQ(std::u16string(charsetCodePageTable[0].name), u"utf-8");
    EXPECT_EQ(std::u16string(charsetCodePageTable[27].name), u"windows-1258");
    // The last row closes the table with a null name and -1, so the loop below stops after the 28
    // named rows.
    EXPECT_EQ(charsetCodePageTable[28].name, nullptr);
    EXPECT_EQ(charsetCodePageTable[28].codePage, -1);
    for (int i = 0; i < 28; ++i)
        EXPECT_TRUE(CodePage::isAvailable(charsetCodePageTable[i].codePage)) << charsetCodePageTable[i].codePage;
}

// Which code pages take one byte a character (their texts may be decoded in
// pieces cut anywhere).
TEST(CharsetNames, SingleByteCodePages)
{
    for (int codePage : {1252, 1250, 28591, 28605, 20127}) EXPECT_TRUE(CodePage::isSingleByte(codePage)) << codePage;
    // Unknown numbers such as -1 and 12345 must answer false, just like the multi-byte pages.
    for (int codePage : {65001, 1200, 1201, 932, 936, 950, -1, 12345})
        EXPECT_FALSE(CodePage::isSingleByte(codePage)) << codePage;
}

TEST(CharsetNames, CodePageOfName)
{
    struct Case {
        const char16_t* name;
        int codePage;
    } cases[] = {
        {u"UTF-8", 65001},       {u"utf-16", 1201},    {u"UTF-16LE", 1200},  {u"Shift_JIS", 932},
        {u"shift-jis", 932},     {u"ISO-8859-15", 28605}, {u"windows-1254", -1}, {u"Shift", -1},
        {u"", -1},               {nullptr, -1},
    };
    // Case is ignored, but a mere prefix such as "Shift" does not match.
    for (const Case& c : cases) EXPECT_EQ(StrStoreW::charsetToCodePage(c.name), c.codePage);
}

TEST(CharsetNames, CharsetFromContentType)
{
    struct Case {
        const char16_t* contentType;
        const char16_t* name;
    } cases[] = {
        {u"text/html; Charset=ISO-8859-1", u"ISO-8859-1"},
        {u"text/html; charset=Shift_JIS; x=y", u"Shift_JIS"},
        {u"text/html;charset=utf-8\r\n", u"utf-8"},
        {u"text/html", u""},
        {nullptr, u""},
    };
    for (const Case& c : cases) {
        // The old text must go even when no charset is found: "text/html" leaves the store empty.
        StrStoreW s(u"old");
        EXPECT_EQ(std::u16string(s.setCharsetFromText(c.contentType)), c.name);
        EXPECT_EQ(std::u16string(s.view()), c.name);
    }
}
