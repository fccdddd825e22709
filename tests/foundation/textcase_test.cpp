/*
 * Checks case changes and character filters on strings with accents, other scripts and surrogate
 * pairs. The two table tests build a fresh string per row, run the operation its Op value selects,
 * and compare the return value, the text and the length. Capitalizing is checked on a caller's own
 * buffer, which it changes in place.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

TEST(TextCase, WholeTextChangesCountAndKeepLength)
{
    enum Op { Upper, Lower, Swap };
    struct Case {
        Op op;
        const char16_t* text;
        // Number of characters that changed, not the number looked at: in the first row a, b, c
        // and é change, while the space and the 1 don't.
        int count;
        const char16_t* want;
    };
    const Case cases[] = {
        {Upper, u"abc\u00E9 1", 4, u"ABC\u00C9 1"},
        {Lower, u"ABc\u00C9\u0391", 4, u"abc\u00E9\u03B1"},
        {Swap, u"aB\u00E9-1", 3, u"Ab\u00C9-1"},
        // A surrogate pair maps as one code point and keeps its two units.
        {Lower, u"\U00010400x", 1, u"\U00010428x"},
        {Upper, u"\U00010428", 1, u"\U00010400"},
        {Upper, u"\xD801x", 1, u"\xD801X"},   // a lone surrogate stays
        {Upper, u"", 0, u""},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        int n = k.op == Upper ? s.toUpperCase() : k.op == Lower ? s.toLowerCase() : s.swapCase();
        EXPECT_EQ(n, k.count) << static_cast<int>(k.op);
        EXPECT_EQ(str(s), k.want);
        // The length counts UTF-16 units, so a surrogate pair adds two to it although it adds one
        // to the count.
        EXPECT_EQ(s.length, std::u16string_view(k.want).size());
    }
}

TEST(TextCase, CapitalizeWords)
{
    std::u16string text = u"hELLO wORLD\t1abc \u00E9COLE x-Y";
    // Only a space or tab starts a new word here. So 1abc keeps its small a, because the word's
    // first character is the digit, and x-Y becomes X-y, because the hyphen starts nothing.
    StrStoreW::capitalizeWords(text.data());
    EXPECT_EQ(text, u"Hello World\t1abc \u00C9cole X-y");
    StrStoreW::capitalizeWords(nullptr);
}

TEST(TextCase, CharacterFilters)
{
    enum Op { Printable, Letters, LettersDigits };
    struct Case {
        Op op;
        const char16_t* text;
        const char16_t* want;
    };
    // Letters and digits reach beyond ASCII: the Arabic digit U+0663 passes as a digit, and the
    // letter filter also lets the sign U+00D7 through. A surrogate pair is kept whole.
    const Case cases[] = {
        {Printable, u"a\u00E9\t\u0151\x01 ~", u"a\u0151 ~"},   // é goes, ő stays
        {Letters, u"a1-\u00E9 \u0151\u0391!\u00D7", u"a\u00E9\u0151\u0391\u00D7"},
        {LettersDigits, u"a1-\u00E9\u0663", u"a1\u00E9\u0663"},
        {Letters, u"\U00010400.", u"\U00010400"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        bool r = k.op == Printable ? s.removeNonPrintable() : k.op == Letters ? s.keepLetters() : s.keepLettersAndDigits();
        EXPECT_TRUE(r);
        EXPECT_EQ(str(s), k.want);
        EXPECT_EQ(s.length, std::u16string_view(k.want).size());
    }
}
