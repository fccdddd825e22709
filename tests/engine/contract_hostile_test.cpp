// Pages made to keep the engine's checkers, or the libraries it calls, busy
// far longer than any real page: each is checked within the engine's bounds,
// and where a check was cut short or left out, a message flagged for the note
// says which and why. How long they take is measured in bench/engine, never here.

#include "tests/engine/checkerfixtures.h"
#include "tests/support/hostilepages.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace HostilePages;

namespace {

const std::string html4Head =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";

// Twelve levels of entities of ten references each, starting from "lol", and
// `use` the page's body.
std::vector<std::string> entityLaughs(const std::string& first, const std::string& body)
{
    // The first entity is "lol" and e1 to e11 each hold ten references to the one before. A single
    // &e11; thus stands for 10^11 copies, about 300 billion characters, from a page of a few
    // lines.
    std::vector<std::string> page = {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" ["};
    page.push_back("<!ENTITY " + first + " \"lol\">");
    for (int level = 1; level < 12; ++level)
        page.push_back("<!ENTITY e" + std::to_string(level) + " \"" +
                       repeated(level == 1 ? "&" + first + ";" : "&e" + std::to_string(level - 1) + ";", 10) + "\">");
    page.push_back("]>");
    page.push_back("<html><head><title>t</title></head><body>" + body + "</body></html>");
    return page;
}

// Inline elements of twenty kinds, each with 999 attributes, left open: Tidy
// copies them, attributes and all, into every paragraph that follows.
std::vector<std::string> inlineElementsLeftOpen()
{
    // 999 attributes keep each tag just below the bound of 1000, so that the attribute message
    // does not apply and the work of copying is what gets tested. Twenty such tags carry 19,980
    // attributes, and the thousand paragraphs below multiply that to nearly 20 million.
    const char* kinds[] = {"b",  "i",  "u",   "s",    "em",  "strong", "small", "big", "code", "tt",
                           "sub", "sup", "kbd", "samp", "var", "cite",   "dfn",   "abbr", "q",   "strike"};
    std::string open = "<p>";
    for (const char* kind : kinds) open += std::string("<") + kind + attributes(999) + ">";
    std::vector<std::string> page = {html5Head, open + "</p>"};
    for (int i = 0; i < 1000; ++i) page.push_back("<p>x</p>");
    page.push_back(pageTail);
    return page;
}

// One page with what is expected of it. The members from dtd on have defaults, so a row that ends
// early states that no check was cut short. A flagged message is compared by its whole text, while
// said needs to be found just somewhere inside a message.
struct Case {
    const char* what;
    int32_t kind;
    const char* name;
    std::vector<std::string> lines;
    bool dtd = false;          // configuration flag 1030: the page checked against its DTD
    std::string noted = {};    // the message flagged for the note; empty: none, and no note
    int32_t line = 0;          // where that message stands (0: anywhere)
    int32_t character = 0;
    std::string said = {};     // a message also said, by a part of its text
    // Zero is a real expectation, "no messages", so "do not care" needs a negative value.
    int32_t count = -1;        // how many messages there are (-1: any number)
};

} // namespace

TEST_F(EngineContract, HostilePagesAreCheckedWithinTheLibrariesBounds)
{
    // Every checker the engine runs in its own process, as the fuzz harness has them.
    for (auto [id, mask] : {std::pair{1021, 0x100000u}, {1022, 0x1u}, {1029, 0x1u}, {1032, 0x10000u}, {1037, 0x1u}})
        ASSERT_EQ(e.ZorpSetFlag(cfg, id, mask, 1), 0);
    // The texts below are compared exactly with the engine's, because they tell the user which
    // checks were left out.
    const std::string tooManyAttributes = "A tag has more than 1000 attributes: the HTML checks and the accessibility "
                                          "checks read only the first 1000 of each such tag.";
    const std::string tidyStopped =
        "HTML Tidy needed more work on this page than the engine allows: the accessibility checks were stopped.";
    const std::string parserStopped =
        "The HTML parser needed more work on this page than the engine allows: the HTML checks were not made.";
    std::string emphases = "<p>";
    // The differing ids matter. HTML's parsing rules keep at most three identical formatting
    // elements open for reopening, but these are all distinct, so each of the 2000 paragraphs that
    // follow would reopen all 1900, or 3.8 million elements. The case with a thousand plain font
    // tags is the counterpart: there the parser keeps three, and no note is expected.
    for (int i = 0; i < 1900; ++i) emphases += "<em id=\"e" + std::to_string(i) + "\">";
    std::vector<std::string> defaults = {"<?xml version=\"1.0\"?>", "<!DOCTYPE top [", "<!ELEMENT top (r*)>",
                                         "<!ELEMENT r EMPTY>"};
    // Each of the 3000 empty elements in the body would have 2000 declared defaults to look
    // through, 6 million steps in all. No element carries an attribute of its own, so the bound on
    // attributes per tag is not what stops this page.
    for (int i = 0; i < 2000; ++i) defaults.push_back("<!ATTLIST r a" + std::to_string(i) + " CDATA \"v\">");
    defaults.push_back("]>");
    defaults.push_back("<top>" + repeated("<r/>", 3000) + "</top>");
    const std::string entitiesUnread = "The entities that the internal subset of the document type declaration "
                                       "declares expand to more text than the engine allows the SGML parser; the "
                                       "subset was not read.";
    std::string deepThenDefinitions = html5Head + repeated("<div>", 1990);
    std::vector<std::string> deep = {deepThenDefinitions};
    // The div elements are never closed, so a parser that searches the open elements for every
    // item would take about 1990 times 150,000 steps, nearly 300 million.
    for (int i = 0; i < 150000; ++i) deep.push_back("<dd>x");
    std::string labelRun;
    // Labels "l0: l1: ... l899: " before one statement, so all 900 are in force at once. Each of
    // the three repeats in the case then declares l0 a second time, and the last line continues to
    // a label that marks a block instead of a loop: four messages.
    for (int i = 0; i < 900; ++i) labelRun += "l" + std::to_string(i) + ": ";
    std::string candidates;
    // Gives "i0.png 1w, i1.png 2w, " and so on, all widths different. The "z.png 1w" added in the
    // case repeats the width of the very first candidate, which must be named in the message.
    // Comparing all pairs would take about 1.8 billion steps.
    for (int i = 0; i < 60000; ++i) candidates += "i" + std::to_string(i) + ".png " + std::to_string(i + 1) + "w, ";

    // Where a place is given, it is the start of the tag at fault, even in odd surroundings. In
    // the frameset row the texts before "<p" take 15, 6, 10, 8 and 1 characters, which puts it at
    // column 41; after "<?x > " it is column 7. The repeated "colspan=" has no blanks between, so
    // it is one attribute with a very long value and not 120,000 attributes.
    Case cases[] = {
        {"one element with 20,000 attributes", 6, "page.html",
         {html5Head, "<p" + attributes(20000, "=\"v\"") + ">x</p>", pageTail}, false, tooManyAttributes, 2, 1},
        {"a tag only a parser ignoring the script element reads", 6, "page.html",
         {"<!DOCTYPE html><html><frameset><script>a<p" + attributes(1500) + "></script></frameset></html>"},
         false, tooManyAttributes, 1, 41},
        {"an XML element with 100,000 attributes", 6, "page.xml",
         {"<?xml version=\"1.0\"?>", "<r" + attributes(100000, "=\"v\"") + "/>"}, false,
         "A tag has more than 1000 attributes: the XML checks read only the first 1000 of each such tag.", 2, 1, {},
         1},
        {"attribute defaults declared 2000 times for 3000 elements", 6, "page.xml", defaults, false,
         "The internal subset declares more attributes for the document's elements than the engine allows the XML "
         "parser to look through: the XML checks were not made."},
        {"a tag behind an unclosed processing instruction", 6, "page.html",
         {html5Head, "<?x > <p" + attributes(1500) + "> ?>", pageTail}, false, tooManyAttributes, 2, 7},
        {"attributes repeated by Tidy into a thousand paragraphs", 6, "page.html", inlineElementsLeftOpen(), false,
         tidyStopped},
        {"definitions under 1990 open elements", 6, "page.html", deep, false, tidyStopped},
        {"1900 emphases left open, copied into every paragraph", 6, "page.html",
         {html5Head, emphases + "</p>" + repeated("<p>x\n", 2000), pageTail}, false, parserStopped},
        {"a thousand fonts left open over paragraphs", 6, "page.html",
         {html5Head, "<p>" + repeated("<font>", 1000) + "</p>", repeated("<p>x</p>", 5000), pageTail}},
        {"colspan written 120,000 times", 6, "page.html",
         {html5Head, "<table><tr><th " + repeated("colspan=", 120000) + ">x</th></tr></table>", pageTail}},
        {"a srcset of 60,000 candidates, the last width repeated", 6, "page.html",
         {html5Head, "<img alt=\"\" sizes=\"100vw\" srcset=\"" + candidates + "z.png 1w\">", pageTail}, false, {},
         0, 0, "Width for image \xe2\x80\x9cz.png\xe2\x80\x9d is identical to width for image \xe2\x80\x9ci0.png\xe2\x80\x9d."},
        {"labels in runs of 900, the first repeated before a loop", 14, "labels.js",
         {repeated(labelRun + "l0: for (;;) { continue l1; }", 3), labelRun + "{ continue l0; }"}, false, {}, 0, 0,
         "Label \"l0\" has already been declared.", 4},
        {"entities twelve levels of ten deep", 6, "page.html", entityLaughs("e0", "<p>&e11;</p>"), true,
         entitiesUnread},
        {"entities expanding in an attribute value", 6, "page.html",
         entityLaughs("e0", "<p title=\"&e11;\">x</p>"), true, entitiesUnread},
        {"entities expanding to white space", 6, "page.html", entityLaughs("e0", "&e11;<p>x</p>"), true,
         entitiesUnread},
        {"the default entity standing for every reference", 6, "page.html",
         entityLaughs("#DEFAULT", "<p>&undeclared;</p>"), true, entitiesUnread},
        {"a few entities of the page's own", 6, "page.html",
         {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [", "<!ENTITY name \"Zorp\">",
          "<!ENTITY greeting \"Hello, &name;!\">", "]>",
          "<html><head><title>t</title></head><body><p>&greeting;</p></body></html>"},
         true},
    };
    for (const auto& c : cases) {
        // The configuration is shared by all rows, so the flag is written each time, also to 0;
        // otherwise a row with dtd set would change the rows after it.
        ASSERT_EQ(e.ZorpSetFlag(cfg, 1030, 0x1, c.dtd ? 1 : 0), 0);
        int32_t result = runLines(cfg, c.kind, c.lines, c.name);
        ASSERT_GE(result, 0) << c.what;
        const auto messages = messagesOf(result);
        const std::string note = text(e.ZorpGetStringW(result, 9005));
        if (c.noted.empty()) {
            // A page that was checked in full must say so in both places: no message with bit
            // 0x40, and an empty note.
            for (const auto& m : messages) EXPECT_FALSE(m.flags & 0x40) << c.what << ": " << m.text;
            EXPECT_EQ(note, "") << c.what;
        } else {
            // Where several checks were cut short, each says so.
            auto noted = std::find_if(messages.begin(), messages.end(),
                                      [&](const ReadMessage& m) { return (m.flags & 0x40) && m.text == c.noted; });
            // Has to be an ASSERT, since the lines below dereference the iterator.
            ASSERT_NE(noted, messages.end()) << c.what;
            if (c.line > 0) {
                EXPECT_EQ(noted->line, c.line) << c.what;
            }
            if (c.character > 0) {
                EXPECT_EQ(noted->character, c.character) << c.what;
            }
            // Type 1 is an error: a check that was cut short must not pass for a mere remark.
            EXPECT_EQ(noted->type, 1) << c.what;
            EXPECT_EQ(note, "The document was only partly checked.") << c.what;
        }
        if (c.count >= 0) {
            EXPECT_EQ(static_cast<int32_t>(messages.size()), c.count) << c.what << "\n" << describe(messages);
        }
        if (!c.said.empty()) {
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                    [&](const ReadMessage& m) { return m.text.find(c.said) != std::string::npos; }))
                << c.what;
        }
        e.ZorpFreeHandle(result, 0);
    }
}

// Tidy as a tool stops at the same bounds, and then leaves the document as it was.
TEST_F(EngineContract, TidyStoppedAtItsBoundsChangesNothing)
{
    // If each paragraph receives all 1900 open font elements, that makes 209 million copies. The
    // case above with 1000 fonts over 5000 paragraphs comes to 5 million and runs through without
    // a note.
    std::vector<std::string> page = {html5Head, "<p>" + repeated("<font>", 1900) + "</p>"};
    for (int i = 0; i < 110000; ++i) page.push_back("<p>x</p>");
    page.push_back(pageTail);
    int32_t result = runLines(cfg, 13, page);
    ASSERT_GE(result, 0);
    EXPECT_EQ(e.ZorpGetFlag(result, 3001, 0x2), 1);
    const auto messages = messagesOf(result);
    // The stop message stands alone, without findings from the part that Tidy had already worked
    // through.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "HTML Tidy needed more work on this document than the engine allows; it was not changed.");
    e.ZorpFreeHandle(result, 0);
}
