/*
 * Runs whole documents through the engine and looks at which checkers answered, judged by the
 * category, flag bits, id and line of the messages. The first test covers the choice of checkers
 * by kind of document. The others turn on the accessibility pass, whose messages carry bit 0x2,
 * and try it on an image without a text and on table header cells. Messages are read out before
 * the result's handle is freed.
 */
#include "tests/engine/enginefixture.h"

#include <algorithm>

TEST_F(EngineContract, DocumentKindsGoToTheirCheckers)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool expectXmlMessage, expectHtmlMessage;
        uint32_t resultWord;
    } cases[] = {
        {"page.xhtml",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
          "<head><title>X</title></head><body><p>open<img src=\"a.png\"/></body></html>"},
         true, true, 0},
        {"page.php",
         {"<!DOCTYPE html>", "<html lang=\"en\"><head><title><?php echo $title; ?></title></head>",
          "<body><p class=\"<?= $c ?>\"><?php if ($x) { echo '<b>'; } ?>text</p></body></html>"},
         false, false, 0},   // the PHP interpreter checked the code: no tip
        {"notes.txt", {"Plain <text> & nothing to check", "<p>not markup here"}, false, false, 0},
    };
    for (const auto& c : cases) {
        // The cases share job 6, so the file's name and content have to lead to the right
        // checkers.
        int32_t result = runLines(cfg, 6, c.lines, c.name);
        ASSERT_GE(result, 0) << c.name;
        auto messages = messagesOf(result);
        auto from = [&](const char* prefix) {
            return std::any_of(messages.begin(), messages.end(),
                               [&](const ReadMessage& m) { return m.category.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(from("XML"), c.expectXmlMessage) << c.name;
        // An HTML message counts here only along with an error in the result: a page whose HTML
        // messages are mere warnings still gives false.
        EXPECT_EQ(from("HTML") && e.ZorpGetIntegerEZ(result, 6000) > 0, c.expectHtmlMessage) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(e.ZorpGetFlag(result, 3002, 0)), c.resultWord) << c.name;
        EXPECT_EQ(e.ZorpGetFlag(result, 3000, 0x1), 1) << c.name;   // a validation has no output to take
        e.ZorpFreeHandle(result, 0);
    }
}

TEST_F(EngineContract, AccessibilityChecksAreFlagged)
{
    std::vector<std::string> page = {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>A</title></head>",
                                     "<body><img src=\"chart.png\"></body></html>"};
    // Runs the same page each time, so the option set between the two calls is what makes the
    // difference.
    auto accessibilityMessages = [&] {
        int32_t result = runLines(cfg, 6, page);
        auto messages = messagesOf(result);
        e.ZorpFreeHandle(result, 0);
        return std::count_if(messages.begin(), messages.end(), [](const ReadMessage& m) { return m.flags & 0x2; });
    };
    EXPECT_EQ(accessibilityMessages(), 0);
    e.ZorpSetFlag(cfg, 1021, 0x100000, 1);
    EXPECT_GT(accessibilityMessages(), 0);
    // Bit 0x2, counted above, is the one the engine names "Accessibility".
    EXPECT_EQ(text(e.ZorpGetString6W(27003, 0x2)), "Accessibility");
}

TEST_F(EngineContract, AccessibilityChecksTakeHeaderCellsWithBlankSpans)
{
    // Spans with no value or a blank one, which the accessibility pass is
    // kept from crashing on; an image without a text after each cell is still
    // reported where it stands.
    const char* const cells[] = {"<th colspan>", "<th ROWSPAN>", "<th colspan=\"\">", "<th rowspan=' '>",
                                 "<th colspan=>", "<th colspan = \"&#32;\">", "<th scope=\"col\" rowspan\n>"};
    e.ZorpSetFlag(cfg, 1021, 0x100000, 1);
    for (const char* cell : cells) {
        const std::string row = std::string("<table><tr>") + cell + "h</th></tr></table>";
        std::vector<std::string> page = {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>A</title></head><body>",
                                         row + "<img src=\"chart.png\">", "</body></html>"};
        int32_t result = runLines(cfg, 6, page);
        ASSERT_GE(result, 0) << cell;
        auto messages = messagesOf(result);
        e.ZorpFreeHandle(result, 0);
        const int32_t imageLine = std::string_view(cell).find('\n') == std::string_view::npos ? 3 : 4;
        // The message must name the image behind the table; one about the table would not show
        // that the pass got beyond the cell.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return (m.flags & 0x2) && m.line == imageLine && m.text.find("img") != std::string::npos;
        })) << cell;
    }
}

TEST_F(EngineContract, AccessibilityChecksSeeHeaderCellSpansWithValues)
{
    // A span with a value, quoted either way, reaches the accessibility pass,
    // which asks for header markup on the table it widens.
    const struct {
        const char* cell;
        int32_t id;
    } cases[] = {{"<th colspan=\"2\">", 706}, {"<th colspan='2'>", 706}, {"<th rowspan=\"3\">", 707}, {"<th rowspan=3>", 707}};
    e.ZorpSetFlag(cfg, 1021, 0x100000, 1);
    for (const auto& c : cases) {
        // With a colspan of 2 the header row is three columns wide, counting the cell g, and so
        // matches a, b and c in the row below.
        std::vector<std::string> page = {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>A</title></head><body>",
                                         std::string("<table><tr>") + c.cell + "h</th><th>g</th></tr>",
                                         "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>",
                                         "</body></html>"};
        int32_t result = runLines(cfg, 6, page);
        ASSERT_GE(result, 0) << c.cell;
        auto messages = messagesOf(result);
        e.ZorpFreeHandle(result, 0);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return (m.flags & 0x2) && m.id == c.id && m.line == 3;
        })) << c.cell;
    }
}
