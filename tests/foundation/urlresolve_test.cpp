/*
 * Resolves references against a base and folds "." and ".." segments, for URLs and for file paths.
 * The tables drive resolveRelativeUrl and foldDotSegments and check both the text and the numeric
 * outcome, since a failed call reports a negative number and leaves an empty result. Further tests
 * pass the result object as its own input, climb back over very long bases and leave out the
 * required mode flag. makeAbsolute is exercised for references that begin with "//".
 */
#include "foundation/char16.h"
#include "foundation/pathprocessorw.h"

#include <gtest/gtest.h>

namespace {

struct ResolveCase {
    const char16_t* base;
    const char16_t* reference;
    // Bit 1 or 2 must be set. Without bit 4 the whole base is a directory, so "/site" with 1 and
    // "x.htm" gives "/site/x.htm"; with bit 4 the last segment is dropped first, so
    // "/site/index.htm" with 5 gives the same. Bit 0x20 keeps the base's file name and query in
    // front of a lone fragment, and 0x10 returns the base unchanged for a relative reference.
    unsigned flags;
    const char16_t* expected;
    // 0 when resolved, -1 when the reference climbs above the root of the base, -3 when the base
    // itself already does. Both failures expect an empty result.
    int outcome;
};

TEST(UrlResolve, ResolutionTable)
{
    // A ".." is folded only when a slash follows it: "x/../y.htm" loses "x/..", while "x/.." is
    // kept as written.
    const ResolveCase cases[] = {
        // URLs against a document.
        {u"http://a/b/c.htm", u"d.htm", 6, u"http://a/b/d.htm", 0},
        {u"http://a/b/c.htm", u"../d.htm", 6, u"http://a/d.htm", 0},
        {u"http://a/b/c.htm", u"/d.htm", 6, u"http://a/d.htm", 0},
        {u"http://a/b/c.htm", u"//h/x", 6, u"http://h/x", 0},
        {u"http://a/b/c.htm", u"//h", 6, u"http://h/", 0},
        {u"http://a/b/c.htm", u"https://x/y", 6, u"https://x/y", 0},
        {u"http://a/b/c.htm", u"mailto:x@y", 6, u"mailto:x@y", 0},
        {u"http://a/b/c.htm", u"  ./  ", 6, u"http://a/b/", 0},
        {u"http://a/b/c.htm?q", u"/", 6, u"http://a/", 0},
        {u"http://a", u"./", 6, u"http://a/", 0},
        {u"http://a/b/c.htm", u"x/../y.htm", 6, u"http://a/b/y.htm", 0},
        {u"http://a/b/c.htm", u"x/..", 6, u"http://a/b/x/..", 0},
        {u"http://a/c.htm", u"../../d.htm", 6, u"", -1},
        {u"http://a/../b/c.htm", u"d.htm", 6, u"", -3},
        // Queries and fragments of the base.
        {u"http://a/b/c.htm?q", u"d.htm", 6, u"http://a/b/d.htm", 0},
        {u"http://a/b/c.htm?q", u"#f", 0x26, u"http://a/b/c.htm?q#f", 0},
        {u"http://a/b/", u"#f", 0x26, u"http://a/b/#f", 0},
        {u"http://a/b/c.htm", u"#f", 6, u"http://a/b/#f", 0},
        // File paths.
        {u"/site/index.htm", u"x.htm", 5, u"/site/x.htm", 0},
        {u"/site/index.htm", u"/x.htm", 5, u"/x.htm", 0},
        {u"/site/sub/index.htm", u"../x.htm", 5, u"/site/x.htm", 0},
        {u"/index.htm", u"../x.htm", 5, u"", -1},
        {u"/site", u"x.htm", 1, u"/site/x.htm", 0},
        {u"/site/a.htm", u"./", 5, u"/site/", 0},
        {u"/a.htm", u"./", 5, u"/", 0},
        {u"/site/", u"./x.htm", 1, u"/site/x.htm", 0},
        {u"/site/a.htm", u"img/b.png", 0xE, u"/site/img/b.png", 0},
        {u"/site/a.htm", u"//h/x", 5, u"file://h/x", 0},
        // Not resolving relative references.
        {u" http://a/b/c.htm?q ", u"page.htm", 0x16, u" http://a/b/c.htm?q ", 0},
        {u"http://a/b/c.htm", u"http://x/", 0x16, u"http://x/", 0},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(toUtf8(c.base) + " + " + toUtf8(c.reference) + " flags " + std::to_string(c.flags));
        // Starts with text in it, so the rows that expect "" show that a failing call clears the
        // result.
        StrStoreW result(u"stale");
        EXPECT_EQ(PathProcessorW::resolveRelativeUrl(result, c.base, c.reference, c.flags), c.outcome);
        EXPECT_EQ(result.view(), std::u16string_view(c.expected));
    }
}

TEST(UrlResolve, ResultMayBeTheBase)
{
    StrStoreW text(u"http://a/b/c.htm");
    // The base is the text of the result object itself, so it must be read before the result is
    // overwritten.
    EXPECT_EQ(PathProcessorW::resolveRelativeUrl(text, text.getText(), u"d.htm", 6), 0);
    EXPECT_EQ(text.view(), u"http://a/b/d.htm");
    // Flag 0x10 turns resolving off, so "e.htm" is dropped and the base stays as it is.
    EXPECT_EQ(PathProcessorW::resolveRelativeUrl(text, text.getText(), u"e.htm", 0x16), 0);
    EXPECT_EQ(text.view(), u"http://a/b/d.htm");
    // Only the scheme comes from the base here: "http:" is put before "//h/x". The status pointer
    // may be null.
    PathProcessorW::makeAbsolute(text, text, StrStoreW(u"//h/x"), nullptr);
    EXPECT_EQ(text.view(), u"http://h/x");
}

TEST(UrlResolve, ModeIsRequired)
{
    StrStoreW result;
    try {
        PathProcessorW::resolveRelativeUrl(result, u"http://a/", u"b", 4);
        // Reached only if the call returns; without this line a missing exception would go
        // unnoticed.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"2012121100: flag 1 or 2 is required");
    }
}

struct FoldCase {
    const char16_t* text;
    unsigned flags;
    const char16_t* expected;
    // 0 when folded, -2 when a ".." has no directory left to remove; the text is then empty.
    int status;
};

TEST(UrlResolve, FoldsDotSegments)
{
    const FoldCase cases[] = {
        {u"http://a/b/c/../d", 2, u"http://a/b/d", 0},
        {u"http://a/./b/./c", 2, u"http://a/b/c", 0},
        {u"http://a/b/../../c", 2, u"", -2},
        {u"http://a/../d", 2, u"", -2},
        {u"/site/sub/../x", 1, u"/site/x", 0},
        {u"/../x", 1, u"", -2},
        {u"a/..", 2, u"a/..", 0},
    };
    for (const FoldCase& c : cases) {
        StrStoreW result;
        // No row expects 7, so a call that fails to write the status is caught.
        int status = 7;
        PathProcessorW::foldDotSegments(result, c.text, c.flags, &status);
        EXPECT_EQ(result.view(), std::u16string_view(c.expected)) << toUtf8(c.text);
        EXPECT_EQ(status, c.status) << toUtf8(c.text);
    }
}

std::u16string repeated(std::u16string_view piece, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A reference or path that climbs back over a long base: each step cuts the
// base in place (these once copied the whole base per step).
TEST(UrlResolve, LongClimbsResolve)
{
    StrStoreW result;
    // The base has no host or leading slash and exactly as many segments as there are climbs.
    // Using up all of them counts as climbing above the root, not as an empty path.
    const std::u16string base = repeated(u"a/", 40000);
    const std::u16string parents = repeated(u"../", 40000);
    EXPECT_EQ(PathProcessorW::resolveRelativeUrl(result, base.c_str(), parents.c_str(), 2),
              PathProcessorW::ClimbsAboveRoot);
    EXPECT_EQ(result.view(), u"");
    // One segment more than there are climbs: 40000 steps remove "b/" and all but the first "a/",
    // and "c" is added to what remains.
    const std::u16string longer = u"http://h/" + base + u"b/";
    EXPECT_EQ(PathProcessorW::resolveRelativeUrl(result, longer.c_str(), (parents + u"c").c_str(), 2), 0);
    EXPECT_EQ(result.view(), u"http://h/a/c");

    int status = 7;
    // 39999 climbs over 40000 segments leave one "/a". The slash at the end is needed, because a
    // ".." that ends the text isn't folded.
    const std::u16string folded = u"http://h" + repeated(u"/a", 40000) + repeated(u"/..", 39999) + u"/";
    PathProcessorW::foldDotSegments(result, folded.c_str(), 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(result.view(), u"http://h/a/");
}

TEST(UrlResolve, FoldIntoItsOwnText)
{
    StrStoreW text(u"http://a/b/./c");
    // Source and result share one text here, as in ResultMayBeTheBase, and the null status shows
    // that a caller may ignore the outcome.
    PathProcessorW::foldDotSegments(text, text.getText(), 2, nullptr);
    EXPECT_EQ(text, u"http://a/b/c");
}

TEST(UrlResolve, FoldNeedsAMode)
{
    StrStoreW result;
    try {
        PathProcessorW::foldDotSegments(result, u"a/./b", 0, nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"2012121102");
    }
}

TEST(UrlResolve, NetworkPathNeedsASchemeInTheBase)
{
    StrStoreW result(u"stale");
    int status = 5;
    // The colon in "a//b:c" comes after the slashes, so it doesn't end a scheme. With no scheme to
    // lend to "//h/x" the result is emptied.
    PathProcessorW::makeAbsolute(result, StrStoreW(u"a//b:c"), StrStoreW(u"//h/x"), &status);
    EXPECT_EQ(result, u"");
    // Takes "ftp:" from the base and also folds the "/./" of the reference.
    PathProcessorW::makeAbsolute(result, StrStoreW(u"ftp://a/b"), StrStoreW(u"//h/./x"), &status);
    EXPECT_EQ(result, u"ftp://h/x");
    EXPECT_EQ(status, 0);
}

} // namespace
