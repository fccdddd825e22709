/*
 * Runs the whitespace operations of StrStoreW over tables of texts. Each row builds a new
 * StrStoreW, applies the operation that its enum value or flags select and compares the outcome,
 * so rows don't depend on each other. The trim table sets two families side by side: the
 * whitespace trims also take vertical tab and U+3000, which the blank trims leave in place.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

TEST(TextTrim, WhitespaceAgainstBlanks)
{
    enum Op { Whitespace, Spaces, RightWhitespace, RightSpaces };
    struct Case {
        Op op;
        // Reaches only the two-sided trims. 0 trims both ends and 1 just the left, so " ab " with
        // 1 becomes "ab ".
        int mode;
        const char16_t* text;
        const char16_t* want;
    };
    const Case cases[] = {
        {Whitespace, 0, u" \tab\v ", u"ab"},     {Spaces, 0, u" \tab\v", u"ab\v"},   // VT is not blank
        {Whitespace, 1, u" ab ", u"ab "},        {Spaces, 1, u"\r\nab ", u"ab "},
        {Whitespace, 0, u"\u00A0ab", u"\u00A0ab"}, {Whitespace, 0, u"\u3000ab\u3000", u"ab"},
        {Spaces, 0, u"\u3000ab", u"\u3000ab"},   {Spaces, 0, u" \t ", u""},
        {RightWhitespace, 0, u" ab \v", u" ab"}, {RightSpaces, 0, u" ab \v", u" ab \v"},
        {RightSpaces, 0, u"ab \r\n", u"ab"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        switch (k.op) {
        case Whitespace: s.trimWhitespace(k.mode); break;
        case Spaces: s.trimSpaces(k.mode); break;
        case RightWhitespace: s.trimRightWhitespace(); break;
        case RightSpaces: s.trimRightSpaces(); break;
        }
        EXPECT_EQ(str(s), k.want);
        // length is a field of its own, so it is compared as well as the text.
        EXPECT_EQ(s.length, std::u16string_view(k.want).size());
    }
}

TEST(TextTrim, CollapseWhitespace)
{
    struct Case {
        const char16_t* text;
        unsigned flags;
        const char16_t* want;
    };
    // With flags 0 each run becomes one space, also at the ends. 2 removes the runs altogether. 1
    // leaves quoted text as it is, and a quote that is never closed protects everything after it:
    // "c  d keeps both its spaces.
    const Case cases[] = {
        {u"  a \t b\r\n", 0, u" a b "},
        {u"a  b\u3000c", 2, u"abc"},
        {u"x  'a  b'  \"c  d", 1, u"x 'a  b' \"c  d"},
        {u"a 'b  c", 0, u"a 'b c"},
        {u"n='a  b'c", 1, u"n='a  b'c"},
        {u"", 0, u""},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        s.collapseWhitespace(k.flags);
        EXPECT_EQ(str(s), k.want);
    }
}

TEST(WhitespaceTests, TestsAndKinds)
{
    enum Op { NonWhitespace, AllWhitespace, Flags, Kind };
    struct Case {
        Op op;
        const char16_t* text;
        // Flag bits for Flags and a kind number for Kind; the other two operations ignore it.
        int arg;
        int want;
    };
    // The empty text answers 0 to both NonWhitespace and AllWhitespace, so neither is the negation
    // of the other. Kind 9 stands for an unknown kind and answers 0.
    const Case cases[] = {
        {NonWhitespace, u" \v", 0, 0}, {NonWhitespace, u" a", 0, 1}, {NonWhitespace, u"", 0, 0},
        {AllWhitespace, u"", 0, 0},    {AllWhitespace, u" \v", 0, 1}, {AllWhitespace, u"\u00A0", 0, 0},
        {Flags, u" a", 1, 1},          {Flags, u"a\v", 2, 0},        {Flags, u"a\v", 8, 1},
        {Flags, u"a\tb", 4, 0},        {Flags, u"a b", 4, 1},        {Flags, u"a\tb", 3, 0},
        {Kind, u"\ta", 1, 1},          {Kind, u"a\t", 2, 1},         {Kind, u"a\tb", 3, 0},
        {Kind, u"a\tb", 4, 1},         {Kind, u"a\vb", 4, 0},        {Kind, u"  one", 5, 0},
        {Kind, u" one two", 5, 1},     {Kind, u"one  ", 5, 0},       {Kind, u"a b", 9, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        StrStoreW s(k.text);
        int got = k.op == NonWhitespace ? int(s.hasNonWhitespace())
                  : k.op == AllWhitespace ? s.isAllWhitespace()
                  : k.op == Flags         ? s.hasWhitespace(k.arg)
                                          : s.hasWhitespaceOfKind(k.arg);
        EXPECT_EQ(got, k.want) << "case " << i;
    }
}
