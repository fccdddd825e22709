/*
 * Checks the helpers that split, classify and convert paths and URLs, with the slash as the folder
 * separator. Tables of inputs run through the static functions of PathProcessorW, and a failing
 * input is reported as UTF-8. Results go into a string passed by the caller, which several tests
 * fill beforehand to show that old content is replaced. Only the full-path test depends on the
 * process, through its working folder.
 */
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PathProcessor, FileNamePart)
{
    // The found flag tells whether a separator was met, not whether a name is left: b.htm alone
    // gives its name with false, while /a/ gives an empty name with true. In URL mode a colon
    // separates as well, so mailto:x yields x.
    struct Case {
        const char16_t* text;
        bool urlMode;
        const char16_t* expected;
        bool found;
    } const cases[] = {
        {u"/a/b.htm", false, u"b.htm", true},
        {u"/a/b:c", false, u"b:c", true},   // ':' belongs to a file name
        {u"b.htm", false, u"b.htm", false},
        {u"/a/", false, u"", true},
        {u"http://a/b.htm", true, u"b.htm", true},
        {u"mailto:x", true, u"x", true},
    };
    for (const Case& c : cases) {
        StrStoreW result;
        EXPECT_EQ(PathProcessorW::getFileNamePart(result, c.text, c.urlMode), c.found) << toUtf8(c.text);
        EXPECT_EQ(result.view(), std::u16string_view(c.expected)) << toUtf8(c.text);
    }
    StrStoreW result(u"stale");
    EXPECT_FALSE(PathProcessorW::getFileNamePart(result, nullptr, true));
    EXPECT_EQ(result, u"");
}

TEST(PathProcessor, UrlFileName)
{
    // A trailing slash does not give an empty name: the last folder is returned with its slash, as
    // b/. The query is cut off without any flag, a fragment only with flag 2.
    struct Case {
        const char16_t* url;
        unsigned flags;
        const char16_t* expected;
    } const cases[] = {
        {u"http://a/b/c.htm?x=1", 0, u"c.htm"},
        {u"http://a/b/", 0, u"b/"},
        {u"c.htm#top", 0, u"c.htm#top"},
        {u"c.htm#top", 2, u"c.htm"},
        {u"http://a/b.php?u=/x", 0, u"x"},
        {u"http://a/b/?x", 0, u""},
        {u"/", 0, u"/"},
        {u"", 0, u""},
    };
    for (const Case& c : cases) {
        StrStoreW result(u"stale");
        PathProcessorW::getUrlFileName(result, c.url, c.flags);
        EXPECT_EQ(result.view(), std::u16string_view(c.expected)) << toUtf8(c.url);
    }
}

TEST(PathProcessor, FragmentAndQueryRemovalOnItsOwnText)
{
    // Source and destination are the same string, so the functions must not clear the destination
    // before they have read the source. The fragment is cut at the last # (leaving #c), the query
    // at the first question mark.
    StrStoreW text(u"http://a/b?x=1?y#c#d");
    PathProcessorW::removeFragment(text, text.getText());
    EXPECT_EQ(text, u"http://a/b?x=1?y#c");
    PathProcessorW::removeQuery(text, text.getText());
    EXPECT_EQ(text, u"http://a/b");
    // With neither mark left in the text, both calls must keep it unchanged.
    PathProcessorW::removeFragment(text, text.getText());
    PathProcessorW::removeQuery(text, text.getText());
    EXPECT_EQ(text, u"http://a/b");
}

TEST(PathProcessor, Classification)
{
    // isUrl looks for a colon ahead of any slash, so C:\x and 1a:b count but a/b:c does not;
    // hasUrlScheme is stricter and turns down 1a:b. A folder path ends in a slash once its query
    // is ignored, and such a path is not a local absolute one, although isDrivePath accepts it.
    struct Case {
        const char16_t* text;
        bool url, scheme, folder, localAbsolute, drive1, drive2;
    } const cases[] = {
        {u"http://a/b", true, true, false, false, false, false},
        {u"  mailto:x@y ", true, false, false, false, false, false},
        {u"C:\\x", true, true, false, false, false, false},
        {u"a/b:c", false, false, false, false, false, false},
        {u"?q:x", true, false, false, false, false, false},
        {u"1a:b", true, false, false, false, false, false},
        {u"/site/a.htm", false, false, false, true, true, true},
        {u"/site/", false, false, true, false, true, true},
        {u"/site/?x", false, false, true, false, true, true},
        {u"site/a.htm", false, false, false, false, false, false},
        {u"", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(PathProcessorW::isUrl(c.text), c.url);
        EXPECT_EQ(PathProcessorW::hasUrlScheme(c.text), c.scheme);
        EXPECT_EQ(PathProcessorW::isFolderPath(c.text), c.folder);
        EXPECT_EQ(PathProcessorW::isLocalAbsolutePath(c.text), c.localAbsolute);
        EXPECT_EQ(PathProcessorW::isDrivePath(c.text, 1), c.drive1);
        EXPECT_EQ(PathProcessorW::isDrivePath(c.text, 2), c.drive2);
        EXPECT_FALSE(PathProcessorW::isDrivePath(c.text, 0));
    }
    EXPECT_FALSE(PathProcessorW::isUrl(nullptr));
    EXPECT_FALSE(PathProcessorW::isDrivePath(nullptr, 1));
}

TEST(PathProcessor, FileUrlToPath)
{
    // A result of 0 leaves the text as it was. Escapes are decoded as UTF-8, so %C3%a9 becomes the
    // single character U+00E9. An escaped zero, which would end the text, and the incomplete %2
    // are kept as written.
    struct Case {
        const char16_t* url;
        const char16_t* expected;
        int result;
    } const cases[] = {
        {u"file:///home/u/a.htm", u"/home/u/a.htm", 1},
        {u"FILE:/home/u", u"/home/u", 1},
        {u"file:////home/u", u"/home/u", 1},
        {u"file:///home/My%20Docs/%C3%a9.htm", u"/home/My Docs/\u00e9.htm", 1},
        {u"file:///a%00b%2", u"/a%00b%2", 1},
        {u"file:///\u00e9%41", u"/\u00e9A", 1},
        {u"http://a/", u"http://a/", 0},
        {u"file:a", u"file:a", 0},
    };
    for (const Case& c : cases) {
        StrStoreW text(c.url);
        EXPECT_EQ(PathProcessorW::fileUrlToPath(text), c.result) << toUtf8(c.url);
        EXPECT_EQ(text.view(), std::u16string_view(c.expected)) << toUtf8(c.url);
    }
}

TEST(PathProcessor, PathToFileUrlAndBack)
{
    // Blank, #, ? and % would change the meaning of a URL and are escaped, U+00E9 as its two UTF-8
    // bytes. Escaping the percent sign itself as %25 is what makes the way back exact.
    const char16_t* path = u"/home/My Docs/\u00e9#1?%.htm";
    StrStoreW url;
    PathProcessorW::pathToFileUrl(url, path);
    EXPECT_EQ(url, u"file:///home/My%20Docs/%C3%A9%231%3F%25.htm");
    EXPECT_EQ(PathProcessorW::fileUrlToPath(url), 1);
    EXPECT_EQ(url, path);
}

std::u16string workingFolder()
{
    char buffer[4096];
    return fromUtf8(getcwd(buffer, sizeof buffer));
}

TEST(PathProcessor, FullPath)
{
    const std::u16string cwd = workingFolder();
    // Only the root folder already ends in a slash; adding one there would make the expected path
    // start with two.
    const std::u16string cwdSlash = cwd == u"/" ? cwd : cwd + u"/";
    // Dot parts and doubled slashes are resolved, a trailing slash is kept, and .. at the root
    // stays at the root. A URL is returned untouched, its .. included. The last case is 4101
    // characters long, more than a 4096 character buffer could hold.
    struct Case {
        std::u16string text;
        std::u16string expected;
    } const cases[] = {
        {u"a/./b/../c.htm", cwdSlash + u"a/c.htm"},
        {u"/x//y/../z/", u"/x/z/"},
        {u"/../..", u"/"},
        {u"/a/b", u"/a/b"},
        {u"HTTPS://a/../b", u"HTTPS://a/../b"},
        {u"", u""},
        {u"/" + std::u16string(4100, u'x'), u"/" + std::u16string(4100, u'x')},
    };
    for (const Case& c : cases) {
        StrStoreW path(std::u16string_view(c.text));
        PathProcessorW::makeFullPath(path);
        EXPECT_EQ(path.view(), c.expected) << toUtf8(c.text);
    }
}

TEST(PathProcessor, JoinPath)
{
    // Exactly one slash ends up between two parts, whether they bring none, one or two; an empty
    // part adds none.
    EXPECT_EQ(joinPath(u"/a", u"b"), u"/a/b");
    EXPECT_EQ(joinPath(u"/a/", u"/b", u"c.htm"), u"/a/b/c.htm");
    EXPECT_EQ(joinPath(u"/", u"b"), u"/b");
    EXPECT_EQ(joinPath(u"", u"b"), u"b");
    EXPECT_EQ(joinPath(u"/a", u""), u"/a");
}

} // namespace
