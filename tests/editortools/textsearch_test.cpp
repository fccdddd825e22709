// The search of Find and Replace over UTF-16 text: the replace-all table,
// finding forward and backward, and the failures.
#include "editortools/textsearch.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchOption;
// Stands in a table row for the end of the subject. The test body swaps it for subject.size()
// before it calls replaceAll, so a row needs a number just where its bounds stop short.
constexpr std::size_t End = std::u16string::npos;

// Builds the new text by copying what lies between the replacements. Since at is the end of the
// last one, the list must be in ascending order without overlap: otherwise the unsigned r.start -
// at wraps round and substr copies the whole rest. Replacing x* in "axb" by "-" gives {0,0}, {1,2}
// and {3,3}, which build "-", then "-a-" and at last "-a-b-".
std::u16string applied(std::u16string_view text, const std::vector<TextReplacement>& replacements)
{
    std::u16string out;
    std::size_t at = 0;
    for (const TextReplacement& r : replacements) {
        out.append(text.substr(at, r.start - at));
        out += r.text;
        at = r.end;
    }
    out.append(text.substr(at));
    return out;
}

struct ReplaceCase {
    const char* name;
    std::u16string subject;
    std::u16string pattern;
    unsigned options;
    std::u16string replacement;
    // Bounds in UTF-16 units, the end not included. In "aa|aa|aa" 3 and 5 cover just the middle
    // pair; in "abcabc" an end of 5 cuts the second "bc", at 4 to 6, so that one stays.
    std::size_t from, to;
    std::u16string expected;
    std::size_t count;
};

class ReplaceAllTable : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTable, GivesTheTextAndTheCount)
{
    const ReplaceCase& c = GetParam();
    TextSearch search(c.pattern, c.options);
    // The offsets in the answer count from the start of the subject, not from c.from; applied()
    // relies on that when it cuts up the whole subject.
    const auto made = search.replaceAll(c.subject, c.from, c.to == End ? c.subject.size() : c.to, c.replacement);
    EXPECT_EQ(applied(c.subject, made), c.expected);
    EXPECT_EQ(made.size(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    TextSearch, ReplaceAllTable,
    testing::Values(
        ReplaceCase{"Caseless", u"Cat cat CAT", u"cat", 0, u"x", 0, End, u"x x x", 3},
        ReplaceCase{"CaseSensitive", u"Cat cat CAT", u"cat", CaseSensitive, u"x", 0, End, u"Cat x CAT", 1},
        ReplaceCase{"UnicodeCaseless", u"\u00C4pfel \u00E4pfel", u"\u00E4PFEL", 0, u"x", 0, End, u"x x", 2},
        ReplaceCase{"WholeWords", u"cat concat cat. cats", u"cat", WholeWords, u"x", 0, End, u"x concat x. cats", 2},
        ReplaceCase{"WholeWordsUnicodeLetters", u"na\u00EFve na\u00EFvet\u00E9", u"na\u00EFve", WholeWords, u"x", 0,
                    End, u"x na\u00EFvet\u00E9", 1},
        ReplaceCase{"WholeWordsDotIsLiteral", u"v1x0 v1.0", u"v1.0", WholeWords, u"v2", 0, End, u"v1x0 v2", 1},
        ReplaceCase{"WholeWordsBracketIsLiteral", u"f(x f(xy", u"f(x", WholeWords, u"g", 0, End, u"g f(xy", 1},
        ReplaceCase{"PlainTextIsLiteral", u"a.b axb (a)", u"a.b", 0, u"X", 0, End, u"X axb (a)", 1},
        ReplaceCase{"PlainTextWithBrackets", u"f(x) f(y)", u"f(x)", 0, u"g", 0, End, u"g f(y)", 1},
        ReplaceCase{"RegexGroups", u"John Smith", u"(\\w+) (\\w+)", RegularExpression | RegexSubstitution,
                    u"$2, $1", 0, End, u"Smith, John", 1},
        ReplaceCase{"NamedGroupsAndCaseChange", u"ann lee", u"(?<first>\\w+) (?<last>\\w+)",
                    RegularExpression | RegexSubstitution, u"\\U${last}\\E ${first}", 0, End, u"LEE ann", 1},
        ReplaceCase{"TemplateTakenAsItStandsWithoutSubstitution", u"ab", u"(a)", RegularExpression, u"[$1]", 0, End,
                    u"[$1]b", 1},
        ReplaceCase{"SelectionBounds", u"aa|aa|aa", u"a", 0, u"b", 3, 5, u"aa|bb|aa", 2},
        ReplaceCase{"MatchMayNotCrossTheBoundsEnd", u"abcabc", u"bc", 0, u"X", 0, 5, u"aXabc", 1},
        ReplaceCase{"LineStartsWithLf", u"a\nb\n", u"^", RegularExpression, u"> ", 0, End, u"> a\n> b\n", 2},
        ReplaceCase{"LineEndsWithCrLf", u"a \r\nb\t\r\n", u"[ \\t]+$", RegularExpression, u"", 0, End,
                    u"a\r\nb\r\n", 2},
        ReplaceCase{"EmptyMatchesNotAfterAMatch", u"axb", u"x*", RegularExpression, u"-", 0, End, u"-a-b-", 3},
        ReplaceCase{"OutsideTheBmp", u"x\U0001F600y\U0001F600", u"\U0001F600", 0, u"!", 0, End, u"x!y!", 2},
        ReplaceCase{"DotTakesAPair", u"\U0001F600a", u"^.", RegularExpression, u"[$0]", 0, End, u"[$0]a", 1},
        ReplaceCase{"DotTakesAPairInTheTemplate", u"\U0001F600a", u"^.", RegularExpression | RegexSubstitution,
                    u"[$0]", 0, End, u"[\U0001F600]a", 1},
        ReplaceCase{"NoMatch", u"abc", u"z", 0, u"y", 0, End, u"abc", 0}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(TextSearch, FindsForwardFromAPlaceAndBackwardBeforeOne)
{
    const std::u16string text = u"one two one two one";
    TextSearch search(u"one", 0);
    // The three matches lie at 0 to 3, 8 to 11 and 16 to 19. From 1 on the first is passed over;
    // before 16 the one at 8 is the last that ends in time.
    EXPECT_EQ(search.findForward(text, 1, text.size()), (TextMatch{8, 11}));
    EXPECT_EQ(search.findBackward(text, 0, 16), (TextMatch{8, 11}));
    EXPECT_EQ(search.findBackward(text, 0, 10), (TextMatch{0, 3})) << "a match must end before the place";
    EXPECT_FALSE(search.findForward(text, 17, text.size()));
    EXPECT_FALSE(search.findBackward(text, 0, 2));
}

TEST(TextSearch, BackwardReachesFarBeforeThePlace)
{
    std::u16string text = u"needle";
    text.append(100000, u'x');
    text += u"needle";
    TextSearch search(u"NEEDLE", 0);
    // One unit less than the size cuts the last needle, at 100006 to 100012, so the search must go
    // back over the whole run of x to the one at 0.
    EXPECT_EQ(search.findBackward(text, 0, text.size() - 1), (TextMatch{0, 6}));
    EXPECT_EQ(search.findBackward(text, 0, text.size()), (TextMatch{100006, 100012}));
}

TEST(TextSearch, AFoundMatchIsNeverEmptyAndGivesItsReplacement)
{
    const std::u16string text = u"\nkey=value\n";
    // The pattern matches at line starts, but with no width. The find functions pass such matches
    // over, whereas replaceAll takes them, as the LineStartsWithLf row shows.
    TextSearch empty(u"^", RegularExpression);
    EXPECT_FALSE(empty.findForward(text, 0, text.size()));
    TextSearch pair(u"(\\w+)=(\\w+)", RegularExpression | RegexSubstitution);
    ASSERT_EQ(pair.findForward(text, 0, text.size()), (TextMatch{1, 10}));
    // replacementFor is given no match: it works from the one that the last find on the same
    // object left, so a find that succeeded must come before it.
    EXPECT_EQ(pair.replacementFor(text, u"$2=$1"), u"value=key");
    ASSERT_TRUE(pair.findBackward(text, 0, text.size()));
    EXPECT_EQ(pair.replacementFor(text, u"${2:+[$2]:none}"), u"[value]");
}

TEST(TextSearch, UnpairedSurrogatesAreSearchedAroundAndKept)
{
    // The literal is split because "\xD800b" would read the b as one more hex digit.
    const std::u16string text = u"a\xD800" u"b a";
    TextSearch search(u"a", 0);
    const auto made = search.replaceAll(text, 0, text.size(), u"c");
    EXPECT_EQ(applied(text, made), u"c\xD800" u"b c");
}

TEST(TextSearch, BadPatternsReplacementsAndLimitsRaise)
{
    EXPECT_THROW(TextSearch(u"", 0), SearchException);
    EXPECT_THROW(TextSearch(u"(a", RegularExpression), SearchException);
    EXPECT_NO_THROW(TextSearch(u"(a", 0)) << "plain text is no pattern";

    TextSearch unknownGroup(u"a", RegularExpression | RegexSubstitution);
    EXPECT_THROW(unknownGroup.replaceAll(u"a", 0, 1, u"${nope}"), SearchException);

    // Nested repeats over a long run that fails at its end.
    std::u16string text(40, u'a');
    // The b keeps $ from matching after the run, and (a+)+ can split 40 letters in 2^39 ways, so
    // without a limit the search would go on practically without end.
    text += u'b';
    TextSearch pathological(u"(a+)+$", RegularExpression);
    EXPECT_THROW(pathological.findForward(text, 0, text.size()), SearchLimitException);
    EXPECT_THROW(pathological.replaceAll(text, 0, text.size(), u""), SearchLimitException);
}

} // namespace
