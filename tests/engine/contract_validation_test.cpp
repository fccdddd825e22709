/*
 * Runs validation jobs on HTML and XML and checks what can be read from the result: the messages
 * with their types and places, the counts, the outline, the tag table, the links and the XML
 * export. One page with a known fault on each of several lines serves several tests. Most runs
 * hand their lines over through a helper, but where a mode or a file path is needed the job handle
 * is filled by hand. Messages count from 1, while outline rows, table rows and links count from 0.
 */
#include "tests/engine/enginefixture.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// Tests refer to the faults by line number, so a line put in or taken out shifts the numbers
// expected below.
const std::vector<std::string> faultyPage = {
    "<!DOCTYPE html>",                                          // 1
    "<html lang=\"en\">",                                       // 2
    "<head><title>Faults</title></head>",                       // 3
    "<body>",                                                   // 4
    "<div><span>never closed",                                  // 5 unclosed element
    "</div>",                                                   // 6
    "<p frobnicate=\"yes\">unknown attribute</p>",              // 7
    "<img src=\"picture.png\">",                                // 8 missing alt
    "<p id=\"twice\">one</p><p id=\"twice\">two</p>",           // 9 duplicate id
    "<p><b><i>crossed</b></i></p>",                             // 10 bad nesting
    "</body>",
    "</html>",
};

// Looks for a part of the text at a given type and line, so further messages and other wording
// around that part do not matter.
bool hasMessage(const std::vector<ReadMessage>& messages, int32_t type, int32_t line, const std::string& part)
{
    return std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
        return m.type == type && m.line == line && m.text.find(part) != std::string::npos;
    });
}

} // namespace

TEST_F(EngineContract, HtmlFaultsGiveTypedMessagesAtTheirLines)
{
    int32_t result = runLines(cfg, 6, faultyPage);
    ASSERT_GE(result, 0);
    auto messages = messagesOf(result);
    struct Case {
        const char* fault;
        int32_t type, line;
        const char* part;
    } cases[] = {
        {"unclosed element", 1, 5, "span"},   // at the element left open
        {"unknown attribute", 1, 7, "frobnicate"},
        {"missing alt", 1, 8, "alt"},
        {"duplicate id", 1, 9, "twice"},
        {"bad nesting", 1, 10, "b"},
    };
    // Several messages may fall on one line, so each fault only has to appear somewhere in the
    // list.
    for (const auto& c : cases) EXPECT_TRUE(hasMessage(messages, c.type, c.line, c.part)) << c.fault;
    for (const auto& m : messages) {
        EXPECT_GE(m.id, 1) << m.text;
        EXPECT_FALSE(m.category.empty()) << m.text;
        // Not every message belongs to a place in the document; only one with a line must have a
        // character, counted from 1.
        if (m.line > 0) {
            EXPECT_GE(m.character, 1) << m.text;
        }
        EXPECT_EQ(text(e.ZorpGetString6W(27000, m.type)).empty(), false);
    }
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, CountsAgreeWithTheMessageList)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"faulty page", faultyPage},
        {"clean page", {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>T</title></head>",
                        "<body><p>fine</p></body></html>"}},
        {"empty document", {}},
        // libtidy loses memory on these (fuzz/lsan.supp names it).
        {"XML declarations left open", {"<?xml t", "<?xml version=\"1.0\"?>", "<html><body><p>x</p></body></html>"}},
    };
    // The number of each type in the list must equal the count the engine reports for it: types 1
    // to 4 go with 6000, 6001, 6008 and 6007.
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, c.lines);
        ASSERT_GE(result, 0) << c.what;
        auto messages = messagesOf(result);
        auto count = [&](int32_t type) {
            return static_cast<int32_t>(std::count_if(messages.begin(), messages.end(),
                                                      [&](const ReadMessage& m) { return m.type == type; }));
        };
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), count(1)) << c.what;
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), count(2)) << c.what;
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6008), count(3)) << c.what;
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6007), count(4)) << c.what;
        // Messages count from 1, so the number of messages plus one is the first index past the
        // end; for an empty list that is 1. Numbers then read as -1 and texts as null.
        EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15000, static_cast<int32_t>(messages.size()) + 1), -1);
        EXPECT_EQ(e.ZorpGetString2W(result, 12001, static_cast<int32_t>(messages.size()) + 1), nullptr);
        e.ZorpFreeHandle(result, 0);
    }
    // Counts that agree could still both include false messages, so a clean page must have no
    // errors and no warnings at all.
    int32_t clean = runLines(cfg, 6, {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>T</title></head>",
                                      "<body><p>fine</p></body></html>"});
    EXPECT_EQ(e.ZorpGetIntegerEZ(clean, 6000), 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(clean, 6001), 0);
    e.ZorpFreeHandle(clean, 0);
}

TEST_F(EngineContract, ModesAndMessageIdSettingsShapeTheList)
{
    int32_t full = runLines(cfg, 6, faultyPage);
    auto all = messagesOf(full);
    ASSERT_FALSE(all.empty());
    // The mode is an index into the configuration's list of mode names; the name is checked first
    // so that the test fails here if the order changes.
    int32_t errorsOnlyMode = 2;
    ASSERT_EQ(text(e.ZorpGetString2W(cfg, 11000, errorsOnlyMode)), "Errors only");

    // The job is built by hand because the mode has to be set on it. Each setting of 8002 adds one
    // more line to the document, so the lines must go in order.
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 6);
    e.ZorpSetInteger(job, 5004, errorsOnlyMode);
    for (const auto& line : faultyPage) e.ZorpSetStringW(job, 8002, u16(line).c_str());
    int32_t errorsOnly = e.ZorpRunJob(0, cfg, job, 0);
    for (const auto& m : messagesOf(errorsOnly)) EXPECT_EQ(m.type, 1) << m.text;
    // Leaving out the other types must not lose an error: the count stays that of the full run.
    EXPECT_EQ(e.ZorpGetIntegerEZ(errorsOnly, 6000), e.ZorpGetIntegerEZ(full, 6000));

    // Disable the first message's ID and make the second's a comment.
    e.ZorpSetInteger2(cfg, 13001, all[0].id, 0);
    // The last message stands for the second ID. If it shares the first one's ID, -1 turns this
    // part off: IDs start at 1, so no message matches it below.
    int32_t changedId = all[0].id == all.back().id ? -1 : all.back().id;
    if (changedId > 0) e.ZorpSetInteger2(cfg, 13000, changedId, 3);
    // The settings are on the configuration, so they apply to this new run; the results made
    // earlier keep their lists.
    int32_t shaped = runLines(cfg, 6, faultyPage);
    for (const auto& m : messagesOf(shaped)) {
        EXPECT_NE(m.id, all[0].id);
        if (m.id == changedId) {
            EXPECT_EQ(m.type, 3);
        }
    }
    for (int32_t h : {full, errorsOnly, shaped, job}) e.ZorpFreeHandle(h, 0);
}

TEST_F(EngineContract, LinesWrittenBackShowInTheExport)
{
    int32_t result = runLines(cfg, 6, faultyPage);
    ASSERT_GT(e.ZorpGetIntegerEZ(result, 6003), 0);
    // The export is read once before the line is changed, so finding the new line number
    // afterwards also shows that it is not kept from the first reading.
    EXPECT_EQ(text(e.ZorpGetString2W(result, 12005, 0)).rfind("<?xml", 0), 0u);
    EXPECT_EQ(e.ZorpSetInteger2(result, 15001, 1, 99), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15001, 1), 99);
    std::string joined;
    // Export lines count from 0, and a null pointer marks the end, which stops the loop.
    for (int32_t i = 0; const char16_t* line = e.ZorpGetString2W(result, 12005, i); ++i) joined += text(line) + "\n";
    EXPECT_NE(joined.find("line=\"99\""), std::string::npos);
    EXPECT_NE(joined.find("</messages>"), std::string::npos);
    // Messages count from 1, so writing to message 0 is refused with a negative value.
    EXPECT_LT(e.ZorpSetInteger2(result, 15001, 0, 5), 0);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, StructureAndTagCounts)
{
    int32_t result = runLines(cfg, 6, {"<html>", "<body>", "  <ul><li>one<li>two</ul>", "  <p id=\"x\">a<br>b</p>",
                                       "</body></html>"});
    int32_t lines = e.ZorpGetIntegerEZ(result, 6004);
    ASSERT_GE(lines, 7);
    // Each level indents by two spaces: html is at depth 0 and ul, inside body, at depth 2, hence
    // four spaces. Row 3 is the first li and row 4 the second, at the same depth.
    EXPECT_EQ(text(e.ZorpGetString2W(result, 12002, 0)), "<html>");
    EXPECT_EQ(text(e.ZorpGetString2W(result, 12002, 2)), "    <ul>");
    EXPECT_EQ(text(e.ZorpGetString2W(result, 12002, 4)), "      <li>");   // the second li closes the first
    EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15010, 2), 3);
    EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15011, 2), 3);
    EXPECT_EQ(e.ZorpGetString2W(result, 12002, lines), nullptr);

    EXPECT_EQ(e.ZorpSetInteger(result, 6005, 1), 0);
    int32_t rows = e.ZorpGetIntegerEZ(result, 6006);
    bool sawLi = false;
    for (int32_t r = 0; r < rows; ++r) {
        // Rows are found by name, so the test does not depend on their order.
        if (text(e.ZorpGetString2W(result, 12003, r)) != "li") continue;
        sawLi = true;
        // Two li elements are opened and none has an end tag, which agrees with the 2 and the 0
        // here.
        EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15006, r), 2);
        EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15007, r), 0);
        EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15009, r), 2);
    }
    // Without this the test would pass if the table had no row for li.
    EXPECT_TRUE(sawLi);
    e.ZorpFreeHandle(result, 0);
}

// Names written in capitals read as their lower-case names, for the outline,
// the tag counts and the links, however many attributes of a tag are so written.
TEST_F(EngineContract, MarkupWrittenInCapitals)
{
    int32_t result = runLines(cfg, 6, {"<HTML><HEAD><TITLE>Big</TITLE></HEAD><BODY>",
                                       "<DIV ID=\"Top\" CLASS=x><A HREF=\"#Top\" NAME=n TYPE=\"text/html\">up</A>",
                                       "<Img Alt=\"\" SRC=\"p.png\" LongDesc=d.html></div>", "</body></html>"});
    ASSERT_GE(result, 0);
    std::vector<std::string> outline;
    for (int32_t i = 0; i < e.ZorpGetIntegerEZ(result, 6004); ++i) outline.push_back(text(e.ZorpGetString2W(result, 12002, i)));
    // Only an id is shown beside the element name, with its value's case kept; the class and the
    // attributes of a and img are left out.
    EXPECT_EQ(outline, (std::vector<std::string>{"<html>", "  <head>", "    <title>", "  <body>", "    <div id=\"Top\">",
                                                 "      <a>", "      <img>"}));
    for (int32_t r = 0; r < e.ZorpGetIntegerEZ(result, 6006); ++r)
        if (text(e.ZorpGetString2W(result, 12003, r)) == "div") {
            // The start tag in capitals and the lower-case end tag are counted in the same row.
            EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15007, r), 1);
        }

    auto array = [&](const char16_t* name) { return e.ZorpGetInteger4EZW(result, 23000, name); };
    // These arrays run in parallel: the same index in each belongs to the same link. Their handles
    // are looked up by name within the result.
    int32_t links = array(u"links"), types = array(u"linkstypes"), status = array(u"links_statusint_loc");
    ASSERT_EQ(e.ZorpGetInteger2EZ(result, 15008, links), 3);
    // Links come in document order, and one tag can give several: the img has both a src and a
    // longdesc. The type names the element and attribute in lower case, while the address keeps
    // its case.
    const char* expected[][2] = {{"#Top", "a href"}, {"p.png", "img src"}, {"d.html", "img longdesc"}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, links, i)), expected[i][0]);
        EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, types, i)), expected[i][1]);
    }
    EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, status, 0), 2);   // the fragment names the div's id
    EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, array(u"links_expmediatype"), 0)), "text/html");
    EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, array(u"documenttitletext"), 0)), "Big");
    e.ZorpFreeHandle(result, 0);
}

// Each well-formedness error at its own line; the end of the data is met at
// the end of the document's last line, whether or not a line end follows it.
TEST_F(EngineContract, XmlWellFormednessErrorsAtTheirLines)
{
    const std::vector<std::string> cutShort = {"<?xml version=\"1.0\"?>", "<catalog>", "  <item>one</item>",
                                               "  <item>two</item>", "  <item>", "    three", "  </item>"};
    std::vector<std::string> cutShortWithLineEnd = cutShort;
    cutShortWithLineEnd.push_back("");
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string text;   // of a message at `line`; empty: no messages
        int32_t line;
    } cases[] = {
        {"catalog.xml",
         {"<?xml version=\"1.0\"?>", "<catalog>", "  <item>one</item>", "  <item>two</itm>", "</catalog>"},
         "Opening and ending tag mismatch",
         4},
        {"cut.xml", cutShort, "Premature end of data", 7},
        {"cutend.xml", cutShortWithLineEnd, "Premature end of data", 7},
        {"fine.xml", {"<?xml version=\"1.0\"?>", "<catalog><item/></catalog>"}, "", 0},
    };
    for (const auto& c : cases) {
        // The document's name ends in .xml, unlike the HTML pages above, and the messages come
        // from the XML check.
        int32_t result = runLines(cfg, 6, c.lines, c.name);
        ASSERT_GE(result, 0) << c.name;
        auto messages = messagesOf(result);
        EXPECT_EQ(messages.empty(), c.text.empty()) << c.name;
        EXPECT_TRUE(c.text.empty() || std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return m.type == 1 && m.line == c.line && m.text.find(c.text) != std::string::npos;
        })) << c.name;
        // No further message may point past the last line that has content, and every one has to
        // belong to an XML category.
        for (const auto& m : messages) {
            EXPECT_LE(m.line, 7) << c.name << ": " << m.text;
            EXPECT_EQ(m.category.rfind("XML", 0), 0u) << c.name;
        }
        // All messages of these documents are errors, so the error count equals the length of the
        // list.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), static_cast<int32_t>(messages.size())) << c.name;
        e.ZorpFreeHandle(result, 0);
    }
}

TEST_F(EngineContract, XmlCheckedAgainstALocalDtd)
{
    // The DTD is written beside the document, which names it by a relative path, so it has to be
    // found from the document's own folder.
    writeTempFile("notes.dtd", "<!ELEMENT notes (note*)>\n<!ELEMENT note (#PCDATA)>\n");
    std::string doc = writeTempFile("notes.xml",
                                    "<?xml version=\"1.0\"?>\n<!DOCTYPE notes SYSTEM \"notes.dtd\">\n"
                                    "<notes>\n<note>a</note>\n<memo>b</memo>\n</notes>\n");
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 6);
    // Makes the job take its document from the path in 8000 instead of from lines handed over.
    e.ZorpSetInteger(job, 5000, 1);
    e.ZorpSetStringW(job, 8000, u16(doc).c_str());
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    ASSERT_GE(result, 0);
    auto messages = messagesOf(result);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const ReadMessage& m) {
        return m.type == 1 && m.line == 5 && m.text.find("memo") != std::string::npos;
    }));
    e.ZorpFreeHandle(result, 0);
    e.ZorpFreeHandle(job, 0);
}

// A document may name anything as its DTD or an external entity: what is no
// regular file (a pipe nobody writes to, a terminal) is not read, else the
// check would wait for ever.
TEST_F(EngineContract, XmlDtdThatIsNoFileIsNotRead)
{
    std::string pipe = std::filesystem::path(writeTempFile("pipe.keep", "")).parent_path() / "pipe.dtd";
    // mkfifo fails if the path already exists, so a pipe left by an earlier run is removed first.
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The DTD can be named by a plain path or by a file address, and both have to be stopped
    // before the pipe is opened.
    for (const std::string& named : {pipe, "file://" + pipe}) {
        int32_t result = runLines(cfg, 6,
                                  {"<?xml version=\"1.0\"?>", "<!DOCTYPE notes SYSTEM \"" + named + "\">", "<notes/>"},
                                  "notes.xml");
        ASSERT_GE(result, 0) << named;
        auto messages = messagesOf(result);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return m.type == 1 && m.line == 2 && m.text == "\"" + named + "\" was not read: it is not a file.";
        })) << named;
        e.ZorpFreeHandle(result, 0);
    }
    std::filesystem::remove(pipe);
}
