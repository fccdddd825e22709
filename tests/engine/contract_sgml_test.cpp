// Configuration flag 1030: pages whose document type declaration names an
// HTML 2.0 to 4.01 or XHTML 1.0/1.1 DTD are also validated against that DTD.

#include "tests/engine/enginefixture.h"

#include <thread>

namespace {

constexpr const char* html401Strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";
constexpr const char* html401Loose =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
constexpr const char* xhtml10Strict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
constexpr const char* xhtml11 =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";
constexpr const char* head = "<html><head><title>T</title></head>";
constexpr const char* xhtmlRoot = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>";

class SgmlValidation : public EngineContract {
protected:
    void SetUp() override
    {
        EngineContract::SetUp();
        e.ZorpSetFlag(cfg, 1030, 0x1, 1);
    }
    // Validates the page and returns only the messages of the DTD check, recognised by a category
    // that begins with "SGML->"; the DTD's name follows it. The engine's other messages on the
    // same page are dropped. They are collected before the handle is freed, so callers have
    // nothing to release.
    std::vector<ReadMessage> sgmlMessages(const std::vector<std::string>& lines, const std::string& name = "page.html")
    {
        int32_t result = runLines(cfg, 6, lines, name);
        std::vector<ReadMessage> out;
        for (const auto& m : messagesOf(result))
            if (m.category.rfind("SGML->", 0) == 0) out.push_back(m);
        e.ZorpFreeHandle(result, 0);
        return out;
    }
};

} // namespace

// The part of a message that the tests compare. Whole lists are compared at once, so a missing,
// extra or misplaced message fails as well as a wrong text.
struct Expected {
    int32_t line, character;
    std::string text;
};

std::vector<Expected> placesAndTexts(const std::vector<ReadMessage>& messages)
{
    std::vector<Expected> out;
    for (const auto& m : messages) out.push_back({m.line, m.character, m.text});
    return out;
}

// This operator and PrintTo must stay in the namespace of Expected: the comparison of vectors and
// GoogleTest find them through the type of their argument.
bool operator==(const Expected& a, const Expected& b)
{
    return a.line == b.line && a.character == b.character && a.text == b.text;
}

// Shows a failed comparison as "3:25 text" instead of raw bytes.
void PrintTo(const Expected& m, std::ostream* out) { *out << m.line << ":" << m.character << " " << m.text; }

TEST_F(SgmlValidation, DtdErrorsWithTheirPlaces)
{
    // A place is mostly the end of what was read, not its start. In the first page </i> fills
    // columns 22 to 25, so its error is at 25; counted in bytes, the é would make that 26. An
    // unknown attribute is placed at the opening quote of its value (column 10 for align), a
    // missing one at the ">" of its tag (35 for the image). The unclosed br is noticed at the next
    // character, column 15. The emoji fills columns 10 and 11, so <font> ends at 17, not 16. Only
    // the "start tag was here" part names the column of a "<".
    struct Case {
        const char* what;
        std::vector<std::string> page;
        std::string category;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"misnested end tags; columns count characters",
         {html401Strict, head, "<body><p>caf\xc3\xa9 <b>bold</i></p>", "<font>x</font></body></html>"},
         "SGML->HTML 4.01 Strict",
         {{3, 25, "end tag for element \"I\" which is not open."},
          {3, 29, "end tag for \"B\" omitted, but its declaration does not permit this; start tag was here: line 3, column 15."},
          {4, 6, "element \"FONT\" undefined."}}},
        {"attributes", {html401Strict, head, "<body>", "<p align=\"center\"><img src=\"a.png\"></p>", "</body></html>"},
         "SGML->HTML 4.01 Strict",
         {{4, 10, "there is no attribute \"ALIGN\"."}, {4, 35, "required attribute \"ALT\" not specified."}}},
        {"transitional allows center, not blink",
         {html401Loose, head, "<body><center><blink>x</blink></center></body></html>"}, "SGML->HTML 4.01 Transitional",
         {{3, 21, "element \"BLINK\" undefined."}}},
        {"XHTML after an XML declaration",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", xhtml10Strict, xhtmlRoot, "<body><p>a<br>b</p><P>c</P></body></html>"},
         "SGML->XHTML 1.0 Strict",
         {{4, 15, "end tag for \"br\" omitted, but OMITTAG NO was specified; start tag was here: line 4, column 11."},
          {4, 22, "element \"P\" undefined."}}},
        {"XHTML 1.1", {xhtml11, xhtmlRoot, "<body><p><a name=\"x\">a</a></p></body></html>"}, "SGML->XHTML 1.1",
         {{3, 18, "there is no attribute \"name\"."}}},
        {"a character beyond U+FFFF takes two columns",
         {html401Strict, head, "<body><p>\xf0\x9f\x98\x80<font>x</font></p></body></html>"}, "SGML->HTML 4.01 Strict",
         {{3, 17, "element \"FONT\" undefined."}}},
        {"public identifier in lower case", {"<!doctype html public \"-//w3c//dtd html 4.01//en\">", head, "<body><p><font>x</font></p></body></html>"},
         "SGML->HTML 4.01 Strict", {{3, 15, "element \"FONT\" undefined."}}},
    };
    for (const Case& c : cases) {
        std::vector<ReadMessage> messages = sgmlMessages(c.page);
        EXPECT_EQ(placesAndTexts(messages), c.expected) << c.what;
        for (const auto& m : messages) {
            EXPECT_EQ(m.type, 1) << c.what;
            EXPECT_EQ(m.category, c.category) << c.what;
            // The number identifies the kind of message, and the configuration can switch it off
            // by that number.
            EXPECT_GT(m.id, 50000) << c.what;
        }
    }
}

// Valid pages of every version give no message; the DTDs, their entity sets
// and modules all come from the installed catalog (a reference the catalog
// did not map would be a message here, as no address is reachable).
TEST_F(SgmlValidation, ValidPagesOfEveryVersionGiveNone)
{
    // The named entities are known only if the DTD's entity sets were loaded too, so this body
    // tests those files as well. The XHTML body uses a numeric reference, which needs none, and
    // closes br in the XML way.
    const std::string body = "<body><p>Caf&eacute; &amp; &nbsp;</p></body></html>";
    const std::string xhtmlBody = "<body><p>Caf&#233; &amp;<br /></p></body></html>";
    // Some pages stretch what is valid: omitted end tags in HTML 4.01, system identifiers such as
    // "x" that lead nowhere, since the public identifier selects the DTD, and an entity declared
    // and used within the page itself.
    const std::vector<std::vector<std::string>> pages = {
        {"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">", head, "<body><p>x</p></body></html>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", head, body},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">", head, body},
        {html401Strict, head, body},
        {html401Loose, head, "<body><center><font color=\"red\">x</font></center></body></html>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">", head,
         "<frameset cols=\"50%,50%\"><frame src=\"a.html\"><frame src=\"b.html\"></frameset></html>"},
        {html401Strict, "<html><head><title>T</title></head><body><p>implied<p>end tags</body>"},
        {xhtml10Strict, xhtmlRoot, xhtmlBody},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"x\">", xhtmlRoot,
         "<body><center>x</center></body></html>"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" \"frameset.dtd\">", xhtmlRoot,
         "<frameset cols=\"50%,50%\"><frame src=\"a.html\" /></frameset></html>"},
        {xhtml11, xhtmlRoot, xhtmlBody},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [", "  <!ENTITY me \"Zorp\">", "]>", head,
         "<body><p>&me;</p></body></html>"},
    };
    for (const auto& page : pages) EXPECT_TRUE(placesAndTexts(sgmlMessages(page)).empty()) << page[0];
}

TEST_F(SgmlValidation, NothingWithoutTheFlagOrAKnownDtd)
{
    const std::vector<std::string> invalid = {html401Strict, head, "<body><p><font>x</font></p></body></html>"};
    // The same page gives one message with the flag and none without it, so the flag alone makes
    // the difference. It is set again below, or the unknown declarations would be silent for the
    // wrong reason.
    ASSERT_EQ(sgmlMessages(invalid).size(), 1u);
    e.ZorpSetFlag(cfg, 1030, 0x1, 0);
    EXPECT_TRUE(sgmlMessages(invalid).empty());
    e.ZorpSetFlag(cfg, 1030, 0x1, 1);

    // In turn: no public identifier, one that names no known DTD, only the address of a known DTD,
    // text ahead of the declaration, and an internal subset that is never closed. The first four
    // use the font element, which the strict DTD rejects, so their silence means that no DTD was
    // applied.
    const std::vector<std::vector<std::string>> unknown = {
        {"<!DOCTYPE html>", head, "<body><font>x</font></body></html>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 5.0//EN\">", head, "<body><font>x</font></body></html>"},
        {"<!DOCTYPE HTML SYSTEM \"http://www.w3.org/TR/html4/strict.dtd\">", head, "<body><font>x</font></body></html>"},
        {"<p>text first</p>", html401Strict, head, "<body><font>x</font></body></html>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [ <!ENTITY a \"x\">", head, "<body></body></html>"},
    };
    for (const auto& page : unknown) EXPECT_TRUE(sgmlMessages(page).empty()) << page[0];
}

// The parser reads nothing a page names: an internal subset declaring
// external entities is left out, with a warning.
TEST_F(SgmlValidation, ExternalEntitiesOfThePageAreNotRead)
{
    // The file exists, so the outcome cannot come from a name that leads nowhere.
    const std::string secret = writeTempFile("sgml-secret.ent", "<!ENTITY % leak \"never\">");
    std::vector<ReadMessage> messages = sgmlMessages(
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [", "<!ENTITY % e SYSTEM \"" + secret + "\"> %e;", "]>", head,
         "<body><p>x</p></body></html>"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, 2);
    EXPECT_EQ(messages[0].line, 0);
    EXPECT_NE(messages[0].text.find("external entities"), std::string::npos);
}

TEST_F(SgmlValidation, MessagesFollowTheConfiguration)
{
    // Two faults of different kinds, an undefined element and an unknown attribute: with the same
    // message number, switching off one would silence both.
    const std::vector<std::string> page = {html401Strict, head, "<body><font>x</font><p align=\"left\">y</p></body></html>"};
    std::vector<ReadMessage> all = sgmlMessages(page);
    ASSERT_EQ(all.size(), 2u);
    // The value 0 switches off the message with this number, for later validations with cfg; the
    // list already read stays as it is.
    e.ZorpSetInteger2(cfg, 13001, all[0].id, 0);
    std::vector<ReadMessage> rest = sgmlMessages(page);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].text, all[1].text);
}

TEST_F(SgmlValidation, ThreadsValidateAtOnce)
{
    const std::vector<std::string> page = {xhtml10Strict, xhtmlRoot, "<body><p><font>x</font></p></body></html>"};
    // Sized before the threads start and never resized. Each thread counts in its own element, so
    // no lock is needed, and the totals are read only after all threads have been joined.
    std::vector<std::size_t> counts(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < counts.size(); ++i)
        threads.emplace_back([&, i] {
            // The threads share cfg and the page, but each has a result of its own and frees it
            // itself.
            int32_t result = runLines(cfg, 6, page, "page.xhtml");
            for (const auto& m : messagesOf(result))
                if (m.category == "SGML->XHTML 1.0 Strict") ++counts[i];
            e.ZorpFreeHandle(result, 0);
        });
    for (auto& t : threads) t.join();
    for (std::size_t count : counts) EXPECT_EQ(count, 1u);
}
