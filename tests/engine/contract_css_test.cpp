/*
 * Pins down which messages the style sheet checker gives, where they stand and how they are
 * worded, for sheets on their own and for CSS inside HTML pages. Each test runs lines through the
 * engine, reads the messages back from the result handle and compares ids, places and types. Kind
 * 10 is used for sheets, while page tests filter the messages by the "CSS->" category. The last
 * test feeds oversized, deeply nested and binary input and expects an orderly end.
 */
#include "tests/engine/checkerfixtures.h"

#include <algorithm>

namespace {

using Expected = CheckerMessage;

std::vector<Expected> found(const std::vector<ReadMessage>& messages) { return idsAndPlaces(messages); }

// Values of a message's type field, as the tables below expect them and as the error count in the
// first test relies on.
constexpr int32_t error = 1, warning = 2;

} // namespace

TEST_F(CssChecker, StyleSheetsGiveTheirMessagesWithPositions)
{
    // Each expected entry is id, line, column and type, with lines and columns counted from 1. An
    // unknown property is placed at its name and a bad value at the value: in "a { colr: red }"
    // the name starts at column 5, in "  color: bluu;" the value starts at column 10. In the last
    // row "a" stands at column 11 and "colr" at 15; counting the emoji as one unit would give 14.
    struct Case {
        std::vector<std::string> sheet;
        std::vector<Expected> expected;
    } cases[] = {
        {{"a { color: red; margin: 0 auto; font: 12px/1.5 \"Helvetica\", serif }"}, {}},
        {{"a { width: calc(100% - 2px); z-index: var(--z); transform: rotate(45deg) translate(1px, 2px) }",
          "b { background: url(x.png) no-repeat center / cover, linear-gradient(to right, #fff 0%, rgba(0,0,0,.5)) }",
          "c { grid-template-columns: [a] repeat(3, 1fr) [end]; --any: { x: y }; color: inherit !important }",
          "d { clip-path: polygon(10px 0%, 100% calc(100% - 10px), 0 100%); unicode-bidi: isolate }"},
         {}},
        {{"a { colr: red }"}, {{30013, 1, 5, error}}},
        {{"a {", "  color: bluu;", "}"}, {{30014, 2, 10, error}}},
        {{"a { z-index: 1.5; color: red }"}, {{30014, 1, 14, error}}},
        // Sizes that may not be negative, each at its own line; margins may.
        {{"a {", "  width: -5px;", "  margin: -5px;", "  padding: 0 -1em;", "  line-height: -2", "}"},
         {{30014, 2, 10, error}, {30014, 4, 14, error}, {30014, 5, 16, error}}},
        {{"a { width: 0; max-height: calc(100% - 5px); border-width: thin -1px }"}, {{30014, 1, 64, error}}},
        {{"a:hovr, p::befor { }"}, {{30016, 1, 2, error}, {30017, 1, 10, error}}},
        {{"@mdia print { a { colr: red } }"}, {{30015, 1, 1, error}}},
        {{"a { -webkit-box-shadow: none; grid-gap: 1px }"}, {{30019, 1, 5, warning}, {30023, 1, 31, warning}}},
        {{"a { *zoom: 1; color: blue; color: red !ie }"}, {{30007, 1, 5, error}, {30031, 1, 40, error}}},
        {{"a { color: red"}, {{30006, 1, 3, error}}},
        {{"a { color: red } /* open"}, {{30001, 1, 18, error}}},
        {{"a { content: \"x", "}"}, {{30003, 1, 14, error}}},
        {{"@media screen and (min-widht: 100px), print { a { color: red } }"}, {{30026, 1, 20, warning}}},
        {{"@media screen and { }"}, {{30025, 1, 15, error}}},
        {{"@import 'x.css' screen;", "@import foo;"}, {{30029, 2, 9, error}}},
        {{"@keyframes k { from { opacity: 0 } 50% { } middle { } }"}, {{30028, 1, 44, error}}},
        {{"@font-face { font-display: swap; src: url(a.woff) format(\"woff\"); unicode-range: U+0025-00FF, u+4??;",
          "  foo: 1 }"},
         {{30024, 2, 3, error}}},
        {{".a { color: red; &:hover { colr: red } .b & { color: green } }"}, {{30013, 1, 28, error}}},
        {{"a >> b { } a[href=] { }", "{ color: red }"}, {{30018, 1, 4, error}, {30018, 1, 13, error}, {30018, 2, 1, error}}},
        {{"@charset \"utf-8\";", "@namespace svg url(http://www.w3.org/2000/svg);", "@layer base, theme;",
          "@supports (display: grid) { @container (min-width: 1px) { a { display: grid } } }",
          "@page :first { margin: 1cm; size: A4; @top-center { content: 'T' } }"},
         {}},
        // UTF-16 columns: the comment holds a character outside the BMP (two units).
        {{"/* \xC3\xA9\xF0\x9F\x98\x80 */ a { colr: x }"}, {{30013, 1, 15, error}}},
    };
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 10, c.sheet, "sheet.css");
        ASSERT_GE(result, 0) << c.sheet[0];
        auto messages = messagesOf(result);
        // Whole lists are compared, so a surplus message, a lacking one or a changed order fails
        // too. Rows with an empty list state that valid syntax stays silent.
        EXPECT_EQ(found(messages), c.expected) << c.sheet[0] << "\n" << describe(messages);
        // rfind with start position 0 can match at the beginning alone, so this is a "starts with"
        // test.
        for (const auto& m : messages) EXPECT_EQ(m.category.rfind("CSS->", 0), 0u) << m.text;
        int32_t errors = static_cast<int32_t>(std::count_if(messages.begin(), messages.end(), [](auto& m) { return m.type == 1; }));
        // 6000 answers the number of errors and 6001 that of the remaining messages, so both must
        // add up to the list just read.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), errors);
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), static_cast<int32_t>(messages.size()) - errors);
        e.ZorpFreeHandle(result, 0);
    }
}

TEST_F(CssChecker, BadValueNamesTheExpectedSyntax)
{
    int32_t result = runLines(cfg, 10, {"a { display: flexx; color: 1px; }"}, "sheet.css");
    auto messages = messagesOf(result);
    ASSERT_EQ(messages.size(), 2u);
    // Just the start is compared, because the syntax of "display" is long; the check below holds
    // the whole text to 200 characters.
    EXPECT_EQ(messages[0].text.rfind("Bad value \"flexx\" for \"display\": expected [ <display-outside> ||", 0), 0u)
        << messages[0].text;
    EXPECT_LE(messages[0].text.size(), 200u);
    EXPECT_EQ(messages[1].text, "Bad value \"1px\" for \"color\": expected <color>.");
    // The length covers the bad value itself, here the three characters of "1px".
    EXPECT_EQ(messages[1].length, 3);
    EXPECT_EQ(text(e.ZorpGetString6W(27002, 10)), "CSS Validation");
    e.ZorpFreeHandle(result, 0);
}

TEST_F(CssChecker, PagesHaveTheirStyleElementsAndAttributesChecked)
{
    std::vector<std::string> page = {
        "<!DOCTYPE html>",
        "<html lang=\"en\"><head><title>T</title>",
        "<style>",
        "  p { colr: red }",
        "</style>",
        "<style type=\"text/x-template\">p { colr: red }</style>",
        "</head><body><p style=\"margin: 0; color: 1px\">x</p>",
        "<p style=\"font-family: &quot;A B&quot;, serif; colr: red\">y</p></body></html>",
    };
    EXPECT_EQ(pageMessages(cfg, page, "CSS->"),
              (std::vector<Expected>{{30013, 4, 7, error}, {30014, 7, 42, error}, {30013, 8, 48, error}}));
    // Bit 0x1 of flag 1022 switches the CSS checks of pages; with it cleared the same page must
    // give no CSS message.
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1022, 0x1, 0), 0);
    EXPECT_TRUE(pageMessages(cfg, page, "CSS->").empty());
}

TEST_F(CssChecker, RepeatedValuesAreJudgedEachTimeByTheirProperty)
{
    // One value text under two properties, a bad value met again, a page's
    // sheet and attributes sharing declarations.
    std::vector<std::string> page = {
        "<!DOCTYPE html>",
        "<html lang=\"en\"><head><title>T</title><style>p { width: red; color: red }</style></head><body>",
        "<p style=\"color: red\">a</p>",
        "<p style=\"width: red\">b</p>",
        "<p style=\"color: red; width: red\">c</p>",
        "<p style=\"z-index: 1px; width: 1px; z-index: 1px\">d</p></body></html>",
    };
    EXPECT_EQ(pageMessages(cfg, page, "CSS->"),
              (std::vector<Expected>{{30014, 2, 57, error}, {30014, 4, 18, error}, {30014, 5, 30, error},
                                     {30014, 6, 20, error}, {30014, 6, 46, error}}));
}

TEST_F(CssChecker, HostileSheetsEndWithAMessage)
{
    auto run = [&](const std::vector<std::string>& sheet) { return runChecked(cfg, 10, sheet, "sheet.css"); };
    // Blocks and brackets nested far too deep: an error flagged 0x40, with the note.
    for (std::string deep : {std::string(100000, '{'), "a { b: " + std::string(100000, '('),
                             std::string(50000, '[') + std::string(50000, ']')}) {
        auto [messages, note] = run({deep});
        ASSERT_FALSE(messages.empty());
        // The nesting message has to be the last one, which shows that checking ended there.
        EXPECT_EQ(messages.back().id, 30030);
        EXPECT_EQ(messages.back().flags & 0x40, 0x40);
        EXPECT_EQ(note, "The document was only partly checked.");
    }
    // Thousands of bad declarations: at most 5000 messages, the last one saying so.
    std::string many;
    for (int i = 0; i < 6000; ++i) many += "a { colr: red } ";
    auto [messages, note] = run({many});
    // The closing message is part of the 5000, so at most 4999 of the 6000 bad declarations are
    // reported.
    EXPECT_EQ(messages.size(), 5000u);
    EXPECT_EQ(messages.back().text, "Too many messages: checking stopped.");
    // A long single line, an unterminated string and binary bytes end with messages.
    std::string longLine;
    while (longLine.size() < 2 * 1024 * 1024) longLine += ".c{margin:0 auto;padding:1px 2px;color:#fff} ";
    // Two megabytes on one line are within the limits: this valid sheet must give no message at
    // all.
    EXPECT_TRUE(run({longLine}).messages.empty());
    EXPECT_EQ(run({"a { content: 'open"}).messages.front().id, 30003);
    EXPECT_EQ(run({"a { color: red } /* open"}).messages.front().id, 30001);
    std::string binary;
    // 7919 is odd, so any 256 consecutive steps produce all byte values once, in a scattered but
    // repeatable order.
    for (int i = 1; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 256);
    EXPECT_FALSE(run({binary}).messages.empty());
}
