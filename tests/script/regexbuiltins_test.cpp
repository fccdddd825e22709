// matchRegEx and replaceRegEx with the replacement template.

#include "scripttest.h"

#include <gmock/gmock.h>

namespace {

// replaceRegEx($s, $p, $r, $flags) with the four values set as globals, so that
// any character can stand in them.
std::string replaced(const std::u16string& text, const std::u16string& pattern, const std::u16string& replacement,
                     int flags, std::string* error = nullptr)
{
    ScriptRun run;
    // The program text stays the same for each case. Pattern and replacement reach the built-in
    // without passing through the script's own quoting, so a backslash in a test row needs
    // escaping for C++ only.
    run.load(u"function t() { return replaceRegEx($s, $p, $r, $flags); }");
    run.interpreter.symbols.findOrAddSymbol(u"s")->setString(text.c_str(), static_cast<int>(text.size()));
    run.interpreter.symbols.findOrAddSymbol(u"p")->setString(pattern.c_str(), static_cast<int>(pattern.size()));
    run.interpreter.symbols.findOrAddSymbol(u"r")->setString(replacement.c_str(),
                                                              static_cast<int>(replacement.size()));
    run.interpreter.symbols.findOrAddSymbol(u"flags")->setInt(flags);
    // A failure can arrive in two ways, as an Exception that leaves the call or as a code in the
    // run's error store. Both end up in *error when the caller passed one; otherwise either of
    // them fails the test.
    try {
        run.call(u"t");
    } catch (const Exception& e) {
        if (!error) ADD_FAILURE() << e.what();
        else *error = e.what();
        return "";
    }
    // Assigned even when there was no error, so a caller can use one string for several calls
    // without seeing an old message.
    if (error) *error = run.error();
    else EXPECT_EQ(run.error(), "") << toUtf8(pattern);
    // A text comes back bare, other types with their type prefix, so an int 12 shows as "int:12"
    // and can't pass for the text "12".
    return run.result.type == VariableStore::TypeString ? toUtf8(run.result.getString()->view()) : describe(run.result);
}

struct ReplaceCase {
    std::u16string text, pattern, replacement;
    int flags;
    std::u16string expected;
};

// Runs a table of replacements through replaced(), one fresh interpreter per row. The rows go from
// the items of the replacement template through empty matches, groups and lookbehind to flags,
// line breaks and surrogates.
TEST(RegexBuiltins, GoldenReplacements)
{
    const std::u16string astral = u"\U0001F600";
    const std::u16string lone(1, char16_t(0xD800));
    // A two-digit group number is used only if the pattern has that many groups: "$12" is group 1
    // and a "2" with five groups, but group 12 with twelve. Empty matches insert nothing, so x*
    // leaves "aaa" alone. Matching goes on in the changed text: in "aaaa" the second a becomes b,
    // the third then follows a b and stays, the fourth follows an a and changes, which gives
    // "abab".
    const std::vector<ReplaceCase> cases = {
        {u"2024-01-31", u"([0-9]+)-([0-9]+)-([0-9]+)", u"$3.$2.$1", 0, u"31.01.2024"},
        {u"abc", u"b", u"[$`|$&|$']", 0, u"a[a|b|c]c"},
        {u"abc", u"b", u"[\\`|\\&|\\']", 0, u"a[a|b|c]c"},
        {u"abc", u"b", u"$$", 0, u"a$c"},
        {u"abc", u"b", u"\\$|\\\\", 0, u"a$|\\c"},
        {u"abc", u"b", u"x$", 0, u"ax$c"},
        {u"abc", u"b", u"x\\", 0, u"ax\\c"},
        {u"hello world", u"(.+)", u"\\U1", 0, u"HELLO WORLD"},
        {u"hELLO", u"(.+)", u"\\F1", 0, u"Hello"},
        {u"the big-city", u"(.+)", u"\\I1", 0, u"The Big-City"},
        {u"'tis", u"(.+)", u"\\I1", 0, u"'Tis"},
        {u"ab CD", u"(\\w+) (\\w+)", u"\\u2\\l1\\L2\\f2\\i1", 0, u"CDabcdCdAb"},
        {u"aaa", u"x*", u"-", 0, u"aaa"},
        {u"baaa", u"a*", u"-", 0, u"b-"},
        {u"a", u"(a)|(b)", u"[$2]", 0, u"[]"},
        {u"a", u"(a)|(b)", u"[$+]", 0, u"[a]"},
        {u"a", u"(?<n>a)", u"${name}|${n}|${1}|${01}", 0, u"${name}|a|a|a"},
        {u"a", u"(?<n>a)", u"[\\g<name>|\\g<n>|\\g<n|\\g1]", 0, u"[|a|\\g<n|\\g1]"},
        {u"abcde", u"(a)(b)(c)(d)(e)", u"$12", 0, u"a2"},
        {u"abcdefghijkl", u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", u"$12", 0, u"l"},
        {u"a", u"(a)", u"$01", 0, u"a"},
        {u"a", u"a", u"$01", 0, u"a1"},
        {u"a", u"(a)", u"\\_\\{1}\\Ux\\U{1}\\n\\t$9$x", 0, u"\\_\\{1}\\Ux\\U{1}\\n\\t$x"},
        // Items that show the subject show it as it was before any replacement.
        {u"aaa", u"a", u"[$`]", 0, u"[][a][aa]"},
        {u"ab", u"a|b", u"($_)", 0, u"(ab)(ab)"},
        // A lookbehind sees the replaced text, not the original.
        {u"aaaa", u"(?<=a)a", u"b", 0, u"abab"},
        {u"aab", u"^a", u"", 0, u"b"},
        // The flags; other bits are ignored.
        {u"ABC", u"b", u"x", 1, u"AxC"},
        {u"ABC", u"b", u"x", 0, u"ABC"},
        {u"a\nb", u"^b", u"X", 2, u"a\nX"},
        {u"a\nb", u"^b", u"X", 0, u"a\nb"},
        {u"a\nb", u"a.b", u"X", 4, u"X"},
        {u"a\nb", u"a.b", u"X", 8, u"a\nb"},
        // Every line break ends a line.
        {u"a\r\nb", u"^b", u"X", 2, u"a\r\nX"},
        {u"a\r\nb", u"a$", u"X", 2, u"X\r\nb"},
        {u"a\u2028b", u"^b|a$", u"X", 2, u"X\u2028X"},
        {u"a\u2028b", u"a.b", u"X", 0, u"a\u2028b"},
        // Characters above U+FFFF are one character; an unpaired surrogate is
        // never matched and stays.
        {u"x" + astral + u"y", u".", u"[$&]", 0, u"[x][" + astral + u"][y]"},
        {u"a" + lone + u"b", u".", u"-", 0, u"-" + lone + u"-"},
        {u"a" + lone + u"b", u"a.b", u"-", 0, u"a" + lone + u"b"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(replaced(c.text, c.pattern, c.replacement, c.flags), toUtf8(c.expected))
            << toUtf8(c.text) << " / " << toUtf8(c.pattern) << " / " << toUtf8(c.replacement);
}

// matchRegEx answers with the position of the first matching subject, counted from 1, and 0 if
// there is none. An empty match counts as none, which is why '^' on 'abc' gives 0. Numbers are
// taken as their digits, both as pattern and as subject, and replaceRegEx works without its flags
// argument.
TEST(RegexBuiltins, Arguments)
{
    expectValues({
        {u"return replaceRegEx('2024-01-31', '([0-9]+)-([0-9]+)-([0-9]+)', '$3.$2.$1');", "string:31.01.2024"},
        {u"return replaceRegEx(12, '2', 'x');", "string:1x"},
        {u"return matchRegEx('ABC', 1, 'xabcx');", "int:1"},
        {u"return matchRegEx('ABC', 0, 'xabcx');", "int:0"},
        {u"return matchRegEx('^', 0, 'abc');", "int:0"},
        {u"return matchRegEx('a.b', 4, 'x', \"a\\nb\");", "int:2"},
        {u"return matchRegEx('a.b', 0, \"a\\nb\");", "int:0"},
        {u"return matchRegEx(1, 0, 'x', 21);", "int:2"},
        // No subject: the pattern is never compiled.
        {u"return matchRegEx('', 0);", "int:0"},
    });
}

TEST(RegexBuiltins, LaterSubjectsAreNotEvaluated)
{
    ScriptRun run;
    // g counts its own calls in the global $calls. The first matchRegEx finds 'abc' at position 2
    // and must skip g(); the second needs g() to get its match, also at 2. One call in total shows
    // that skipped arguments are parsed but not run.
    run.load(u"function g() { $calls = $calls + 1; return 'bbb'; }\n"
             u"function t() { $calls = 0; $a = matchRegEx('b+', 0, 'aaa', 'abc', g()); "
             u"$b = matchRegEx('b+', 0, 'aaa', g(), 'x'); }");
    run.call(u"t");
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(run.variable(u"a"), "int:2");
    EXPECT_EQ(run.variable(u"b"), "int:2");
    EXPECT_EQ(run.variable(u"calls"), "int:1");
}

TEST(RegexBuiltins, AGroupAbove99TakingPartIsNoMatch)
{
    std::u16string pattern;
    for (int i = 0; i < 100; ++i) pattern += u"(a)";
    const std::u16string subject(100, u'a');
    // All 100 groups take part in this match, so it counts as no match and the subject comes back
    // unchanged.
    EXPECT_EQ(replaced(subject, pattern, u"x", 0), toUtf8(subject));
    // Cutting three characters removes one "(a)". The 99 groups left match the first 99 letters,
    // which become a single x, and the last letter stays.
    EXPECT_EQ(replaced(subject, pattern.substr(3), u"x", 0), "xa");
}

TEST(RegexBuiltins, Failures)
{
    std::string error;
    replaced(u"a", u"", u"x", 0, &error);
    EXPECT_THAT(error, testing::HasSubstr(
                           "2011071700: RegExException: A regular expression specified in RegEx is required"));
    // The pattern has four characters, so offset 4 is its end, where the closing parenthesis was
    // still awaited.
    replaced(u"a", u"ab(c", u"x", 0, &error);
    EXPECT_THAT(error, testing::HasSubstr(
                           "2011071700: RegExException: Error in regular expression at offset 4: missing closing "
                           "parenthesis"));
    // The offset counts characters.
    replaced(u"a", u"\U0001F600\u00e9(", u"x", 0, &error);
    // The first character takes two char16_t units, the é and the parenthesis one each, which
    // makes 4. Counted in UTF-8 bytes the offset would be 7.
    EXPECT_THAT(error, testing::HasSubstr("at offset 4: missing closing parenthesis"));
    expectErrors({
        {u"return matchRegEx('a' 0, 'a');",
         "98081402: misplaced or missing comma where token '0' found for matchRegEx() (source: ...function t() { "
         "return matchRegEx('a'  [[[ 0 ]]] , 'a'); }...)"},
    });
}

TEST(RegexBuiltins, CatastrophicPatternEndsWithAnError)
{
    std::string error;
    // The 40 letters can be split among the nested repeats in 2^39 ways, and the "!" makes each of
    // them fail at "$". The match limit has to end the search, and the script gets an error
    // instead of a plain "no match".
    const std::string result = replaced(std::u16string(40, u'a') + u"!", u"(a+)+$", u"x", 0, &error);
    EXPECT_THAT(error, testing::HasSubstr("2011071700: RegExException: match limit exceeded")) << result;
}

TEST(RegexBuiltins, OrdinaryPatternsOverAMegabyteStayWithinTheLimits)
{
    std::u16string subject;
    // Ten characters a round, one million in all.
    for (int i = 0; i < 100000; ++i) subject += u"word ab12 ";
    std::string error;
    const std::string result = replaced(subject, u"(\\w+)\\s*(?=w)", u"<$1>", 0, &error);
    EXPECT_EQ(error, "");
    // "word " is followed by an a, so the lookahead rejects it. "ab12 " is followed by a w and
    // matches together with its space, which the replacement drops.
    EXPECT_EQ(result.substr(0, 20), "word <ab12>word <ab1");
    // A single match that has to span the whole subject up to the x added at its end.
    EXPECT_EQ(replaced(subject + u"x", u"^.*x$", u"y", 4), "y");
}

// Each replacement is expanded once against the subject as it was: "$`" on
// 28 letters gives the 28 growing prefixes, not texts that double at every
// match. Over long subjects the items that show the subject outgrow the
// interpreter's limit on texts and end with its error, where "$&" stays
// within it.
TEST(RegexBuiltins, SubjectItemsOnLongSubjectsStayBounded)
{
    std::u16string before;
    std::u16string after;
    // Match i has i letters before it and 27 - i after it. Both expected texts therefore have 28 +
    // 378 = 406 characters.
    for (int i = 0; i < 28; ++i) {
        before += u"b" + std::u16string(static_cast<std::size_t>(i), u'a');
        after += u"b" + std::u16string(static_cast<std::size_t>(27 - i), u'a');
    }
    const std::u16string letters(28, u'a');
    EXPECT_EQ(replaced(letters, u"a", u"b$`", 0), toUtf8(before));
    EXPECT_EQ(replaced(letters, u"a", u"b$'", 0), toUtf8(after));
    EXPECT_EQ(replaced(u"abc", u"b", u"[$_]", 0), "a[abc]c");

    // With 200000 matches the prefixes alone add up to about 20 billion characters, while three
    // characters per match make only 600000.
    const std::u16string subject(200000, u'a');
    const struct {
        const char16_t* replacement;
        std::size_t length;   // 0: too long
    } rows[] = {
        {u"b$`", 0},
        {u"$'", 0},
        {u"[$&]", 3 * subject.size()},
        {u"\\&$&$&", 3 * subject.size()},
    };
    for (const auto& row : rows) {
        std::string error;
        const std::string result = replaced(subject, u"a", row.replacement, 0, &error);
        if (row.length == 0) {
            // Compares just the code and the fixed start of the message, up to the opening
            // parenthesis.
            EXPECT_EQ(error.substr(0, 27), "2026121608: text too long (") << toUtf8(row.replacement);
        } else {
            EXPECT_EQ(error, "") << toUtf8(row.replacement);
            EXPECT_EQ(result.size(), row.length) << toUtf8(row.replacement);
        }
    }
}

// The replace loop asks about a stop request between matches.
TEST(RegexBuiltins, StopRequestEndsTheReplaceLoop)
{
    ScriptRun run;
    // The host says yes once the count of questions exceeds 5, so the sixth one is the first to be
    // answered with a stop.
    run.host.stopAfter = 5;   // the call itself asks first
    run.load(u"function t() { $r = replaceRegEx($s, 'a', '$`'); }");
    run.interpreter.symbols.findOrAddSymbol(u"s")->setString(std::u16string(100000, u'a').c_str(), 100000);
    run.call(u"t");
    EXPECT_EQ(run.error().substr(0, 60), "2026121603: user function ended by a stop request of the run");
    // Exactly six: the loop ends at the first yes, and nothing asks again on the way out.
    EXPECT_EQ(run.host.stopQueries, 6);
}

} // namespace
