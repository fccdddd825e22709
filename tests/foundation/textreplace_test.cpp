/*
 * Checks replacing text in a string, along with the escape-letter table and byte swapping.
 * Replacement rows compare both the returned count or status and the final text, since a wrong
 * search can still give one of them right. The last test makes allocations fail on purpose and
 * checks that a string is either fully replaced or left as it was.
 */
#include "foundation/jkalloc.h"
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

TEST(TextReplace, ReplaceString)
{
    struct Case {
        const char16_t *text, *find, *replacement;
        int caseSensitive, firstOnly, count;
        const char16_t* want;
    };
    // Matches don't overlap, so aa occurs twice in aaaa. A null replacement deletes the match,
    // while a null or empty search text finds nothing. Ignoring case covers a and A but not É and
    // é.
    const Case cases[] = {
        {u"aXa", u"a", u"aa", 1, 0, 2, u"aaXaa"},   // the inserted text is not searched again
        {u"aAa", u"a", u"b", 0, 0, 3, u"bbb"},
        {u"aAa", u"a", u"b", 1, 0, 2, u"bAb"},
        {u"aaa", u"a", u"b", 1, 1, 1, u"baa"},
        {u"aaaa", u"aa", u"b", 1, 0, 2, u"bb"},
        {u"\u00C9\u00E9", u"\u00E9", u"e", 0, 0, 1, u"\u00C9e"},
        {u"abc", u"b", nullptr, 1, 0, 1, u"ac"},
        {u"", u"a", u"b", 1, 0, 0, u""},
        {u"abc", u"", u"x", 1, 0, 0, u"abc"},
        {u"abc", nullptr, u"x", 1, 0, 0, u"abc"},
        {u"abc", u"x", u"y", 1, 0, 0, u"abc"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        EXPECT_EQ(s.replaceString(k.find, k.replacement, k.caseSensitive, k.firstOnly), k.count);
        EXPECT_EQ(str(s), k.want);
    }
}

TEST(TextReplace, FromAndLast)
{
    StrStoreW s(u"aaaa");
    // The search starts at index 2, so the first two letters stay. A start at 4, the length, is
    // allowed and finds nothing.
    EXPECT_EQ(s.replaceStringFrom(StrStoreW(u"a"), StrStoreW(u"b"), 1, 2, 0), 2);
    EXPECT_EQ(str(s), u"aabb");
    EXPECT_EQ(s.replaceStringFrom(StrStoreW(u"a"), StrStoreW(u"b"), 1, 4, 0), 0);
    EXPECT_EQ(s.replaceStringFrom(s, StrStoreW(u"x"), 1, 0, 0), 1);   // the find text may be the string itself
    EXPECT_EQ(str(s), u"x");

    struct Case {
        const char16_t *text, *find, *replacement;
        int result;
        const char16_t* want;
    };
    // Only the last match changes, so <br> keeps its bracket. A search text that isn't there gives
    // 0, but a null or empty one gives -1.
    const Case cases[] = {
        {u"<br><hr>", u">", u" />", 1, u"<br><hr />"},
        {u"abcAB", u"ab", nullptr, 1, u"abc"},
        {u"abc", u"x", u"y", 0, u"abc"},
        {u"", u"a", u"y", 0, u""},
        {u"abc", u"", u"y", -1, u"abc"},
        {u"abc", nullptr, u"y", -1, u"abc"},
    };
    for (const Case& k : cases) {
        StrStoreW t(k.text);
        EXPECT_EQ(t.replaceLastNoCase(k.find, k.replacement), k.result);
        EXPECT_EQ(str(t), k.want);
    }
}

TEST(TextOps, EscapeLettersAndByteOrder)
{
    struct Case {
        char16_t letter, value, quoteValue;
    };
    // The letters give their control codes, such as 10 for n, and 0 means that the letter is no
    // escape. The quote variant accepts only the apostrophe and the backslash.
    const Case cases[] = {
        {u'"', u'"', 0}, {u'\'', u'\'', u'\''}, {u'\\', u'\\', u'\\'}, {u'a', 7, 0}, {u'b', 8, 0},
        {u'f', 12, 0},   {u'n', 10, 0},         {u'r', 13, 0},         {u't', 9, 0}, {u'x', 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(StrStoreW::escapeCharValue(k.letter), k.value) << char(k.letter);
        EXPECT_EQ(StrStoreW::escapeCharValueQuote(k.letter), k.quoteValue) << char(k.letter);
    }
    char16_t units[] = {0x0041, 0x1234, 0x00FF};
    // The result points just behind the last swapped unit. The third unit isn't included in the
    // count of 2 and must keep its value.
    EXPECT_EQ(StrStoreW::swapByteOrder(units, 2), units + 2);
    EXPECT_EQ(units[0], 0x4100);
    EXPECT_EQ(units[1], 0x3412);
    EXPECT_EQ(units[2], 0x00FF);
}

// A failed allocation while the result is built leaves the previous text.
TEST(TextReplace, FailedAllocationKeepsText)
{
    // Two rounds place the failure at different allocations, so more than one stage of the
    // replacement is covered.
    for (int skip : {0, 1}) {
        StrStoreW s(u"aXa");
        // Set after s is built, so that the failure hits the replacement and not the constructor.
        jkalloc::failAfter(AllocSite::StrStoreW, skip);
        EXPECT_THROW(s.replaceString(u"a", u"aaaa", 1, 0), EOutOfMemoryError) << skip;
        // -1 switches the failure off again; otherwise it could reach the string built in the next
        // round.
        jkalloc::failAfter(AllocSite::StrStoreW, -1);
        EXPECT_EQ(str(s), u"aXa");
    }
}
