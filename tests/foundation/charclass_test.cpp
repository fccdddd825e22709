/*
 * Checks how CharClass sorts single code points and how the text comparisons treat case. The first
 * two tests run tables of code points through the predicates and compare each answer with its
 * column. The last two cover case folding, in-place case changes and list lookup. The tests share
 * no state.
 */
#include "foundation/charclass.h"
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

TEST(CharClasses, TableBelow0100AndIcuAbove)
{
    struct Case {
        char32_t c;
        bool whitespace, blank, digit, printable;
    };
    // U+0085 and U+00A0 count as neither whitespace nor blank here, although Unicode lists both as
    // white space. U+3000 is whitespace but not blank, so neither column can be derived from the
    // other.
    const Case cases[] = {
        {0x09, true, true, false, false},    {0x0B, true, false, false, false},  // VT is whitespace, not blank
        {0x0C, true, true, false, false},    {0x20, true, true, false, true},
        {0x85, false, false, false, false},  {0xA0, false, false, false, false},
        {u'7', false, false, true, true},    {u'~', false, false, false, true},
        {0x7F, false, false, false, false},  {0xE9, false, false, false, false},  // é: not printable below U+0100
        {0x151, false, false, false, true},  {0x3000, true, false, false, true},
        {0x2028, true, false, false, false}, {0x663, false, false, true, true},  // ARABIC-INDIC DIGIT THREE
        {0x20AC, false, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<unsigned>(k.c));
        EXPECT_EQ(CharClass::isWhitespace(k.c), k.whitespace);
        EXPECT_EQ(CharClass::isBlank(k.c), k.blank);
        EXPECT_EQ(CharClass::isDigit(k.c), k.digit);
        EXPECT_EQ(CharClass::isPrintable(k.c), k.printable);
    }
}

TEST(CharClasses, LettersAndCaseTests)
{
    struct Case {
        char32_t c;
        bool letter, upper, lower, asciiAlnum;
    };
    // 0x10400 needs two UTF-16 units, so the predicates must receive whole code points.
    const Case cases[] = {
        {u'A', true, true, false, true},     {u'z', true, false, true, true},   {u'5', false, false, false, true},
        {0xC9, true, true, false, false},    {0xE9, true, false, true, false},  {0x391, true, true, false, false},
        {0x10400, true, true, false, false}, {u'-', false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<unsigned>(k.c));
        EXPECT_EQ(CharClass::isLetter(k.c), k.letter);
        EXPECT_EQ(CharClass::isUpper(k.c), k.upper);
        EXPECT_EQ(CharClass::isLower(k.c), k.lower);
        EXPECT_EQ(CharClass::isAsciiAlnum(k.c), k.asciiAlnum);
    }
}

// No-case folds ASCII letters only, while the case changes map every script.
TEST(CharClasses, NoCaseFoldsAsciiOnlyButCaseChangesDoNot)
{
    EXPECT_EQ(StrStoreW(u"\u00C9").equalsNoCase(u"\u00E9"), 0);
    EXPECT_EQ(StrStoreW(u"Abc").equalsNoCase(u"aBC"), 1);
    StrStoreW s(u"\u00E9");
    EXPECT_EQ(s.toUpperCase(), 1);
    EXPECT_EQ(str(s), u"\u00C9");
    // Lower-case folding puts '_' before the letters.
    StrStoreW under(u"_"), upperA(u"A");
    // By raw value '_' (0x5F) would follow 'A' (0x41); folded to 'a' (0x61), the letter comes
    // after it.
    EXPECT_LT(StrStoreW::compareNoCase(&under, &upperA), 0);
    EXPECT_EQ(StrStoreW::compareNoCase(nullptr, nullptr), 0);
}

TEST(CharClasses, CharInList)
{
    EXPECT_TRUE(isCharInList(u"abc", u'b'));
    EXPECT_FALSE(isCharInList(u"abc", u'd'));
    // Zero ends the list but must not be found as a member of it.
    EXPECT_FALSE(isCharInList(u"abc", 0));
    EXPECT_FALSE(isCharInList(nullptr, u'a'));
}
