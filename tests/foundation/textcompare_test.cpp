/*
 * Checks comparisons, list membership, prefixes, suffixes and wildcard patterns, mostly with case
 * ignored. The first test makes its calls while the table is being built, so its loop only
 * compares finished results and prints the label of a row that differs. The wildcard rows hold the
 * inputs instead, and the loop makes the call.
 */
#include "foundation/strstorew.h"

#include <gtest/gtest.h>

namespace {
// The entry behind the terminator is there to show that a search stops in time: xml must not be
// found.
const char16_t* const kTypes[] = {u"html", u"htm", u"", u"xml"};   // ends at the empty entry
}

TEST(TextCompare, EqualityListsAndEndings)
{
    struct Case {
        const char* what;
        bool got;
        bool want;
    };
    // Results compared with 1 come out false for every other value. The last argument of endsWith
    // selects the case rule: 0 tells X from x, 1 doesn't. A null text, suffix or list gives false,
    // and so does a suffix longer than the text. Among the HTML characters, < and the double quote
    // count but the apostrophe doesn't.
    const Case cases[] = {
        {"equal strings", StrStoreW(u"Abc").equalsNoCase(StrStoreW(u"aBC")) == 1, true},
        {"lengths differ", StrStoreW(u"ab").equalsNoCase(StrStoreW(u"abc")) == 1, false},
        {"null text", StrStoreW(u"").equalsNoCase(static_cast<const char16_t*>(nullptr)) == 1, false},
        {"one of", StrStoreW(u"HTM").isOneOf(kTypes) == 1, true},
        {"behind the list end", StrStoreW(u"xml").isOneOf(kTypes) == 1, false},
        {"in list", StrStoreW::isInListNoCase(u"Html", kTypes) == 1, true},
        {"in list, null", StrStoreW::isInListNoCase(nullptr, kTypes) == 1, false},
        {"in null list", StrStoreW::isInListNoCase(u"a", nullptr) == 1, false},
        {"starts with any", StrStoreW::startsWithAnyNoCase(u"HTMLx", kTypes), true},
        {"starts with none", StrStoreW::startsWithAnyNoCase(u"ht", kTypes), false},
        {"ends with", StrStoreW(u"line\r\n").endsWith(u"\r\n", 0), true},
        {"ends with, case", StrStoreW(u"abX").endsWith(u"x", 0), false},
        {"ends with, no case", StrStoreW(u"abX").endsWith(u"x", 1), true},
        {"ends with null", StrStoreW(u"ab").endsWith(nullptr, 1), false},
        {"text ends with, null", StrStoreW::endsWithText(nullptr, u"a", 0), false},
        {"ends no case", StrStoreW(u"page.HTM").endsWithNoCase(u".htm"), true},
        {"text ends no case", StrStoreW::textEndsWithNoCase(u"a", u"ba"), false},
        {"html special", StrStoreW(u"a<b").containsHtmlSpecialChars(), true},
        {"html special quote", StrStoreW(u"say \"x\"").containsHtmlSpecialChars(), true},
        {"no html special", StrStoreW(u"a'b").containsHtmlSpecialChars(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TextCompare, CompareNoCaseOrders)
{
    StrStoreW a(u"apple"), b(u"Banana"), b2(u"BANANA"), ab(u"ab");
    // Ignoring case matters for the order here: by character code 'B' (66) would come before 'a'
    // (97). Only the sign of the result is checked, and a null second string sorts before any text
    // used here.
    EXPECT_LT(StrStoreW::compareNoCase(&a, &b), 0);
    EXPECT_EQ(StrStoreW::compareNoCase(&b, &b2), 0);
    EXPECT_LT(StrStoreW::compareNoCase(&ab, &a), 0);
    EXPECT_GT(StrStoreW::compareNoCase(&a, nullptr), 0);
}

TEST(Wildcard, Patterns)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        // 1 makes the match case-sensitive: *.HTM matches index.htm with 0 but not with 1.
        unsigned flags;
        bool want;
    };
    // A star is special only at the start or end of a pattern. In the middle it is an ordinary
    // character, so a*b matches the text a*b but not axb. Without a leading star the match is tied
    // to the start, so in* refuses xin. Ignoring case doesn't extend to accented letters: É*
    // doesn't match été. A null pattern matches the empty text.
    const Case cases[] = {
        {u"ab*", u"abab", 0, true},          {u"a*b", u"a*b", 0, true},
        {u"a*b", u"axb", 0, false},          {u"*", u"anything", 0, true},
        {u"**", u"x", 0, true},              {u"", u"", 0, true},
        {u"", u"x", 0, false},               {nullptr, u"", 0, true},
        {u"*.HTM", u"index.htm", 0, true},   {u"*.HTM", u"index.htm", 1, false},
        {u"*dex*", u"index.htm", 0, true},   {u"*dex*", u"indx", 0, false},
        {u"in*", u"xin", 0, false},          {u"ABC", u"abc", 0, true},
        {u"ABC", u"abc", 1, false},          {u"\u00C9*", u"\u00E9t\u00E9", 0, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StrStoreW(cases[i].text).matchesWildcard(cases[i].pattern, cases[i].flags), cases[i].want)
            << "case " << i;
}
