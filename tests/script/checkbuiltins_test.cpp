// checkArray, checkString and checkStringEx with their result variables.

#include "scripttest.h"

#include <gmock/gmock.h>

namespace {

// Runs the body; the answer and then each named variable as "name=value".
std::string check(const std::u16string& body, std::vector<const char16_t*> variables = {})
{
    ScriptRun run;
    const std::string error = run.run(body);
    // A script error replaces the whole answer, and the named variables are then not read.
    if (!error.empty()) return error;
    std::string text = describe(run.result);
    // A variable the script never set reads as "missing", so an expected text can also demand that
    // a check left nothing behind.
    for (const char16_t* name : variables) text += " " + toUtf8(name) + "=" + run.variable(name);
    return text;
}

// The default for variables lets a row that cares only about the answer leave the list out.
struct CheckCase {
    std::u16string body;
    std::string expected;
    std::vector<const char16_t*> variables = {};
};

// Every row runs in a ScriptRun of its own, so a result variable set by one check cannot turn up
// in the next. The script text is printed on failure to identify the row.
void expectChecks(const std::vector<CheckCase>& cases)
{
    for (const CheckCase& c : cases) EXPECT_EQ(check(c.body, c.variables), c.expected) << toUtf8(c.body);
}

// The second argument picks the check and is part of the result variables' names. Check 1 looks
// for duplicates: with a first argument of 0, "a" and "A" are the same and one duplicate is
// counted; with 1 they differ. Check 9 lists the offending strings, each once regardless of case,
// so "a", 1, "A", "b" yields "a" and "b" and the count 2, with the number 1 left out.
TEST(CheckBuiltins, CheckArray)
{
    // Names both result variables of check 1 so that rows can ask for the list, the count or both.
    const char16_t* dup[] = {u"checkarray1duplist", u"checkarray1duplistnum"};
    // Check 11 depends on order and on what is combined: "section-a" needs something after it, and
    // "work" goes with "email" but not with "name". Its variable tells "given-name" (1) from "tel"
    // (0). Check 12 accepts at most one "reversed" and one whole number above zero, in an array
    // that may also be empty. So "3" with "reversed" passes, while "0", two numbers or a repeated
    // keyword fail.
    expectChecks({
        {u"$x = json_decode('[\"a\", \"A\", \"b\"]'); return checkArray(0, 1, $x);", "int:0 checkarray1duplist=string:\"a\" "
                                                                 "checkarray1duplistnum=int:1", {dup[0], dup[1]}},
        {u"$x = json_decode('[\"a\", \"A\", \"b\"]'); return checkArray(1, 1, $x);", "int:1 checkarray1duplist=missing", {dup[0]}},
        {u"$x = json_decode('[\"a\", \"b\", \"c\", \"A\", \"b\", \"c\", 7, \"7\"]'); return checkArray(0, 1, $x);",
         "int:0 checkarray1duplist=string:\"a\", \"b\", and \"c\"", {dup[0]}},
        {u"$x = json_decode('[\"7\", 7]'); return checkArray(1, 1, $x);", "int:0 checkarray1duplistnum=int:1", {dup[1]}},
        {u"$x = json_decode('[\"a\"]'); return checkArray(0, 1, $x);", "int:1"},
        {u"$x = json_decode('[\"a\", 1, \"A\", \"b\"]'); return checkArray(0, 9, $x);",
         "int:0 checkarray9badlist=string:\"a\" and \"b\" checkarray9badlistnum=int:2",
         {u"checkarray9badlist", u"checkarray9badlistnum"}},
        {u"$x = json_decode('[1, 2]'); return checkArray(0, 9, $x);", "int:1"},
        {u"$x = json_decode('[\"section-a\", \"billing\", \"tel\"]'); return checkArray(0, 11, $x);",
         "int:1 checkarray11narrowfield=int:0", {u"checkarray11narrowfield"}},
        {u"$x = json_decode('[\"given-name\"]'); return checkArray(0, 11, $x);", "int:1 checkarray11narrowfield=int:1",
         {u"checkarray11narrowfield"}},
        {u"$x = json_decode('[\"Shipping\", \"Work\", \"EMAIL\"]'); return checkArray(0, 11, $x);", "int:1"},
        {u"$x = json_decode('[\"work\", \"name\"]'); return checkArray(0, 11, $x);", "int:0"},
        {u"$x = json_decode('[\"section-a\"]'); return checkArray(0, 11, $x);", "int:0"},
        // A check that fails leaves the variable alone.
        {u"$checkarray11narrowfield = 5; $x = json_decode('[\"name\", \"x\"]'); return checkArray(0, 11, $x);",
         "int:0 checkarray11narrowfield=int:5", {u"checkarray11narrowfield"}},
        {u"$x = json_decode('[\"reversed\", \"3\"]'); return checkArray(0, 12, $x);", "int:1"},
        {u"$x = json_decode('[\" 12\"]'); return checkArray(0, 12, $x);", "int:1"},
        {u"$x = json_decode('[]'); return checkArray(0, 12, $x);", "int:1"},
        {u"$x = json_decode('[\"3\", \"4\"]'); return checkArray(0, 12, $x);", "int:0"},
        {u"$x = json_decode('[\"0\"]'); return checkArray(0, 12, $x);", "int:0"},
        {u"$x = json_decode('[\"reversed\", \"REVERSED\"]'); return checkArray(0, 12, $x);", "int:0"},
        {u"$x = json_decode('[\"1\", \"reversed\", \"2\"]'); return checkArray(0, 12, $x);", "int:0"},
        {u"$x = json_decode('[\"a\"]'); return checkArray(0, 2, $x);", "int:0"},
    });
    // A value that is no array stops the script with an error instead of answering 0, so check
    // returns the message and never gets to the variable. Only the beginning of the message is
    // compared.
    EXPECT_THAT(check(u"checkArray(0, 1, 'text'); $after = 1;", {u"after"}),
                testing::StartsWith("2006051203: checkArrayRP(): variable is not an array"));
}

// The first argument is a set of bits, each asking its own question, and they can be joined in one
// call. Bit 0x4 looks at the ending after the last dot and stores it as written, so "abc.ORG"
// gives ORG; an escaped dot, %2e, counts as a dot. An ending such as html answers 0 and leaves the
// variable unset. For 0x1000 a complete escape matters: "a%2" answers 1 and "a%20" answers 0.
TEST(CheckBuiltins, CheckString)
{
    // Backslashes are escaped twice, once for C++ and once for the script, so four of them in a
    // row stand for a single one in the text being checked.
    expectChecks({
        {u"return checkString(0x4, 'abc.com/x');", "int:1 checkstring4domain=string:com", {u"checkstring4domain"}},
        {u"return checkString(0x4, 'abc.ORG');", "int:1 checkstring4domain=string:ORG", {u"checkstring4domain"}},
        {u"return checkString(0x4, 'a%2ecom');", "int:1"},
        {u"return checkString(0x4, 'page.html');", "int:0 checkstring4domain=missing", {u"checkstring4domain"}},
        {u"return checkString(0x4, 'page.');", "int:0"},
        {u"return checkString(0x1 | 0x4, ' abc.com');", "int:0"},
        {u"return checkString(0x4 | 0x800, 'abc.de x');", "int:1"},
        {u"return checkString(0x2, 'a ');", "int:1"},
        {u"return checkString(0x10, '1a');", "int:0"},
        {u"return checkString(0x40, 'a# ');", "int:1"},
        {u"return checkString(0x40, 'a##');", "int:0"},
        {u"return checkString(0x80, 'a #b');", "int:1"},
        {u"return checkString(0x100, ' #a');", "int:1"},
        {u"return checkString(0x100, '#');", "int:0"},
        {u"return checkString(0x1000, 'a%2');", "int:1"},
        {u"return checkString(0x1000, 'a%20');", "int:0"},
        {u"return checkString(0x2000, 'C:\\\\dir\\\\x.txt');", "int:1"},
        {u"return checkString(0x2000, 'a:b:c');", "int:0"},
        {u"return checkString(0x1 | 0x4000, ' a');", "int:0"},
        {u"return checkString(0x4000, 'name_1.txt');", "int:1"},
        {u"return checkString(0x20000, '  _x');", "int:0"},
        {u"return checkString(0x80000, \" \\t\");", "int:0"},
        {u"return checkString(0x80000, ' x');", "int:1"},
        {u"return checkString(0x100000, ' 0 ;');", "int:1"},
        {u"return checkString(0x1 | 0x100000, ' 1;');", "int:0"},
        {u"return checkString(0x8 | 0x20 | 0x10000, ' a');", "int:0"},
    });
    ScriptRun run;
    // The odd value 7 shows that the host's answer is handed through unchanged and not reduced to
    // 0 or 1.
    run.host.checkAnswer = 7;
    EXPECT_EQ(run.run(u"return checkString(0x1 | 0x40000, ' example.org');"), "");
    EXPECT_EQ(describe(run.result), "int:7");
    // The host receives the text without its leading space.
    EXPECT_EQ(run.host.checkedTexts, std::vector<std::string>{"25012: example.org"});
}

// The second argument picks the check and the first adjusts it. Check 8 splits at commas: "a, b,
// A,, " has two empty words, the last one holding just a space, and "A" repeats "a" regardless of
// case. A single empty word is counted but still answers 0. Check 12 with 1 separates the document
// name from the address and recommends the rest, "/dir/", or "./" when there is no folder;
// "myindex.html" does not match. With 0 it accepts "/index.php" and sets no name.
TEST(CheckBuiltins, CheckStringEx)
{
    // Answers are not always 0 or 1: check 7 returns the number of words, and check 10 can return
    // -7, which becomes 0 when bit 4 is added to the first argument. Check 17 finds a doubled
    // slash in the path but ignores the one belonging to "://", even inside a query or further
    // along the path. Check 37 compares sizes regardless of case, reports duplicates as a sentence
    // and malformed sizes as a list; "016x16" fails for its leading zero. Check 44 needs the space
    // after the semicolon and no quotes round the address.
    expectChecks({
        {u"return checkStringEx(0, 8, 'a, b, A,, ');", "int:1 numemptywords=int:2 repeatedlist=string:\"A\" (2x)",
         {u"numemptywords", u"repeatedlist"}},
        {u"return checkStringEx(0, 8, 'a, b,');", "int:0 numemptywords=int:1 repeatedlist=missing",
         {u"numemptywords", u"repeatedlist"}},
        {u"return checkStringEx(0x100, 10, '-5');", "int:-7"},
        {u"return checkStringEx(0x104, 10, '-5');", "int:0"},
        {u"return checkStringEx(0x3C0, 10, '150%');", "int:1"},
        {u"return checkStringEx(0, 10, '5');", "int:1"},
        {u"return checkStringEx(1, 12, '/dir/index.html');",
         "int:1 checkstringex12docname=string:index.html checkstringex12recommendedurl=string:/dir/",
         {u"checkstringex12docname", u"checkstringex12recommendedurl"}},
        {u"return checkStringEx(1, 12, 'INDEX.HTM');", "int:1 checkstringex12recommendedurl=string:./",
         {u"checkstringex12recommendedurl"}},
        {u"return checkStringEx(1, 12, 'myindex.html');", "int:0"},
        {u"return checkStringEx(0, 12, '/index.php');", "int:1 checkstringex12docname=missing",
         {u"checkstringex12docname"}},
        {u"return checkStringEx(0, 17, 'a://b//c');", "int:1"},
        {u"return checkStringEx(0, 17, 'a://b/c?d=e://f');", "int:0"},
        {u"return checkStringEx(0, 17, 'a://b/c/d://e');", "int:0"},
        {u"return checkStringEx(0, 17, 'file:///a//b');", "int:1"},
        {u"return checkStringEx(0, 37, '16x16 16X16');",
         "int:0 checkstringex37badlist=string:1 duplicate size; each size should be unique",
         {u"checkstringex37badlist"}},
        {u"return checkStringEx(0, 37, '016x16 16x 32x32');",
         "int:0 checkstringex37badlist=string:\"016x16\" and \"16x\"", {u"checkstringex37badlist"}},
        {u"return checkStringEx(0, 37, 'ANY');", "int:1"},
        {u"return checkStringEx(0, 37, '16x16 1024X768');", "int:1"},
        {u"return checkStringEx(0, 44, '5; URL=x');", "int:1 checkstringex44time=int:5", {u"checkstringex44time"}},
        {u"return checkStringEx(0, 44, '5;URL=x');", "int:0"},
        {u"return checkStringEx(0, 44, \"5; url='x'\");", "int:0"},
        {u"return checkStringEx(0, 44, 'x');", "int:0 checkstringex44time=missing", {u"checkstringex44time"}},
        {u"return checkStringEx(0, 5, 'x');", "int:0"},
        {u"return checkStringEx(0, 2, 'a, ');", "int:1"},
        {u"return checkStringEx(0, 4, ' #a');", "int:1"},
        {u"return checkStringEx(0, 6, 'a-- ');", "int:1"},
        {u"return checkStringEx(0, 7, ' one two  three ');", "int:3"},
        {u"return checkStringEx(0, 9, ' 007% ');", "int:1"},
        {u"return checkStringEx(0, 9, '5.5%');", "int:0"},
        {u"return checkStringEx(0, 11, ' ');", "int:1"},
        {u"return checkStringEx(0, 11, '');", "int:0"},
        {u"return checkStringEx(0, 13, 'a@b.c;d@e.f');", "int:1"},
        {u"return checkStringEx(0, 13, 'a@b.c,d@e.f');", "int:0"},
        {u"return checkStringEx(0, 14, ' 12 Px');", "int:1 checkstringex14unit=string:Px", {u"checkstringex14unit"}},
        {u"return checkStringEx(0, 14, '12%');", "int:0"},
        {u"return checkStringEx(0, 15, 'a \"b\\\\\" c');", "int:1"},
        {u"return checkStringEx(0, 15, \"'a' b\");", "int:0"},
        {u"return checkStringEx(0, 16, 'a\\\\b');", "int:1"},
        {u"return checkStringEx(0, 16, 'c:\\\\b');", "int:0"},
        {u"return checkStringEx(0, 18, 'a,b,,c');", "int:3"},
        {u"return checkStringEx(0, 23, ' HTTPS://x');", "int:1"},
        {u"return checkStringEx(0, 31, ' a b');", "int:1"},
        {u"return checkStringEx(0, 31, ' ab ');", "int:0"},
        {u"return checkStringEx(0, 33, '');", "int:1"},
        {u"return checkStringEx(0, 35, 'a\\u00a0b');", "int:1"},
        {u"return checkStringEx(0, 36, 'a-1_b');", "int:1"},
        {u"return checkStringEx(0, 36, '1a');", "int:0"},
        {u"return checkStringEx(0, 38, 'document.writeln(x)');", "int:1"},
        {u"return checkStringEx(0, 43, 'Text/HTML; Charset=utf-8');", "int:1"},
        {u"return checkStringEx(0, 43, 'text/html; charset=');", "int:0"},
        {u"return checkStringEx(0, 64, 'Googlebot-Image');", "int:1"},
        {u"return checkStringEx(1, 64, 'slurp');", "int:0"},
        {u"return checkStringEx(0, 64, 'slurp');", "int:1"},
    });
}

} // namespace
