/*
 * Runs small pages through the engine and checks what a result tells about links: where each one
 * stands, how it is classed, what is remarked on its writing and which absolute URL it makes. A
 * result holds named arrays. A test first turns a name into an index with 23000, then reads
 * entries by that index, as texts with 20000 or as integers with 45000. Indexes belong to one
 * result, and a negative one means that the result has no such array. Resolving a link needs a
 * base, set on the result with 9004 before 42001 is called.
 */
#include "tests/engine/enginefixture.h"

namespace {

// One string is one line of the page, so positions in the tests follow from this text: moving a
// line or adding a space shifts the expected lines and columns. The id "top" gives "#top" its
// target, while "#nowhere" has none. The blanks inside the title are there to be trimmed.
const std::vector<std::string> linkedPage = {
    "<!DOCTYPE html>",
    "<html lang=\"en\"><head><title> Links page </title>",
    "<meta name=\"description\" content=\"A page of links\">",
    "<link rel=\"stylesheet\" href=\"css/site.css\" type=\"text/css\">",
    "<script src=\"../js/app.js\"></script></head>",
    "<body><p id=\"top\">",
    "  <a href=\"about.html\">about</a> <img src=\"/img/logo.png\" alt=\"logo\">",
    "  <a href=\"mailto:someone@example.com\">mail</a>",
    "  <a href=\"#top\">up</a> <a href=\"#nowhere\">lost</a>",
    "  <a href=\"https://example.org/x/../y?q=1#f\">abs</a>",
    "</p></body></html>",
};

// Indexes of parallel arrays: entry i of each one describes the same link i.
struct LinkArrays {
    int32_t links, types, lines, chars, flags, status, statusText;
};

LinkArrays arraysOf(int32_t result)
{
    const auto& e = engine();
    auto index = [&](const char16_t* name) { return e.ZorpGetInteger4EZW(result, 23000, name); };
    return {index(u"links"), index(u"linkstypes"), index(u"links_line"), index(u"links_char"),
            index(u"links_flags"), index(u"links_statusint_loc"), index(u"links_statusstring_loc")};
}

} // namespace

TEST_F(EngineContract, LinksWithTypesPositionsAndFlags)
{
    int32_t result = runLines(cfg, 6, linkedPage, "/site/docs/index.html");
    ASSERT_GE(result, 0);
    LinkArrays a = arraysOf(result);
    // A missing array would pass a negative index to the reads below, so the test stops here.
    for (int32_t index : {a.links, a.types, a.lines, a.chars, a.flags, a.status, a.statusText}) ASSERT_GE(index, 0);
    EXPECT_LT(e.ZorpGetInteger4EZW(result, 23000, u"no such array"), 0);
    ASSERT_EQ(e.ZorpGetInteger2EZ(result, 15008, a.links), 8);

    struct Case {
        const char* text;
        const char* type;
        int32_t line, character, flags, localStatus;
    } cases[] = {
        {"css/site.css", "link href", 4, 30, 0x80, 1},
        {"../js/app.js", "script src", 5, 14, 0x40, 1},
        {"about.html", "a href", 7, 12, 0, 1},
        {"/img/logo.png", "img src", 7, 44, 0x200, 1},
        {"mailto:someone@example.com", "a href", 8, 12, 0x100, 1},
        {"#top", "a href", 9, 12, 0x1, 2},
        {"#nowhere", "a href", 9, 34, 0x1, 3},
        {"https://example.org/x/../y?q=1#f", "a href", 10, 12, 0, 1},
    };
    for (int32_t i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, a.links, i)), c.text);
        EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, a.types, i)), c.type) << c.text;
        EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, a.lines, i), c.line) << c.text;
        EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, a.chars, i), c.character) << c.text;
        EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, a.flags, i), c.flags) << c.text;
        EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, a.status, i), c.localStatus) << c.text;
    }
    // Eight links have the indexes 0 to 7, so 8 is one past the end and gives null.
    EXPECT_EQ(e.ZorpGetString4W(result, 20000, a.links, 8), nullptr);
    EXPECT_EQ(e.ZorpGetString4W(result, 20000, a.lines, 0), nullptr);   // integers are not texts

    // Reads entry 0 of a named array, for values that a page has once.
    auto first = [&](const char16_t* name) {
        return text(e.ZorpGetString4W(result, 20000, e.ZorpGetInteger4EZW(result, 23000, name), 0));
    };
    EXPECT_EQ(first(u"documenttitletext"), "Links page");
    EXPECT_EQ(first(u"metadesctext"), "A page of links");
    // This page has no base element, and the array is then absent, not empty.
    EXPECT_LT(e.ZorpGetInteger4EZW(result, 23000, u"basehref"), 0);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, CommentsOnHowLinksAreWritten)
{
    // Five links over two lines, in the order of the table below; the comments array is read with
    // the same index as the links. In C++ source the double backslash is a single one in the page.
    int32_t result = runLines(cfg, 8, {"<a href=\"fine.html\">a</a><a href=\"my page.html\">b</a>",
                                       "<a href=\"dir\\page.html\">c</a><a href=\" x.html\">d</a><a href=\"\">e</a>"});
    int32_t comments = e.ZorpGetInteger4EZW(result, 23000, u"linkscomments");
    ASSERT_GE(comments, 0);
    struct Case {
        const char* mentions;
    } cases[] = {{""}, {"spaces"}, {"backslash"}, {"white space"}, {"empty"}};
    for (int32_t i = 0; i < 5; ++i) {
        std::string comment = text(e.ZorpGetString4W(result, 20000, comments, i));
        // An empty text is found in every string, so the link without a remark needs an exact
        // comparison; the search below would pass whatever the comment said.
        if (*cases[i].mentions == 0) {
            EXPECT_EQ(comment, "");
        } else {
            EXPECT_NE(comment.find(cases[i].mentions), std::string::npos) << comment;
        }
    }
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, AbsoluteUrlsOfLinkTexts)
{
    // The page only provides a result to work on: the links resolved below are passed in as texts
    // and need not occur in it.
    int32_t result = runLines(cfg, 6, linkedPage);
    // The last segment of the base path is dropped before a relative link is joined: /a/b/c
    // becomes /a/b/, and "../../d" climbs from there to /d. A fragment or a query alone keeps the
    // whole document name, and "//" takes just the scheme from the base. A link that is already
    // absolute ignores the base but still has its dots resolved. A local path becomes a file URL
    // with blanks as %20.
    struct Case {
        const char16_t* base;
        const char16_t* link;
        const char* absolute;
    } cases[] = {
        {u"http://example.com/docs/index.html", u"about.html", "http://example.com/docs/about.html"},
        {u"http://example.com/docs/index.html", u"../js/app.js", "http://example.com/js/app.js"},
        {u"http://example.com/docs/index.html", u"/img/logo.png", "http://example.com/img/logo.png"},
        {u"http://example.com/docs/index.html", u"#top", "http://example.com/docs/index.html#top"},
        {u"http://example.com/docs/index.html", u"?page=2", "http://example.com/docs/index.html?page=2"},
        {u"http://example.com/docs/", u"//cdn.example.net/a.js", "http://cdn.example.net/a.js"},
        {u"http://example.com", u"a.html", "http://example.com/a.html"},
        {u"https://example.com/a/b/c", u"../../d", "https://example.com/d"},
        {u"http://example.com/", u"https://example.org/x/../y?q=1#f", "https://example.org/y?q=1#f"},
        {u"/site/docs/index.html", u"css/site.css", "file:///site/docs/css/site.css"},
        {u"/site/my docs/index.html", u"a.html", "file:///site/my%20docs/a.html"},
        {u"", u"about.html", ""},
        {u"not a base", u"about.html", ""},
    };
    for (const auto& c : cases) {
        // Each round replaces the base of the same result. An empty or unusable base is accepted
        // here with 0 as well; it shows only in the next call, which then gives an empty text.
        EXPECT_EQ(e.ZorpSetStringW(result, 9004, c.base), 0);
        EXPECT_EQ(text(e.ZorpGetString8W(result, 42001, c.link)), c.absolute) << text(c.base) << " + " << text(c.link);
    }
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, BaseElementAndLinkCheckOnly)
{
    // The unknown element foo gives validation something to report, which tells the two kinds of
    // run below apart.
    std::vector<std::string> page = {"<html><head><base href=\"http://example.com/root/\"><title>B</title></head>",
                                     "<body><a href=\"x.html\">x</a><foo>unknown</foo></body></html>"};
    int32_t linksOnly = runLines(cfg, 8, page);
    ASSERT_GE(linksOnly, 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(linksOnly, 6003), 0);
    int32_t base = e.ZorpGetInteger4EZW(linksOnly, 23000, u"basehref");
    ASSERT_GE(base, 0);
    EXPECT_EQ(text(e.ZorpGetString4W(linksOnly, 20000, base, 0)), "http://example.com/root/");
    int32_t links = e.ZorpGetInteger4EZW(linksOnly, 23000, u"links");
    // One link, not two: the address of the base element is kept in "basehref" and is not counted
    // among the links.
    ASSERT_EQ(e.ZorpGetInteger2EZ(linksOnly, 15008, links), 1);
    e.ZorpSetStringW(linksOnly, 9004, e.ZorpGetString4W(linksOnly, 20000, base, 0));
    EXPECT_EQ(text(e.ZorpGetString8W(linksOnly, 42001, u"x.html")), "http://example.com/root/x.html");

    int32_t validated = runLines(cfg, 6, page);
    EXPECT_GT(e.ZorpGetIntegerEZ(validated, 6003), 0);
    // The index is looked up again, as the one found above belongs to the other result.
    EXPECT_EQ(e.ZorpGetInteger2EZ(validated, 15008, e.ZorpGetInteger4EZW(validated, 23000, u"links")), 1);
    e.ZorpFreeHandle(linksOnly, 0);
    e.ZorpFreeHandle(validated, 0);
}
