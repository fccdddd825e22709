/*
 * Pins down what the JavaScript checker reports, for scripts on their own and for those inside
 * HTML pages. The first three tests compare whole lists of ids, lines, columns and severities, so
 * an extra, absent or reordered message fails as a wrong one does. Two of them change flags on the
 * fixture's cfg between runs, and later runs see what was set earlier. The last test feeds extreme
 * input and expects checking to end in an orderly way.
 */
#include "tests/engine/checkerfixtures.h"

#include <algorithm>

namespace {

constexpr int32_t error = 1, warning = 2;

} // namespace

TEST_F(JsChecker, ScriptsGiveTheirSyntaxErrorsWithPositions)
{
    struct Case {
        std::string name;
        std::vector<std::string> script;
        std::vector<CheckerMessage> expected;
    } cases[] = {
        {"ok.js",
         {"class A extends B { #x = 1; static #y; static { this.z = 1 } get #g() { return this.#x } m() { return #x in this } }",
          "async function f() { await g(); for await (const x of y) {} }",
          "const arrow = async (a, {b}, [c] = [], ...d) => a ?? b?.c?.[d]?.(e);",
          "let n = 1_000_000n + 0x1F_FFn, re = /[/]\\d+(?<n>x)\\k<n>/giu, q = a / b / c;",
          "x ||= 1; y &&= 2; z ?\?= 3; [p, q] = [q, p]; ({ r, s = 1 } = o);",
          "label: for (let i = 0; i < 9; i++) { if (i) continue label; else break label }",
          "a = b", "++c", "t = tag`a${`b${c}`}d`"},
         {}},
        {"a.js", {"var x = 1 2;"}, {{40001, 1, 11, error}}},
        {"b.js", {"var a = ;", "var b = 1;", "b +;"}, {{40001, 1, 9, error}, {40001, 3, 4, error}}},
        {"c.js", {"\"use strict\";", "with (a) {}", "x = 010;"}, {{40012, 2, 1, error}, {40011, 3, 5, error}}},
        {"d.js", {"\"use strict\"; function f(a, a) {} eval = 1;"}, {{40015, 1, 29, error}, {40014, 1, 35, error}}},
        {"e.js", {"x = /a/gg;", "y = /(/;"}, {{40006, 1, 8, error}, {40007, 2, 5, error}}},
        {"f.js", {"x = `open ${a}"}, {{40004, 1, 14, error}}},
        {"g.js", {"x = 'open"}, {{40002, 1, 5, error}}},
        {"h.js", {"x = 1; /* open"}, {{40003, 1, 8, error}}},
        {"i.js", {"x = 1__0;"}, {{40008, 1, 7, error}}},
        {"j.js", {"class C { m() { return this.#b } }"}, {{40023, 1, 29, error}}},
        {"k.js", {"x = a ?? b || c;"}, {{40027, 1, 7, error}}},
        {"l.js", {"break;", "if (a) let x = 1;"}, {{40019, 1, 1, error}, {40001, 2, 12, error}}},
        {"m.js", {"let a; let a;", "const c;"}, {{40025, 1, 12, error}, {40032, 2, 7, error}}},
        // A faulty token read ahead (after nested labels, after "async") is reported once.
        {"n.js", {"a: b: 'open", "c: d: \\u0030;", "x = async a\\u0020b;"},
         {{40002, 1, 7, error}, {40009, 2, 7, error}, {40009, 3, 12, error}, {40001, 3, 11, error}}},
        // A labelled statement whose body pushes contexts of its own (an arrow
        // body, a class, a function): the label's context outlives them.
        {"labels.js", {"o:b=>{}", "p: q: r => { s: t => { u: { class K { m() { v: w => 1 } } } } }", "x: async () => { y: 1 }"},
         {}},
        // A module by its name, or by its import and export declarations.
        {"mod.mjs", {"import x from 'y';", "export const z = await x;"}, {}},
        {"mod.js", {"import x from 'y';", "export default x;"}, {}},
        {"top.js", {"await x;"}, {{40001, 1, 7, error}}},
        {"in.js", {"function f() { import x from 'y'; }"}, {{40022, 1, 16, error}}},
        // After an error inside a head's parentheses (parameters, a condition,
        // a loop's or catch's head) the body is checked in its place.
        {"three.js", {"var a = ;", "function f(b,, c) {", "  return x +;", "}"},
         {{40001, 1, 9, error}, {40001, 2, 14, error}, {40001, 3, 13, error}}},
        {"heads.js",
         {"for (i = 0; i <; i++) { if (i) break; x = 1 2; }", "while (a b) { continue; y +; }",
          "try {} catch (e f) { z = ; }", "if (c == ) { w = ; }", "if (d { v = ; }", "u = ;",
          "if (f(a,, b) == 1) { t = ; }"},
         {{40001, 1, 16, error}, {40001, 1, 45, error}, {40001, 2, 10, error}, {40001, 2, 28, error},
          {40001, 3, 17, error}, {40001, 3, 26, error}, {40001, 4, 10, error}, {40001, 4, 18, error},
          {40001, 5, 7, error}, {40001, 6, 5, error}, {40001, 7, 9, error}, {40001, 7, 26, error}}},
        // UTF-16 columns: the comment holds a character outside the BMP (two units).
        {"u.js", {"/* \xF0\x9F\x98\x80 */ var x = 1 2;"}, {{40001, 1, 20, error}}},
    };
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 14, c.script, c.name);
        ASSERT_GE(result, 0) << c.name;
        auto messages = messagesOf(result);
        EXPECT_EQ(idsAndPlaces(messages), c.expected) << c.name << "\n" << describe(messages);
        for (const auto& m : messages) EXPECT_EQ(m.category.rfind("JavaScript->", 0), 0u) << m.text;
        // Holds because the cases expect errors and no warnings: 6000 leaves warnings out, and
        // 6001 counts them.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), static_cast<int32_t>(messages.size()));
        e.ZorpFreeHandle(result, 0);
    }
    EXPECT_EQ(text(e.ZorpGetString6W(27002, 14)), "JavaScript Validation");
}

TEST_F(JsChecker, LintWarningsOnlyWhenTheConfigurationAsks)
{
    std::vector<std::string> script = {"function f() { return 1; g(); }", "undeclared = 5;", "var known; known = 1;",
                                       "if (a == b) {}"};
    auto run = [&] {
        int32_t result = runLines(cfg, 14, script, "lint.js");
        auto found = idsAndPlaces(messagesOf(result));
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), static_cast<int32_t>(found.size()));
        e.ZorpFreeHandle(result, 0);
        return found;
    };
    EXPECT_TRUE(run().empty());
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1037, 0x1, 1), 0);
    EXPECT_EQ(run(), (std::vector<CheckerMessage>{{40035, 1, 26, warning}, {40034, 2, 1, warning}}));
    // The bits add up: 0x1 is still set, so the next run expects the warnings of both.
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1037, 0x2, 1), 0);
    EXPECT_EQ(run(), (std::vector<CheckerMessage>{{40035, 1, 26, warning}, {40036, 4, 7, warning}, {40034, 2, 1, warning}}));
}

TEST_F(JsChecker, PagesHaveTheirScriptsAndHandlersChecked)
{
    // Besides its two faults the page holds what must stay silent: a labelled arrow function,
    // import in a module script, scripts of other types, and a return in a handler, which is a
    // function body.
    std::vector<std::string> page = {
        "<!DOCTYPE html>",
        "<html lang=\"en\"><head><title>T</title>",
        "<script>var a = 1 2;</script>",
        "<script>o:b=>{}</script>",
        "<script type=\"module\">import x from 'y'; export default x;</script>",
        "<script type=\"application/json\">{\"not\": script}</script>",
        "<script type=\"text/x-template\"><p>{{ x }}</p></script>",
        "</head><body><p onclick=\"if (a &amp;&amp; b) return; go(\">x</p></body></html>",
    };
    // The handler's error is expected at column 57 of the page's line, the closing quote where the
    // value ends too early. Counted with the references decoded it would be 49, as each &amp;
    // shrinks by four.
    auto scriptMessages = [&] { return pageMessages(cfg, page, "JavaScript->"); };
    // An attribute is checked with its character references decoded, its
    // messages placed in the value as written.
    EXPECT_EQ(scriptMessages(), (std::vector<CheckerMessage>{{40001, 3, 19, error}, {40001, 8, 57, error}}));
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1032, 0x10000, 0), 0);
    EXPECT_TRUE(scriptMessages().empty());
}

TEST_F(JsChecker, HostileScriptsEndWithAMessage)
{
    auto run = [&](const std::vector<std::string>& script) { return runChecked(cfg, 14, script, "hostile.js"); };
    // Four ways to nest too deeply. The brackets and the chain of ! are valid JavaScript and must
    // stop all the same: the limit is on depth, not on faults.
    for (std::string deep : {"x = " + std::string(100000, '('), std::string(100000, '{'),
                             "x = " + std::string(50000, '[') + std::string(50000, ']'),
                             "if (a) " + std::string(20000, '!') + "b;"}) {
        auto [messages, note] = run({deep});
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().id, 40026);
        EXPECT_EQ(messages.back().flags & 0x40, 0x40);
        EXPECT_EQ(note, "The document was only partly checked.");
    }
    // Each line has one error, 6000 in all. The list ends at 5000 entries with the notice itself
    // as the last, which leaves room for 4999 errors.
    auto [messages, note] = run(std::vector<std::string>(6000, "x = ;"));
    EXPECT_EQ(messages.size(), 5000u);
    EXPECT_EQ(messages.back().text, "Too many messages: checking stopped.");
    std::string longLine;
    while (longLine.size() < 2 * 1024 * 1024) longLine += "a.b = f(c, [1, 2], {d: 'e'}) + g`h${i}`; ";
    EXPECT_TRUE(run({longLine}).messages.empty());
    EXPECT_EQ(run({"x = `open"}).messages.front().id, 40004);
    std::string binary;
    // As 7919 is odd, any 256 steps in a row give each byte value once, zero and line ends
    // included. The sequence is fixed, so a failure can be repeated.
    for (int i = 1; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 256);
    EXPECT_FALSE(run({binary}).messages.empty());
}
