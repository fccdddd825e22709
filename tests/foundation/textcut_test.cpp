/*
 * Checks the operations that shorten a string in place: cutting at a character or dropping a
 * suffix, quotes, a query, a fragment or a path part. Most rows carry their edit as a lambda,
 * which runEdits applies to a fresh string before checking the return value, the text and the
 * length. The climbing test instead keeps calling on one string, so each step starts from the
 * result of the one before.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One edit of a string: the text before, the edit, its result and the text after.
struct EditCase {
    const char* what;
    const char16_t* text;
    std::function<int(StrStoreW&)> edit;
    // What the edit returns, which differs by method: a position, a number of removed units, or 1
    // and 0 for cut and not cut.
    int result;
    const char16_t* want;
};

void runEdits(std::initializer_list<EditCase> cases)
{
    for (const EditCase& c : cases) {
        StrStoreW s(c.text);
        EXPECT_EQ(c.edit(s), c.result) << c.what;
        EXPECT_EQ(str(s), c.want) << c.what;
        EXPECT_EQ(s.length, std::u16string_view(c.want).size()) << c.what;
    }
}

} // namespace

TEST(TextCut, CharactersAndEndings)
{
    // truncateAtChar returns the position of the first match, 1 in a?b?c, or -1.
    // removeSuffixNoCase returns the units removed, 5 for .html, and 0 if nothing fits; a length
    // of 4 makes it use only .htm of .htmXX. Enclosing quotes must open at the first character,
    // and whatever follows the closing quote is dropped too.
    runEdits({
        {"truncate", u"a?b?c", [](StrStoreW& s) { return s.truncateAtChar(u'?'); }, 1, u"a"},
        {"truncate, none", u"abc", [](StrStoreW& s) { return s.truncateAtChar(u'?'); }, -1, u"abc"},
        {"trailing char", u"dir/", [](StrStoreW& s) { return s.removeTrailingChar(u'/'); }, 1, u"dir"},
        {"trailing char, other", u"dir", [](StrStoreW& s) { return s.removeTrailingChar(u'/'); }, 0, u"dir"},
        {"suffix", u"page.HTML", [](StrStoreW& s) { return s.removeSuffixNoCase(u".html"); }, 5, u"page"},
        {"suffix, empty", u"page", [](StrStoreW& s) { return s.removeSuffixNoCase(u""); }, 0, u"page"},
        {"suffix, accents apart", u"caf\u00C9", [](StrStoreW& s) { return s.removeSuffixNoCase(u"\u00E9"); }, 0,
         u"caf\u00C9"},
        {"suffix with length", u"page.htm", [](StrStoreW& s) { return s.removeSuffixNoCase(u".htmXX", 4); }, 4,
         u"page"},
        {"suffix string", u"a\r\n", [](StrStoreW& s) { return s.removeSuffixNoCase(StrStoreW(u"\r\n")); }, 2, u"a"},
        {"quotes", u"\"a b\" c", [](StrStoreW& s) { return int(s.removeEnclosingQuotes()); }, 1, u"a b"},
        {"quotes, unclosed", u"\"ab", [](StrStoreW& s) { return int(s.removeEnclosingQuotes()); }, 0, u"\"ab"},
        {"quotes, none", u"a\"b\"", [](StrStoreW& s) { return int(s.removeEnclosingQuotes()); }, 0, u"a\"b\""},
    });
}

TEST(TextCut, RemoveChars)
{
    struct Case {
        const char16_t* text;
        int n;
        // 1 removes n units from the end and 4 removes them from the front. 2 strips leading
        // spaces and bars, and it wins over 4: with 6 and n = 9, "| x" loses just two units.
        unsigned flags;
        int result;
        const char16_t* want;
    };
    // An n beyond the length is cut down to it, so 5 on abc removes 3. Without flags nothing
    // happens. A text made up only of spaces and bars is left as it is by flag 2.
    const Case cases[] = {
        {u" | |x y", 0, 2, 4, u"x y"}, {u" | ", 0, 2, 0, u" | "},     {u"| x", 9, 6, 2, u"x"},
        {u"abcdef", 2, 4, 2, u"cdef"}, {u"abcdef", 2, 1, 2, u"abcd"}, {u"abc", 5, 1, 3, u""},
        {u"abc", 3, 4, 3, u""},        {u"abc", 0, 4, 0, u"abc"},     {u"abc", 2, 0, 0, u"abc"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        EXPECT_EQ(s.removeChars(k.n, k.flags), k.result);
        EXPECT_EQ(str(s), k.want);
    }
}

TEST(TextCut, QueriesFragmentsAndFileNames)
{
    // The query is cut from its first '?', so the second row loses all 9 units of ?a=1&b=?c. The
    // fragment is cut from its last '#', so #a stays. removeFileName drops the separator with 1
    // and keeps it with 0.
    runEdits({
        {"query", u"http://a/p.php?a=1", [](StrStoreW& s) { return s.removeQueryString(); }, 4, u"http://a/p.php"},
        {"query with a second '?'", u"http://a/p.php?a=1&b=?c", [](StrStoreW& s) { return s.removeQueryString(); },
         9, u"http://a/p.php"},
        {"'/' in the query stops the scan", u"http://a/p.php?u=/x",
         [](StrStoreW& s) { return s.removeQueryString(); }, 0, u"http://a/p.php?u=/x"},
        {"'?' in a folder name", u"/home/a?b/c.htm", [](StrStoreW& s) { return s.removeQueryString(); }, 0,
         u"/home/a?b/c.htm"},
        {"fragment", u"p.htm#a#top", [](StrStoreW& s) { return s.removeFragment(); }, 4, u"p.htm#a"},
        {"file name", u"/a/b.htm", [](StrStoreW& s) { return int(s.removeFileName(1)); }, 1, u"/a"},
        {"file name, keep separator", u"/a/b.htm", [](StrStoreW& s) { return int(s.removeFileName(0)); }, 1, u"/a/"},
        {"file name, none", u"b.htm", [](StrStoreW& s) { return int(s.removeFileName(1)); }, 0, u"b.htm"},
    });
    StrStoreW s(u"p.htm#top"), cut(u"old");
    EXPECT_EQ(s.removeFragment(&cut), 4);
    EXPECT_EQ(str(cut), u"#top");
    // With no fragment left the call returns 0 and empties cut, so the earlier #top doesn't linger
    // there.
    EXPECT_EQ(s.removeFragment(&cut), 0);
    EXPECT_EQ(str(cut), u"");
    EXPECT_FALSE(StrStoreW::removeLastBackslashPart(nullptr, 0));
}

// Each call climbs one folder; a bare host or server is never cut.
TEST(TextCut, LastPathComponentClimbs)
{
    struct Case {
        const char16_t* start;
        unsigned flags;
        std::vector<std::u16string> steps;   // the text after each call that returns 1
    };
    // Flag 2 is used for URLs and flag 1 for file paths. The first row also shows that outer
    // spaces and a trailing slash don't count as a part: the first call already removes b. A local
    // path can climb until it is empty.
    const Case cases[] = {
        {u" http://host/a/b/ ", 2, {u"http://host/a", u"http://host"}},
        {u"http://host", 2, {}},
        {u"//server/share/x", 1, {u"//server/share", u"//server"}},
        {u"/home/u/x.htm", 1, {u"/home/u", u"/home", u""}},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.start);
        for (const std::u16string& step : k.steps) {
            // ASSERT ends the test at the first refused step, since the later ones build on it.
            ASSERT_EQ(s.removeLastPathComponent(k.flags), 1);
            EXPECT_EQ(str(s), step);
        }
        // The copy lets the last call be checked for leaving the text alone when it returns 0.
        StrStoreW before(s);
        EXPECT_EQ(s.removeLastPathComponent(k.flags), 0);
        EXPECT_EQ(str(s), str(before));
    }
    StrStoreW s(u"a/b");
    // With neither flag 1 nor 2 the result is -1, distinct from the 0 for nothing left to cut.
    EXPECT_EQ(s.removeLastPathComponent(0), -1);
}
