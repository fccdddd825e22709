#include "engine/text.h"
#include "engine/textlines.h"
#include "engine/textposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The page's UTF-8 copy, which the HTML parsers read: plain ASCII is copied
// four units at a time, so each case puts the other characters at every
// place within such a group and at the end of a line.
TEST(JoinedUtf8, EncodesEveryKindOfCharacterWhereverItStands)
{
    struct Case {
        std::u16string line;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"abcdefgh", "abcdefgh"},
        {u"\u00e9abcdefg", "\xc3\xa9" "abcdefg"},
        {u"abc\u00e9defg", "abc\xc3\xa9" "defg"},
        {u"abcdefg\u00e9", "abcdefg\xc3\xa9"},
        {u"abcde\u20acfghij", "abcde\xe2\x82\xac" "fghij"},
        {std::u16string(u"ab\0cdefg", 8), "ab\xef\xbf\xbd" "cdefg"},
        {u"abcdef\U0001F600gh", "abcdef\xf0\x9f\x98\x80gh"},
        {u"abc\U0001F600", "abc\xf0\x9f\x98\x80"},
        {u"abcd\xd800" "efgh", "abcd\xef\xbf\xbd" "efgh"},
        {u"abcdefg\xdc00", "abcdefg\xef\xbf\xbd"},
        {u"\x7f\x80\u07ff\u0800abcd", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80" "abcd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinedUtf8({c.line}), c.utf8 + "\n") << c.utf8;
        EXPECT_EQ(joinedUtf8({c.line, u"xyz", c.line}), c.utf8 + "\nxyz\n" + c.utf8 + "\n") << c.utf8;
    }
    EXPECT_EQ(joinedUtf8({}), "");

    // The copy starts at one byte a unit and grows: pages all of characters
    // that take more, after ASCII and before it.
    std::u16string euros(3000, u'\u20ac'), faces;
    std::string euros8, faces8;
    for (int i = 0; i < 3000; ++i) euros8 += "\xe2\x82\xac";
    for (int i = 0; i < 2000; ++i) {
        faces += u"\U0001F600";
        faces8 += "\xf0\x9f\x98\x80";
    }
    EXPECT_EQ(joinedUtf8({u"abc", euros, faces, u"d"}), "abc\n" + euros8 + "\n" + faces8 + "\nd\n");
    EXPECT_EQ(joinedUtf8({euros, u"", euros}), euros8 + "\n\n" + euros8 + "\n");
}

// The scan's search for "<": four units at a time, the rest one by one.
TEST(FindUnit, FindsTheFirstUnitAtOrAfterTheStart)
{
    struct Case {
        std::u16string_view text;
        std::size_t from;
        std::size_t found;
    };
    constexpr std::size_t none = std::u16string_view::npos;
    const Case cases[] = {
        {u"", 0, none},          {u"<", 0, 0},           {u"abc", 0, none},       {u"abcdefghi<", 0, 9},
        {u"abcd<fgh<", 0, 4},    {u"abcd<fgh<", 5, 8},   {u"abcd<fgh<", 9, none}, {u"abcd<fgh<", 20, none},
        {u"㰀<", 0, 1}, {u"<bcdefgh", 1, none}, {u"a<ļdefg", 2, none},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineText::findUnit(c.text, u'<', c.from), c.found) << c.from;
}

TEST(FindLineEnd, StopsAtLineFeedsAndCarriageReturnsOnly)
{
    struct Case {
        std::u16string_view text;
        std::size_t from;
        std::size_t found;
    };
    const Case cases[] = {
        {u"", 0, 0},           {u"abcdefgh", 0, 8},    {u"abcdefgh\n", 0, 8},   {u"ab\rcdefg", 0, 2},
        {u"ab\rcd\nefg", 3, 5}, {u"a\tb\fc\x0b\x0d", 0, 6}, {u"\u0a0d\u0d0aab\n", 0, 4}, {u"abc", 7, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineText::findLineEnd(c.text, c.from), c.found) << c.from;
}

// A fetched page's text taken over as lines: each "\n" ends a line (a "\r"
// stays in it), and so does the text's end.
TEST(TextLinesOfText, EveryLineFeedAndTheEndEndALine)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"", {u""}},
        {u"a", {u"a"}},
        {u"a\n", {u"a", u""}},
        {u"a\r\nb", {u"a\r", u"b"}},
        {u"\n\nxy\n z", {u"", u"", u"xy", u" z"}},
    };
    for (const Case& c : cases) {
        const TextLines lines = TextLines::ofText(c.text);
        EXPECT_EQ(lines.toVector(), c.lines);
        EXPECT_EQ(lines.text().size(), c.text.size() + 1);
    }
}
