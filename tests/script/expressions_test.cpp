/*
 * Runs short script bodies and compares what they leave behind with a text of the form type:value,
 * so that 7 and 7.0 count as different results. Each body becomes the body of a function t(), as
 * the source excerpts in the error texts show. A table row with a third entry looks at that
 * variable after the run; without one it looks at the value of the call. Failures take two ways
 * out: script errors come back as text with the offending token in triple brackets, while an
 * operation without a rule leaves run() as a C++ exception.
 */
#include "scripttest.h"

#include <gtest/gtest.h>

#include <clocale>


// There is no precedence: an operator takes everything to its right as its right operand. So 2*3+1
// is 2*(3+1) = 8, and 10-4-3 is 10-(4-3) = 9. The signs ! and - do the same: -2+3 is -(2+3) = -5,
// and !0 && 0 is !(0 && 0) = 1. Directly after a left parenthesis the minus stays with its number,
// so (-2+3) is 1. Logic works on whole numbers, so 0.5 counts as 0.
TEST(Expressions, OperatorsTakeTheRestWithoutPrecedence)
{
    expectValues({
        {u"return 2*3+1;", "int:8"},
        {u"return 10-4-3;", "int:9"},
        {u"return 1+2*3;", "int:7"},
        {u"return !0 && 0;", "int:1"},
        {u"return !0.5;", "int:1"},
        {u"return 0.5 && 1;", "int:0"},
        {u"return -'5';", "int:-5"},
        {u"return (-2+3);", "int:1"},
        {u"$x = -2+3;", "int:-5", u"x"},
        {u"$a = 2; $b = 2; return $a == 2 && $b == 2;", "int:0"},   // $a == (2 && 1)
        {u"$a = 1; $b = 2; return ($a == 1) && ($b == 2);", "int:1"},
        {u"return 1 || 0;", "int:1"},
        {u"return 0 || 0;", "int:0"},
    });
}

// The left operand sets the type, and the right one is converted to it: 5 + 2.5 is 5 + 2 = 7, but
// 2.5 + 5 is 7.5. Division is the exception, for a double on the right makes 5 / 2.0 give 2.5.
// With + and text on either side the operands are joined; a double then has six decimals on the
// left and two on the right.
TEST(Expressions, OperatorsFollowTheLeftType)
{
    // Whole numbers wrap at 32 bits instead of overflowing: 3e9 becomes 3000000000 - 4294967296 =
    // -1294967296, and adding 1 gives -1294967295. Shift counts use their low five bits, so 33
    // shifts by 1 and -1 by 31. The smallest number divided by -1 needs care in the
    // implementation, since that division is undefined in C++ and stops the process on some
    // processors. An infinite double counts as 0 when converted.
    expectValues({
        {u"return 5 + 2.5;", "int:7"},
        {u"return 2.5 + 5;", "double:7.5"},
        {u"return 1 + 2.9;", "int:3"},
        {u"return 5 / 2;", "int:2"},
        {u"return -7 / 2;", "int:-3"},
        {u"return 5 / 2.0;", "double:2.5"},
        {u"return 7 % 2.9;", "int:1"},
        {u"return (0-7) % 3;", "int:-1"},
        {u"return 5 - 2.5;", "int:3"},
        {u"return 'abc' + 1;", "string:abc1"},
        {u"return 1 + 'abc';", "string:1abc"},
        {u"return 2.5 + 'x';", "string:2.500000x"},
        {u"return 'x' + 2.5;", "string:x2.50"},
        {u"$a[] = 1; $a[] = 'q'; return 'x' + $a;", "string:xarray(1, \"q\")"},
        {u"return '10' / 4.0;", "double:2.5"},
        {u"return '2.5' * 2;", "int:4"},
        {u"return 2.0 * '1.5';", "double:3"},
        {u"return 7 & 3;", "int:3"},
        {u"return 5 | 2;", "int:7"},
        {u"return 5 ^ 1;", "int:4"},
        {u"return 1 << 33;", "int:2"},
        {u"return (0-8) >> 1;", "int:-4"},
        {u"return 1 << (0-1);", "int:-2147483648"},
        {u"return 2147483647 + 1;", "int:-2147483648"},
        {u"return 65536 * 65536;", "int:0"},
        {u"$m = 0x80000000; return $m / -1;", "int:-2147483648"},
        {u"$m = 0x80000000; return $m % -1;", "int:0"},
        {u"$m = 0x80000000; return -$m;", "int:-2147483648"},
        {u"return 1 + (1e308 * 10.0);", "int:1"},
        {u"return 1 + 3e9;", "int:-1294967295"},
        {u"return CurrentTarget + 1;", "undefined:"},   // no current target: undefined
    });
}

// Equality with == ignores case, but < orders by character code, so 'B' comes before 'a' although
// b follows a in the alphabet. With a whole number on the left the right side is cut to one: 2 <
// 2.5 compares 2 with 2 and is 0, and 7 != '7x' compares 7 with 7. The strict forms also want the
// same type, so 1 === 1.0 is 0, and an array is not strictly equal even to itself.
TEST(Expressions, ComparisonsReadTextCaseAndNumbers)
{
    expectValues({
        {u"return 'ABC' == 'abc';", "int:1"},
        {u"return 'ABC' === 'abc';", "int:0"},
        {u"return '05' == 5;", "int:0"},
        {u"return '05' != 5;", "int:0"},
        {u"return 'abc' == 2.5;", "int:0"},
        {u"return '' == 2.5;", "int:1"},
        {u"return 'B' < 'a';", "int:1"},
        {u"return 'ab' < 'abc';", "int:1"},
        {u"return 2 <= 2.5;", "int:1"},
        {u"return 2 < 2.5;", "int:0"},
        {u"return 2.5 > 2;", "int:1"},
        {u"return 2.5 >= 2.5;", "int:1"},
        {u"return 1 === 1.0;", "int:0"},
        {u"return 1 !== 1.0;", "int:1"},
        {u"return 'a' !== 'a';", "int:0"},
        {u"$a[] = 1; return $a === $a;", "int:0"},
        {u"return CurrentTarget === CurrentTarget;", "int:1"},
        {u"$s = 'Abc'; if ($s == 'abc') return 1;", "string:Abc"},   // a return inside an if does not reach the call
        {u"$s = 'Abc'; $r = ($s == 'abc'); return $r;", "int:1"},
        {u"$s = 'Abc'; $r = ($s != 'abc'); return $r;", "int:0"},
        {u"$d = 2.5; $r = ($d == '2.5'); return $r;", "int:1"},
        {u"$n = 7; $r = ($n != '7x'); return $r;", "int:0"},
    });
}

// Variables come into being on first use: $n++ on a new name counts from 0, and an index turns
// even a text variable into an array. Both ++ and -- yield the new value, so return $n-- with 5
// gives 4. An append goes behind the highest index, so after $b[5] the next slot is 6 and the
// length 7.
TEST(Expressions, VariablesArraysAndAssignments)
{
    // The long chain of assignments runs step by step: 7 %= 4 is 3, |= 8 gives 11, &= 12 gives 8,
    // ^= 1 gives 9, and >>= 1 gives 4.
    expectValues({
        {u"$a[] = 1; $a[] = 2; $a['k'] = 3;", "array:array(1, 2, 3)", u"a"},
        {u"$a[] = 1; $a['k'] = 3; return $a['k'];", "int:3"},
        {u"$a.k = 'v'; return $a['k'];", "string:v"},
        {u"$b[5] = 1; $b[] = 2; return $b[6];", "int:2"},
        {u"$b[5] = 1; $b[] = 2; return $b.arrayLength();", "int:7"},
        {u"$s = 'x'; $s[0] = 1;", "array:array(1)", u"s"},
        {u"$n++;", "int:1", u"n"},
        {u"$n = '41'; $n++;", "int:42", u"n"},
        {u"$n = 2147483647; $n++;", "int:-2147483648", u"n"},
        {u"$n = 5; return $n--;", "int:4"},
        {u"$y = $x = 5;", "int:5", u"x"},
        {u"$y = $x = 5;", "int:5", u"y"},
        {u"return $a[0] = 5;", "int:5"},
        {u"$v = 1; $a[0] = 5;", "int:1"},   // as a statement, "=" on an element leaves the value
        {u"$v = 1; $a = 5;", "int:5"},
        {u"$z = 1; $z = 7;", "int:7"},
        {u"$('na' + 'me') = 4; return $name;", "int:4"},
        {u"$x = 3; $x += 2; $x *= 3; $x -= 1; $x <<= 1;", "int:28", u"x"},
        {u"$x = 'a'; $x += 'b';", "string:ab", u"x"},
        {u"$x = 7; $x /= 2;", "int:3", u"x"},
        {u"$x = 7; $x %= 4; $x |= 8; $x &= 12; $x ^= 1; $x >>= 1;", "int:4", u"x"},
        {u"$x = 7; return $x += 1;", "int:8"},
        {u"$a[0][1] = 'deep'; return $a[0][1];", "string:deep"},
        {u"$i = 1; $a[$i] = 'one'; return $a[1];", "string:one"},
        {u"#h = 3; return $h;", "int:3"},
        {u"$5 = 'five'; return $5;", "string:five"},
        {u"$a = 1; $b = $a; $b = 2; return $a;", "int:1"},
        {u"$a[''] = 1; $a[''] = 2; $a['x'] = 3; return $a[''];", "int:2"},
        {u"$a[''] = 1; $a[''] = 2; return $a.arrayLength();", "int:1"},
    });
}

// The bracketed token is where reading stood when the error was found, not always its cause: for
// $a[ 7 ] it is the closing bracket, since the element can be looked up only after the index is
// complete. Whole and double division report different numbers for a zero divisor. The unmatched
// parenthesis is found while loading, before anything runs.
TEST(Expressions, ErrorsNameTheirPlace)
{
    expectErrors({
        {u"$a[ 7 ];",
         "2012051705: undefined variable '$a[ 7 ]' (source: ...function t() { $a[ 7  [[[ ] ]]] ; }...)"},
        {u"$x += 1;", "2012070400: undefined variable '$x' (source: ...function t() { $ [[[ x ]]]  += 1; }...)"},
        {u"return $nope;", "2013101801: undefined variable '$nope' (source: ...function t() { return $ [[[ nope ]]] ; }...)"},
        {u"$('');", "2012051702: empty or missing variable name found (source: ...function t() { $('' [[[ ) ]]] ; }...)"},
        {u"$g();", "2012051703: found function call or unknown function 'g' where variable expected "
                   "(source: ...function t() { $g [[[ ( ]]] ); }...)"},
        {u"$a[1.5] = 1;", "2012052800: bad array index; must be an integer or a string "
                          "(source: ...function t() { $a[ [[[ 1.5 ]]] ] = 1; }...)"},
        {u"$a[-1] = 1;", "2012052900: bad array index -1; must be an integer (>=0) or a string "
                         "(source: ...function t() { $a[-1 [[[ ] ]]]  = 1; }...)"},
        {u"$a[16777217] = 1;", "2012052900: bad array index 16777217; must be an integer (>=0) or a string "
                               "(source: ...function t() { $a[16777217 [[[ ] ]]]  = 1; }...)"},
        {u"$a[1 = 1;", "99072001: misplaced or missing end bracket where token '=' found for array index "
                        "(source: ...function t() { $a[1  [[[ = ]]]  1; }...)"},
        {u"$x = 7; $x = $x / 0;", "2012051803: division by 0 (zero) (source: ...function t() { $x = 7; $x = $x /  [[[ 0 ]]] ; }...)"},
        {u"$x = 7.0; return $x / 0.0;", "2013020400: division by 0 (zero) (source: ...function t() { $x = 7.0; return $x /  [[[ 0.0 ]]] ; }...)"},
        {u"return 7 % 0;", "2026121604: remainder by 0 (zero) (source: ...function t() { return 7 %  [[[ 0 ]]] ; }...)"},
        {u"$x = 7; $x %= 0;", "2026121604: remainder by 0 (zero) (source: ...function t() { $x = 7; $x %=  [[[ 0 ]]] ; }...)"},
        {u"CurrentTarget();", "2012051801: bad token ')' where expression or function expected "
                              "(source: ...function t() { CurrentTarget( [[[ ) ]]] ; }...)"},
        {u"return (1;", "load 2011070301: mismatched parenthesis; found left parenthesis with no matching right "
                        "parenthesis (source: ...function t() { return  [[[ ( ]]] 1; }...)"},
        {u"return (1 2);", "98012903: misplaced or missing right parenthesis where token '2' found for expression "
                           "(source: ...function t() { return (1  [[[ 2 ]]] ); }...)"},
        {u"return 0.5e3;", "2012051801: bad token '0.5e3' where expression or function expected "
                           "(source: ...function t() { return  [[[ 0.5e3 ]]] ; }...)"},
    });

    // A failed compound assignment must leave its target as it was: the division is refused before
    // $x is written.
    ScriptRun division;
    division.run(u"$x = 7; $x /= 0;");
    EXPECT_EQ(division.variable(u"x"), "int:7");
    // A failed read does leave a trace. The index creates the array and its slots 0 to 7 before
    // the missing value is noticed, so eight empty places remain.
    ScriptRun failedRead;
    failedRead.run(u"$a[7];");
    EXPECT_EQ(failedRead.variable(u"a"), "array:array(, , , , , , , )");
}

// Each level of the interpreter that catches an exception puts its own number in front and throws
// it on, so the text reads from the outermost call to the cause. A plain $d++ on a double and the
// same inside while differ just by the numbers the loop adds in the middle. Moving or merging a
// catch block in the interpreter therefore changes these texts.
TEST(Expressions, OperatorWithoutRuleStopsByException)
{
    struct ExceptionCase {
        std::u16string body;
        std::u16string message;
    };
    const ExceptionCase cases[] = {
        {u"return 1 ! 2;", u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2012051804"},
        {u"$d = 1.5; $d++;", u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2012051706 in "
                             u"InterpreterW::processVariable(): Exception: 2012051701"},
        {u"$d = 1.5; while (1) $d++;",
         u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2011041271: Exception: 2011041180: "
         u"Exception: 2012051810: Exception: 2012051706 in InterpreterW::processVariable(): Exception: 2012051701"},
        {u"$d = 1.5; if (1) $d++;",
         u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2011041248: Exception: 2012051810: "
         u"Exception: 2012051706 in InterpreterW::processVariable(): Exception: 2012051701"},
        {u"$d = 1.5; do $d++; while (1);",
         u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2011041235: Exception: 2011041180: "
         u"Exception: 2012051810: Exception: 2012051706 in InterpreterW::processVariable(): Exception: 2012051701"},
        {u"$d = 1.5; for (;1;) $d++;",
         u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2011041237: Exception: 2011041180: "
         u"Exception: 2012051810: Exception: 2012051706 in InterpreterW::processVariable(): Exception: 2012051701"},
        {u"$d = 1.5; $a[$d++] = 1;",
         u"2011041240: Exception: 2012051810: Exception: 2012051810: Exception: 2012051706 in "
         u"InterpreterW::processVariable(): Exception: 2012053002: Exception: 2012052505 in "
         u"InterpreterW::processVariable_ProcessIndex(): Exception: 2012051706 in "
         u"InterpreterW::processVariable(): Exception: 2012051701"},
    };
    for (const ExceptionCase& c : cases) {
        // Each case gets its own interpreter, because variables outlive a call and an exception
        // leaves the previous run half done.
        ScriptRun run;
        try {
            run.run(c.body);
            // Reached only when run() returns normally, so a script error reported as text fails
            // the case too.
            ADD_FAILURE() << "no exception: " << toUtf8(c.body);
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message) << toUtf8(c.body);
        }
    }
}

// German number format has a decimal comma, so C functions that follow the locale would stop
// reading '2.5' at the point and write 2,500000. In the second row that would make 2.0 * 2 = 4
// instead of 5.
TEST(Expressions, NumbersIgnoreTheProcessLocale)
{
    // A null locale only asks for the current one. The returned text may be overwritten by the
    // next setlocale() call, so it is copied before the change.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // Without that locale the rows would pass under the old one and prove nothing, so the test
    // stops here. A failed setlocale() changes nothing, so nothing needs restoring at this point.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
    expectValues({
        {u"return 2.5 + 'x';", "string:2.500000x"},
        {u"return 2.0 * '2.5';", "double:5"},
        {u"$s = '1.25'; $s.toFloat(); return $s;", "double:1.25"},
        {u"return 0.5 + 1.25;", "double:1.75"},
        {u"$a[] = 1.5; return '' + $a;", "string:array(1.50)"},
    });
    // The locale holds for the whole process and would otherwise reach the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}
