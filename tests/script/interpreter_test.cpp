/*
 * Exercises the interpreter from loading program text to calling functions, and checks return
 * values, variables, error texts and what the host was asked. Loading only registers function
 * definitions; a call then walks the tokens of the function's body. Variables belong to the
 * interpreter and not to a call, so they outlive both calls and later loads, and tests that need a
 * clean start create a new ScriptRun. The later tests cover the bounds that keep a script from
 * exhausting stack or memory, the stop requests of the host, and the storage that arrays use.
 */
#include "scripttest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>


// The return value tells only part of the outcome: 2 means that no program is loaded, 1 that the
// function is missing and the caller allowed that, and 0 covers both a finished call and one that
// failed. A caller that gets 0 has to look at the errors.
TEST(Interpreter, CallsUserFunctions)
{
    ScriptRun run;
    EXPECT_EQ(run.interpreter.processUserFunction(run.result, run.errors, u"t", -1, 0), 2);   // no program

    // The assignment stands outside any function, so it is kept as text but not run; $ignored is
    // still missing after the calls below.
    EXPECT_EQ(run.load(u"$ignored = 1; // text between definitions never runs"), "");
    EXPECT_EQ(run.call(u"missing", InterpreterW::MissingIsNoError), 1);
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(run.call(u"missing"), 0);
    EXPECT_EQ(run.error(), "99121301: call to undefined function 'missing()' (source: ... [[[ $ ]]] ignored = 1; "
                           "// text between definitions...)");
    EXPECT_EQ(run.variable(u"ignored"), "missing");

    // Functions may share a name, and a call then runs all of them in the order of the text. The
    // first two() sets $log to 'a', the second appends 'b', and other() between them is left
    // alone. The result is that of the last one run.
    EXPECT_EQ(run.load(u"function two() { $log = 'a'; } function other() { $log = 'x'; }\n"
                       u"function two() { $log += 'b'; return 5; }"),
              "");
    EXPECT_EQ(run.call(u"two"), 0);
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(run.variable(u"log"), "string:ab");
    EXPECT_EQ(describe(run.result), "int:5");

    // Definitions cut short at the end of the file.
    EXPECT_EQ(run.load(u"function end function body()"), "");
    // Loading accepted this text because the form of a definition is checked only when the
    // function is called.
    run.call(u"end");
    EXPECT_EQ(run.error(), "98012902: misplaced or missing left parenthesis where token 'function' found for "
                           "function definition (source: ...function end  [[[ function ]]]  body()...)");
    try {
        // Here the parentheses are complete but no token follows them. Running out of tokens is a
        // C++ exception and not a script error, hence the try block.
        run.call(u"body");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"2011041240: Exception: 2012051810: JkPrgStore_NoMoreTokens_Exception: 2011062800: "
                               u"no more program tokens");
    }
    EXPECT_EQ(run.load(u"function x() {} function last"), "");
    run.call(u"last");
    // With no token after the name, the message shows (na) in its place and marks the last token
    // there is.
    EXPECT_EQ(run.error(), "98012902: misplaced or missing left parenthesis where token '(na)' found for function "
                           "definition (source: ...function x() {} function  [[[ last ]]] ...)");

    // A second load keeps the variables.
    EXPECT_EQ(run.load(u"function more() { $log += 'c'; }"), "");
    run.call(u"more");
    // $log still held 'ab' from the earlier call of two(), so one more letter makes 'abc'.
    EXPECT_EQ(run.variable(u"log"), "string:abc");
}

// Both an argument and a parameter are errors, but they are found at different moments. A
// parameter stops f() before its body, so $ran stays missing.
TEST(Interpreter, FunctionsTakeNoArguments)
{
    ScriptRun run;
    EXPECT_EQ(run.load(u"function f($x) { $ran = 1; } function g() { $n = 1; } function t() { g(5); }"), "");
    run.call(u"f");
    EXPECT_EQ(run.error(), "98012903: misplaced or missing right parenthesis where token '$' found for function "
                           "definition (source: ...function f( [[[ $ ]]] x) { $ran = 1; } function g() { $n = 1; ...)");
    EXPECT_EQ(run.variable(u"ran"), "missing");
    run.call(u"t");
    EXPECT_EQ(run.error(), "98012903: misplaced or missing right parenthesis where token '5' found for function "
                           "call (source: ...nction g() { $n = 1; } function t() { g( [[[ 5 ]]] ); }...)");
    // The called body has already run when the argument is met: the token after the left
    // parenthesis is checked after the return from g(), so $n is set in spite of the error.
    EXPECT_EQ(run.variable(u"n"), "int:1");
}

// All levels share $n, which goes from 1 to 5; at 5 the condition fails and the calls return. Each
// return has to put the token position back behind its own fn() call, or the rest of the body
// would be lost. $after counts those continuations: one for each of the five levels.
TEST(Interpreter, RecursionRestoresTheCursor)
{
    ScriptRun run;
    // "f" and "t" are the constants false and true: these functions have longer names.
    EXPECT_EQ(run.load(u"function fn() { $n++; if ($n < 5) fn(); $after++; }"), "");
    run.call(u"fn");
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(run.variable(u"n"), "int:5");
    EXPECT_EQ(run.variable(u"after"), "int:5");
}

TEST(Interpreter, StatementsRunAndSkip)
{
    // An else belongs to the nearest if. Skipping therefore has to take a nested if together with
    // its else: in the row with if (0) before if (1), neither assignment to $a may run, and work
    // resumes at $b = 3. A text condition counts by its leading number, so '2x' is true. The parts
    // of a for may be empty, and the last statement needs no semicolon.
    expectValues({
        {u"if (1) $a = 1; else $a = 2;", "int:1", u"a"},
        {u"if (0) $a = 1; else $a = 2;", "int:2", u"a"},
        {u"if (0) { $a = 1; $b = 1; } $c = 1;", "missing", u"b"},
        {u"if (1) if (0) $a = 1; else $a = 2;", "int:2", u"a"},
        {u"if (0) if (1) $a = 1; else $a = 2; $b = 3;", "int:3", u"b"},
        {u"if ('2x') $a = 1;", "int:1", u"a"},
        {u"$r = ''; if (0) while ($c) { $r += 'a'; $r += 'b'; }", "string:b", u"r"},
        {u"$i = 0; while ($i < 5) $i++;", "int:5", u"i"},
        {u"$i = 0; while ($i < 0) $i++; $j = 1;", "int:1", u"j"},
        {u"$i = 0; do { $i++; } while ($i < 5);", "int:5", u"i"},
        {u"$i = 9; do $i++; while (0); $j = $i;", "int:10", u"j"},
        {u"$s = ''; for ($i = 0; $i < 5; $i++) $s += $i;", "string:01234", u"s"},
        {u"$i = 0; for (; $i < 3;) $i++;", "int:3", u"i"},
        {u"$n = 0; for ($i = 0; $i < 3; $i++) { for ($j = 0; $j < 3; $j++) $n++; }", "int:9", u"n"},
        {u"for ($i = 0; $i < 0; $i++) { $x = 1; } $y = 2;", "int:2", u"y"},
        {u"{ $a = 1; { $a += 1; } }", "int:2", u"a"},
        {u";;; $a = 1;;", "int:1", u"a"},
        {u"$v = 1; $v = 2", "int:2"},                    // the last statement's value
        {u"$v = 1; if (1) $v = 2;", "int:1"},            // if leaves the value as it was
    });
}

// A return inside plain blocks ends the function with its value. Inside a loop it ends the loop
// after one pass and the function too, so $i is 1 and $after is missing, but the value 7 does not
// become the result of the call.
TEST(Interpreter, ReturnEndsTheFunction)
{
    expectValues({
        {u"{ { return 5; } } $x = 1;", "int:5"},
        {u"{ { return 5; } } $x = 1;", "missing", u"x"},
        {u"return;", "undefined:"},
        {u"$i = 0; while (1) { $i++; return 7; } $after = 1;", "int:1", u"i"},
        {u"$i = 0; while (1) { $i++; return 7; } $after = 1;", "missing", u"after"},
        {u"$i = 0; while (1) { $i++; return 7; } $after = 1;", "int:0"},   // the loop's return stays inside
        {u"return 1 + 2; $x = 1;", "int:3"},
    });
    // A return ends only the function it stands in: fn() hands 'inner' to the expression in t(),
    // which goes on to add the '!'.
    ScriptRun run;
    EXPECT_EQ(run.load(u"function fn() { return 'inner'; } function t() { $r = fn() + '!'; return $r; }"), "");
    run.call(u"t");
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(describe(run.result), "string:inner!");
}

// Skipping a branch still reads its tokens, so text that cannot begin a statement is an error even
// under if (0), and so is a skipped statement without its semicolon. Some of these messages carry
// no source excerpt.
TEST(Interpreter, StatementErrors)
{
    expectErrors({
        {u"if (0) 'x'; $a = 1;", "98081706: found token 'x' where { expected to start a statement block "
                                 "(source: ...function t() { if (0) 'x' [[[ ; ]]]  $a = 1; }...)"},
        {u"do $i++; until ($i > 3);", "98081701: found token 'until' where while expected in do/while loop"},
        {u"for ($i = 0;; $i++) { }", "98081401: misplaced or missing semicolon where token '$' found for for "
                                     "loop (source: ...function t() { for ($i = 0;;  [[[ $ ]]] i++) { } }...)"},
        {u"for { }", "98012902: misplaced or missing left parenthesis where token '{' found for for loop "
                     "(source: ...function t() { for  [[[ { ]]]  } }...)"},
        {u"$s = 'x'; $s.foo();", "2012101000: found unknown function 'foo()' (source: ...function t() { $s = "
                                 "'x'; $s. [[[ foo ]]] (); }...)"},
        {u"$s = 'x'; return $s.array();", "2012101000: found unknown function 'array()' (source: ...function t() "
                                          "{ $s = 'x'; return $s. [[[ array ]]] (); }...)"},
        {u"if (0) $a = 1", "2005032900: can't find end of skipped single statement; looking for ';'; inpar is 0"},
        {u"] $a = 1;", "2012051801: bad token ']' where expression or function expected "
                       "(source: ...function t() {  [[[ ] ]]]  $a = 1; }...)"},
    });
    // A script error ends the whole function, not just its statement, so the assignment after it
    // never happens.
    ScriptRun run;
    run.run(u"$s = 'x'; $s.foo(1, 2); $after = 1;");
    EXPECT_EQ(run.variable(u"after"), "missing");
}

// Methods change the variable they are called on and pass it along, so $s.trim().toUpper() leaves
// ABC in $s itself. On an array trim() also goes into nested arrays and leaves the number of
// elements as it is. Only blanks, tabs and line ends are trimmed, so a vertical tab stays. Case is
// changed one character for one, which is why ß survives toUpper().
TEST(Interpreter, ValueMethods)
{
    // Whether a string set ignores case is settled when it is created: hasValueNoCase() does not
    // override it. In arrays a number is compared through its text, so 2 is found as '2' and 1.5
    // as '1.500000'. setToVar() makes an independent copy. The last two rows are the delicate
    // ones: source and target lie inside each other, so the copy has to be complete before the old
    // value of the target is released.
    expectValues({
        {u"$s = ' Abc '; return $s.trim().toUpper().stringLength();", "int:3"},
        {u"$s = ' Abc '; $s.trim().toUpper();", "string:ABC", u"s"},
        {u"$s = ' \u00A0 '; return $s.isEmpty2();", "int:1"},
        {u"$s = ' \u00A0 '; return $s.isEmpty();", "int:0"},
        {u"$s = '\t x \v\r\n'; $s.ltrim();", "string:x \v\r\n", u"s"},
        {u"$s = '\t x \v\r\n'; $s.rtrim();", "string:\t x \v", u"s"},
        {u"$a[] = ' a '; $a[] = 5; $a[1][] = ' b'; $a.trim();", "array:array(\"a\", array(\"b\"))", u"a"},
        {u"$s = 'Ärger'; $s.toLower();", "string:ärger", u"s"},
        {u"$s = 'straße'; $s.toUpper();", "string:STRAßE", u"s"},
        {u"$s = '42px'; $s.toInt();", "int:42", u"s"},
        {u"$s = -2.9; $s.toInt();", "int:-2", u"s"},
        {u"$s = '2.5e1x'; $s.toFloat();", "double:25", u"s"},
        {u"$s = 'x'; $s.resetInt();", "int:0", u"s"},
        {u"$s = 1; $s.resetString();", "string:", u"s"},
        {u"$s = 1; $s.resetArray();", "array:array()", u"s"},
        {u"$s = 1; $s.reset(); return $s.isNotSet();", "int:1"},
        {u"$s = 1; $s.unset(); return $s.isSet();", "int:0"},
        {u"$a[] = 1; $a[4] = 1; return $a.arrayLength();", "int:5"},
        {u"$s = 'x'; return $s.arrayLength();", "int:0"},
        {u"$a[] = 1; return $a.isArray();", "int:1"},
        {u"$s = 3; return $s.isInt() + $s.isString();", "int:1"},
        {u"$s = '000'; return $s.isZero();", "int:1"},
        {u"$s = ''; return $s.isZero();", "int:0"},
        {u"$s = 0.0; return $s.isZero();", "int:1"},
        {u"$s = 0; return $s.isNotEmpty();", "int:0"},
        {u"$s = 1.5; return $s.stringLength();", "int:0"},
        {u"return ' q '.trim();", "string:q"},
        {u"return 'abc'.stringLength() + 1;", "int:4"},
        {u"$s.resetStringSetNoCase(); $s.insert('Alpha'); return $s.hasValue('ALPHA');", "int:1"},
        {u"$s.resetStringSetCase(); $s.insert('Alpha'); return $s.hasValueNoCase('ALPHA');", "int:0"},
        {u"$s.resetStringSetCase(); $s.insert('Alpha'); return $s.hasValue('Alpha');", "int:1"},
        {u"$s.resetStringSetCase(); $s.insert(5); return $s.hasValue('5');", "int:0"},
        {u"$a[] = 'x'; $a[] = 2; return $a.hasValue('2');", "int:1"},
        {u"$a[] = 'X'; return $a.hasValue('x');", "int:0"},
        {u"$a[] = 'X'; return $a.hasValueNoCase('x');", "int:1"},
        {u"$a[] = 1.5; return $a.hasValue('1.500000');", "int:1"},
        {u"$a[] = 'x'; return $a.hasValue(5);", "int:0"},
        {u"$b[] = 'q'; $a = 1; $a.setToVar($b); $b[] = 'r';", "array:array(\"q\")", u"a"},
        {u"$a = 1; $a.setToVar($fresh); return $a.isSet();", "int:0"},
        {u"$a[0][0] = 'in'; $a.setToVar($a[0]);", "array:array(\"in\")", u"a"},
        {u"$a[0] = 'x'; $a[0].setToVar($a);", "array:array(array(\"x\"))", u"a"},
    });
}

TEST(Interpreter, CurrentTargetAndLogComeFromTheHost)
{
    ScriptRun run;
    run.host.target = u"page.html";
    run.host.redirect = u"https://example.org/page.html";
    run.host.shownLevel = 3;
    EXPECT_EQ(run.load(u"function t() { $a = CurrentTarget; $b = CurrentTargetWithRedirect; }"), "");
    // The low bits of the flags carry the log level, here 3, next to the bit that asks for
    // logging. The host shows level 3, so exactly one line arrives.
    EXPECT_EQ(run.call(u"t", 0x3 | InterpreterW::LogCall), 0);
    EXPECT_EQ(run.variable(u"a"), "string:page.html");
    EXPECT_EQ(run.variable(u"b"), "string:https://example.org/page.html");
    ASSERT_EQ(run.host.lines.size(), 1u);
    EXPECT_EQ(run.host.lines[0].level, 3);
    EXPECT_EQ(run.host.lines[0].text, u"Executing user function t()...");
    EXPECT_EQ(run.host.lines[0].flags, 1u);

    // Neither of these calls passes a level, and neither adds a line, so the count stays at 1. The
    // missing function is not announced either.
    run.host.shownLevel = 1;
    run.call(u"t", InterpreterW::LogCall);
    run.call(u"missing", InterpreterW::LogCall | InterpreterW::MissingIsNoError);
    EXPECT_EQ(run.host.lines.size(), 1u);
}

// Each program would run without end or use up the stack or memory. The limits turn that into an
// ordinary script error, after which the interpreter can be used again.
TEST(Interpreter, LimitsEndRunawayFunctions)
{
    std::u16string nested = u"return ";
    for (int i = 0; i < 5000; ++i) nested += u"(";
    nested += u"1";
    for (int i = 0; i < 5000; ++i) nested += u")";
    // A chain without parentheses nests as deeply as one with them, since every + takes the rest
    // as its right operand. Both reach the same limit.
    std::u16string chain = u"return 1";
    for (int i = 0; i < 5000; ++i) chain += u" + 1";
    std::u16string parts = u"$a";
    for (int i = 0; i < 1001; ++i) parts += u"[0]";
    std::u16string blocks;
    for (int i = 0; i < 5000; ++i) blocks += u"{";
    for (int i = 0; i < 5000; ++i) blocks += u"}";

    struct LimitCase {
        std::u16string source;
        std::string errorStart;
    };
    // The array programs grow in different ways. Storing a copy inside its source adds one level
    // per pass and meets the depth limit. Storing $a twice in $b adds one level but doubles the
    // values, so after 20 passes there are about a million of them, and the size limit has to act
    // long before the depth limit would. The text programs grow by doubling as well.
    const LimitCase cases[] = {
        {u"function t() { loop(); } function loop() { loop(); }", "2026121601: user function calls nested too deeply"},
        {u"function t() { ping(); } function ping() { $n++; pong(); } function pong() { ping(); }",
         "2026121601: user function calls nested too deeply"},
        {u"function t() { " + nested + u"; }", "2026121602: expressions or statements nested too deeply"},
        {u"function t() { " + chain + u"; }", "2026121602: expressions or statements nested too deeply"},
        {u"function t() { " + blocks + u" }", "2026121602: expressions or statements nested too deeply"},
        {u"function t() { " + parts + u" = 1; }", "2026121606: arrays nested too deeply"},
        {u"function t() { $a[0] = 1; while (1) { $b = $a; $a[0] = $b; } }", "2026121606: arrays nested too deeply"},
        {u"function t() { $a[0] = 1; while (1) { $b[0].setToVar($a); $a = $b; } }",
         "2026121606: arrays nested too deeply"},
        {u"function t() { $a[0] = 1; while (1) { $b[0] = $a; $b[1] = $a; $a = $b; } }",
         "2026121607: array too large to be stored in another"},
        {u"function t() { $s = 'x'; while (1) $s += $s; }", "2026121608: text too long"},
        {u"function t() { $s = 'x'; while (1) $s = 1 + $s + $s; }", "2026121608: text too long"},
    };
    for (const LimitCase& c : cases) {
        ScriptRun run;
        EXPECT_EQ(run.load(c.source), "");
        run.call(u"t");
        // Only the beginning is compared, because a source excerpt may follow. The message is cut
        // to 80 characters, as these program texts run to thousands.
        EXPECT_EQ(run.error().substr(0, c.errorStart.size()), c.errorStart) << run.error().substr(0, 80);
    }

    ScriptRun deep;
    deep.load(u"function ping() { $n++; pong(); } function pong() { ping(); } function t() { $m = 1; }");
    deep.call(u"ping");
    // Only ping() counts, and it is every other call: the hundredth ping() is call 199, and the
    // next would be call 201. So $n = 100 pins the limit on nested calls at 199 or 200.
    EXPECT_EQ(deep.variable(u"n"), "int:100");
    deep.call(u"t");   // the depth is restored after the failed call
    EXPECT_EQ(deep.error(), "");
    EXPECT_EQ(deep.variable(u"m"), "int:1");
}

// The host agrees to go on three times and asks for a stop at the fourth query. One query belongs
// to the call and the others to the passes of the loop, so a loop has to ask on every pass, even
// with an empty body. Exactly four queries also show that nobody asks again after the stop.
TEST(Interpreter, StopRequestEndsLoops)
{
    const char16_t* loops[] = {
        u"while (1) { }",
        u"while (1) $n++;",
        u"do { $n++; } while (1);",
        u"for (;1;) { }",
        u"for ($i = 0; 1; $i++) { }",
    };
    for (const char16_t* loop : loops) {
        ScriptRun run;
        run.host.stopAfter = 3;
        EXPECT_EQ(run.run(loop).substr(0, 60), "2026121603: user function ended by a stop request of the run")
            << toUtf8(loop);
        EXPECT_EQ(run.host.stopQueries, 4) << toUtf8(loop);
    }
    // With 0 the very first query asks for a stop. It comes before the first statement, so $n is
    // never created.
    ScriptRun stopped;
    stopped.host.stopAfter = 0;
    EXPECT_EQ(stopped.run(u"$n = 1;").substr(0, 10), "2026121603");
    EXPECT_EQ(stopped.variable(u"n"), "missing");
}

// A copy that walks many stored values asks about a stop request before it
// starts, whatever the passes of the loops; short ones leave the host alone,
// also one of an array with a far slot but few values.
TEST(Interpreter, LongArrayCopiesSeeTheStopRequest)
{
    // An array of that many values.
    auto values = [](int n) {
        // The array comes from JSON text and not from a script loop, because each pass of a loop
        // would add a query of its own to the count.
        std::u16string json = u"$a = json_decode('[";
        for (int i = 0; i < n; ++i) json += i ? u",1" : u"1";
        return json + u"]'); ";
    };
    // One query belongs to the call, so 2 means that a copy asked as well. What counts is the size
    // of a single copy: two copies of 40000 values each do not ask, but one array that holds both,
    // with 80000 values in all, does. The bound therefore lies between 40000 and 70000 values. The
    // last row copies an array whose highest slot is 16777215 but which stores one value, so it
    // counts as short.
    const struct {
        std::u16string body;
        int queries;
        bool stopped;
    } cases[] = {
        {values(70000) + u"$b = $a; $b = $a;", 2, true},
        {values(40000) + u"$c[0] = $a; $c[1] = $a; $d = $c;", 2, true},
        {values(40000) + u"$b = $a; $c[0] = $b;", 1, false},
        {u"$a[16777215] = 1; $b = $a; $b = $a;", 1, false},
    };
    for (const auto& c : cases) {
        ScriptRun run;
        run.host.stopAfter = 1;   // the call itself asks first
        // The bodies hold tens of thousands of numbers, so a failure shows only the last 40
        // characters, where the cases differ.
        const std::string shown = toUtf8(c.body.substr(c.body.size() > 40 ? c.body.size() - 40 : 0));
        EXPECT_EQ(run.run(c.body).substr(0, 10), c.stopped ? "2026121603" : "") << shown;
        EXPECT_EQ(run.host.stopQueries, c.queries) << shown;
    }
}

// The element to be written is found first and the right side or inner index is worked out
// afterwards. If that part replaces $a, the element found before no longer exists. The function
// must then stop instead of writing through it. The three rows reach this point through an
// assignment, an index and a method call.
TEST(Interpreter, ElementsReleasedWhileInUseStopTheFunction)
{
    expectErrors({
        {u"$a[0] = 1; $a[0] = ($a = 5);",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...unction t() { $a[0] = 1; $a[0] = ($a = 5 [[[ ) ]]] ; }...)"},
        {u"$a[0][0] = 1; $a[0][$a = 1] = 2;",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...function t() { $a[0][0] = 1; $a[0][$a =  [[[ 1 ]]] ] = 2; }...)"},
        {u"$a[0] = 1; $a[0] += $a.resetArray();",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...t() { $a[0] = 1; $a[0] += $a.resetArray( [[[ ) ]]] ; }...)"},
    });
    // The check must concern the array in use alone: replacing $b while an element of $a waits for
    // its value is allowed, and both assignments take effect.
    expectValues({
        {u"$a[0] = 1; $b[0] = 2; $a[0] = ($b = 5);", "int:5", u"b"},   // another variable changed: fine
        {u"$a[0] = 1; $b[0] = 2; $a[0] = ($b = 5);", "array:array(5)", u"a"},
    });
}

TEST(Interpreter, LoadsAFileInUtf8)
{
    const char* tmp = std::getenv("ZORP_TEST_TMP");
    std::string dir = tmp ? tmp : "/tmp";
    std::string mkdir = "mkdir -p " + dir;
    ASSERT_EQ(std::system(mkdir.c_str()), 0);
    const std::string path = dir + "/functions.zs";
    // Binary mode keeps the line ends exactly as written, so the loader meets a carriage return
    // before each line feed.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The text begins with the UTF-8 byte order mark, which must not become part of the first
    // token. The literal is split after it because a hex escape takes as many hex digits as
    // follow, and the f of function is one.
    std::fputs("\xEF\xBB\xBF" "function t() {\r\n  $s = 'caf\xC3\xA9';\r\n}\r\n", f);
    std::fclose(f);

    ScriptRun run;
    run.interpreter.loadFunctionsFile(run.errors, fromUtf8(path).c_str());
    EXPECT_EQ(run.error(), "");
    run.call(u"t");
    EXPECT_EQ(run.variable(u"s"), "string:café");

    ScriptRun missing;
    const std::u16string absent = fromUtf8(dir + "/absent.zs");
    missing.interpreter.loadFunctionsFile(missing.errors, absent.c_str());
    // Only the start is compared, since the message may go on with the reason given by the system.
    const std::string cannotOpen = "2006040600: loadFileEx() can't open \"" + toUtf8(absent) + "\"";
    EXPECT_EQ(missing.error().substr(0, cannotOpen.size()), cannotOpen);
    // A file that cannot be opened leaves the interpreter without a program, so the call answers
    // 2, just as before any load.
    EXPECT_EQ(missing.call(u"t"), 2);

    ScriptRun broken;
    EXPECT_EQ(broken.load(u"function t() { $a = 'x; }"), "98012904: missing closing quotation mark for a string");
    EXPECT_EQ(broken.call(u"t", InterpreterW::MissingIsNoError), 1);   // the table is built only without errors
}

// The array needs four slots, 0 to 3. If every copy kept some room to grow and the next copy took
// that room over, 200 passes would inflate the storage although the contents never change. The
// bound of 20 leaves space for one reserve but not for a growing one.
TEST(Interpreter, ArraysCopiedBackAndForthKeepTheirSize)
{
    ScriptRun run;
    EXPECT_EQ(run.run(u"$a[] = 1; $a[3] = 2; $n = 0; while ($n < 200) { $n++; $b = $a; $a = $b; }"), "");
    VariableStoreWithName* a = run.interpreter.symbols.findSymbol(u"a");
    // The pointer is used below, so the test has to stop if the variable is missing.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(run.variable(u"a"), "array:array(1, , , 2)");
    EXPECT_LE(a->payload.array->values->getSlotCount(), 20u);
}

// An array holds what it stores, not its highest slot: a value in the last
// slot there is, copied eight times and stored in another array, keeps every
// copy small; the slot count and the empty slots before it are as they were.
TEST(Interpreter, AFarSlotHoldsOneValue)
{
    // The append goes behind slot 16777215 into 16777216, which makes the length 16777217. Reading
    // that slot from the eighth copy and finding slot 5 of the third one unset shows that the
    // copies keep positions and gaps.
    ScriptRun run;
    EXPECT_EQ(run.run(u"$a[16777215] = 1; $a[] = 2; $n = 0; while ($n < 8) { $n++; $c[$n] = $a; }"
                      u" $size = $a.arrayLength(); $last = $c[8][16777216]; $gap = isSet($c[3][5]);"),
              "");
    EXPECT_EQ(run.variable(u"size"), "int:16777217");
    EXPECT_EQ(run.variable(u"last"), "int:2");
    EXPECT_EQ(run.variable(u"gap"), "int:0");
    VariableStoreWithName* c = run.interpreter.symbols.findSymbol(u"c");
    ASSERT_NE(c, nullptr);
    c->payload.array->values->forEach([](unsigned, const VariableStore* copy) {
        // Each copy stores two values, so it may hold no more than two slots in memory, however
        // high their indexes are. Storage by index would need more than 16 million slots for each
        // of the eight copies.
        EXPECT_LE(copy->payload.array->values->getSlotCount(), 2u);
        return true;
    });
    // The copies went to the indexes 1 to 8, so the empty slot 0 does not count as used.
    EXPECT_EQ(c->payload.array->values->countUsed(), 8u);
}
