// The value and variable built-ins of the script language.

#include "scripttest.h"

namespace {

TEST(ValueBuiltins, VariablesAreTestedWithoutBeingCreated)
{
    // unset empties a variable but leaves it defined, while unDefine removes it; both pass over
    // names that do not exist. Asking isSet about $b or $a[3] must not create them, so isDefined
    // stays 0 and the array length 1. An empty string counts as set. setInt both stores and
    // returns the converted number: 12 + 12 gives 24.
    expectValues({
        {u"$x = 1; unset($x); return isDefined('x');", "int:1"},
        {u"$x = 1; unDefine('x'); return isDefined('x');", "int:0"},
        {u"$x = 1; $y = 2; unDefine('x', 'nothing', 'y'); return isDefined('y');", "int:0"},
        {u"$x = 1; unset($x); return isSet($x);", "int:0"},
        {u"$a = 1; return isSet($a, $b);", "int:0"},
        {u"$a = 1; $b = ''; return isSet($a, $b);", "int:1"},
        {u"$a = 1; $r = isSet($a, $b); return isDefined('b');", "int:0"},
        {u"$a[0] = 1; $r = isSet($a[3]); return $a.arrayLength();", "int:1"},
        {u"$a[0] = 1; return isSet($a[0]);", "int:1"},
        {u"$a['k'] = 1; unset($a.k, $nothing); return isSet($a.k) + $a.isArray();", "int:1"},
        {u"return setInt('count', '12') + $count;", "int:24"},
        {u"$count = 'x'; $r = setInt('count', 7); return $count;", "int:7"},
    });
    // When an argument is absent or no variable, the mark falls on the token before it; when a
    // separator is missing, it falls on the token found instead. The "load" prefix marks an error
    // raised while tokenizing, before the function runs.
    expectErrors({
        {u"return isSet();", "2012053002: variable reference required for isSet() "
                             "(source: ...function t() { return isSet [[[ ( ]]] ); }...)"},
        {u"unset($a, 5);", "2012053002: variable reference required for unset() "
                           "(source: ...function t() { unset($a [[[ , ]]]  5); }...)"},
        {u"return isDefined('x';", "load 2011070301: mismatched parenthesis; found left parenthesis with no "
                                   "matching right parenthesis (source: ...function t() { return isDefined [[[ ( ]]] 'x'; }...)"},
        {u"return setInt('n' 1);", "98081402: misplaced or missing comma where token '1' found for setInt() "
                                   "(source: ...function t() { return setInt('n'  [[[ 1 ]]] ); }...)"},
        {u"return toStringF(1 2);", "98012903: misplaced or missing right parenthesis where token '2' found for "
                                    "toStringF() (source: ...function t() { return toStringF(1  [[[ 2 ]]] ); }...)"},
    });
}

TEST(ValueBuiltins, Conversions)
{
    // The rows expect a decimal point under both locales, so formatting must not pick up a decimal
    // comma. The widest format gives 1026 characters, not 1024: "1." and 1024 decimals exceed the
    // width. checkVersion accepts numbers up to 14.05 but returns 0 for the string '10'.
    inCAndGermanLocale([] {
        expectValues({
            {u"return toInt('42px');", "int:42"},
            {u"return toInt(-2.9);", "int:-2"},
            {u"$a[0] = 1; return toInt($a);", "int:0"},
            {u"return toString(2.5);", "string:2.500000"},
            {u"return toString(-7);", "string:-7"},
            {u"$a[0] = 1; return toString($a);", "string:"},
            {u"$x = 2.5; $y = toString($x); return $x;", "double:2.5"},
            {u"return toStringF(2);", "string:2.00"},
            {u"return toStringF('3.14159', '%.3f');", "string:3.142"},
            {u"return toStringF(1.5, '%08.3f');", "string:0001.500"},
            {u"return toStringF('abc');", "string:0.00"},
            {u"return toStringF(1234.5, '%e');", "string:1.234500e+03"},
            {u"return toStringF(0.5, '%G');", "string:0.5"},
            {u"return toStringF(1, '%a');", "string:0x1p+0"},
            {u"return toStringF(2.5, '%-6.1lf|');", "string:2.5   |"},
            {u"return toStringF(50, 'é %.0f%% done');", "string:é 50% done"},
            {u"return toStringF(1, '%1024.1024f').stringLength();", "int:1026"},
            {u"return checkVersion(14);", "int:1"},
            {u"return checkVersion(14.05);", "int:1"},
            {u"return checkVersion(14.06);", "int:0"},
            {u"return checkVersion(15);", "int:0"},
            {u"return checkVersion('10');", "int:0"},
        });
    });
}

// A format chosen by the script holds one floating conversion and nothing
// that reads or writes another argument.
TEST(ValueBuiltins, ToStringFRefusesOtherFormats)
{
    // The rows cover wrong conversions, two or none, unfinished ones, a star that would read its
    // width from another argument, and length modifiers other than the accepted l. "%.1025f" is
    // one past the limit that the conversions test reaches.
    for (const char16_t* format : {u"%s", u"%n", u"%.2f %.2f", u"%99999f", u"%.1025f", u"%d", u"no conversion",
                                   u"%", u"%5", u"%*f", u"%Lf", u"%hf"}) {
        ScriptRun run;
        const std::string error = run.run(u"return toStringF(1.5, '" + std::u16string(format) + u"');");
        // The excerpt repeats the format and so differs for each row; it is cut off before
        // comparing. Without an excerpt, find returns npos and the whole message is kept.
        EXPECT_EQ(error.substr(0, error.find(" (source")),
                  "2026121609: format for toStringF() must hold exactly one floating-point conversion with width "
                  "and precision up to 1024")
            << toUtf8(format);
    }
}

// Removing a variable or replacing its value while a reference to it or into
// it is being evaluated ends the function instead of writing freed memory.
TEST(ValueBuiltins, RemovingAReferencedVariableStopsTheFunction)
{
    // The left side is resolved before the right side runs, so the assignment already holds a
    // reference when the call removes its target. The mark on the call's right parenthesis shows
    // that the function stops there, before anything is stored.
    expectErrors({
        {u"$a = 1; $a = unDefine('a');",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...function t() { $a = 1; $a = unDefine('a' [[[ ) ]]] ; }...)"},
        {u"$a[0] = 1; $a[0] = setInt('a', 1);",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...n t() { $a[0] = 1; $a[0] = setInt('a', 1 [[[ ) ]]] ; }...)"},
        {u"$a[0] = 1; $a[0] = unset($a);",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...nction t() { $a[0] = 1; $a[0] = unset($a [[[ ) ]]] ; }...)"},
        {u"$a[0][0] = 1; $a[0][0] += unDefine('a');",
         "2026121605: variable '$a' was released while an element of it was in use "
         "(source: ...{ $a[0][0] = 1; $a[0][0] += unDefine('a' [[[ ) ]]] ; }...)"},
    });
    // The permitted neighbours of those cases: removing a variable other than the target, and
    // setInt on the target itself, which replaces the value but keeps the variable the reference
    // points to.
    expectValues({
        {u"$a = 1; $b = unDefine('a'); return isDefined('a');", "int:0"},
        {u"$a = 1; $a = setInt('a', 5); return $a;", "int:5"},
    });
}

} // namespace
