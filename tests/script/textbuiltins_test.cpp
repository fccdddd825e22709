// The text built-ins of the script language.

#include "scripttest.h"

namespace {

// These built-ins compare a first value with a list of candidates and answer with the position of
// the first that fits, counted from 1, or with 0. The rows pin down case handling, empty
// candidates and how numbers are compared with texts.
TEST(TextBuiltins, CandidateLists)
{
    // An int is compared by its digits, so '5' matches 5, but a double counts as an empty text:
    // 2.5 matches '' and not '2.5'. matchNumber reads the leading digits of a text, which makes
    // '12abc' equal to 12. An empty candidate fits the beginning of any text.
    expectValues({
        {u"return beginsWithCase('abc', 'x', 'ab');", "int:2"},
        {u"return beginsWithCase('abc', 'A');", "int:0"},
        {u"return beginsWithNoCase('abc', 'A');", "int:1"},
        {u"return beginsWithCase('abc', '');", "int:1"},
        {u"return beginsWithCase('ab', 'abc');", "int:0"},
        {u"return endsWithNoCase('File.HTML', '.htm', '.html');", "int:2"},
        {u"return endsWithCase('a', 'ab');", "int:0"},
        {u"return endsWithCase('File.HTML', '.html');", "int:0"},
        {u"return matchCase('5', 5);", "int:1"},
        {u"return matchCase(2.5, '2.5');", "int:0"},
        {u"return matchCase(2.5, '');", "int:1"},
        {u"return matchCase('Ab', 'ab', 'Ab');", "int:2"},
        {u"return matchNoCase('Ab', 'x', 'aB');", "int:2"},
        {u"return matchNoCase('Ab', 'aBc');", "int:0"},
        {u"return matchNumber('12abc', 12);", "int:1"},
        {u"return matchNumber(3, 1, 2, '3');", "int:3"},
        {u"$x = 'ab'; return beginsWithCase('abc', 'x', $x);", "int:2"},
        // A quoted ")" among the skipped candidates is no end of the list.
        {u"return beginsWithCase('a', 'a', ')') + 1;", "int:2"},
    });
}

TEST(TextBuiltins, CandidatesAfterAMatchAreNotEvaluated)
{
    ScriptRun run;
    // In the first call 'a' already fits, so g() must be passed over without running. In the
    // second 'x' fails, g() runs and returns another 'x', and the answer is 0. That leaves $calls
    // at 1.
    run.load(u"function g() { $calls = $calls + 1; return 'x'; }\n"
             u"function t() { $calls = 0; $a = beginsWithCase('abc', 'a', g()); "
             u"$b = beginsWithCase('abc', 'x', g()); }");
    run.call(u"t");
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(run.variable(u"a"), "int:1");
    EXPECT_EQ(run.variable(u"b"), "int:0");
    EXPECT_EQ(run.variable(u"calls"), "int:1");
}

TEST(TextBuiltins, ComparingAndSearching)
{
    // The comparisons return the difference of the first two characters that differ, not just a
    // sign: 'a' against 'c' gives 97 - 99 = -2, and 'abc' against 'ab' gives 99 because the
    // shorter text counts as 0 there. Search positions start at 0, and -1 means not found, also
    // for an empty search text. strlen counts UTF-16 units, so '日本' has 2.
    expectValues({
        {u"return strcmp('a', 'c');", "int:-2"},
        {u"return strcmp('abc', 'ab');", "int:99"},
        {u"return strcmp('ab', 'ab');", "int:0"},
        {u"return stricmp('ABC', 'abd');", "int:-1"},
        {u"return strncmp('abc', 'abd', 2);", "int:0"},
        {u"return strnicmp('ABc', 'abD', 3);", "int:-1"},
        {u"return strncmp('b', 'a', 0);", "int:0"},
        {u"return strcmp(1.5, '');", "int:0"},
        {u"return strpos('abcabc', 'c');", "int:2"},
        {u"return strpos('abc', '');", "int:-1"},
        {u"return strpos('', 'a');", "int:-1"},
        {u"return stripos('ABC', 'b');", "int:1"},
        {u"return stripos('abc', 'B');", "int:1"},
        {u"return getStringStartIndex('xÄBC', 'äbc');", "int:1"},
        {u"return strlen(12);", "int:2"},
        {u"return strlen(1.5);", "int:8"},
        {u"$a[0] = 1; return strlen($a);", "int:0"},
        {u"return strlen('日本');", "int:2"},
    });
}

TEST(TextBuiltins, CuttingAndReplacing)
{
    // A negative start is kept as a position before the text: from -2 with length 3 only one
    // character lies inside, and from -4 none does. A negative length means up to the end.
    // Replacing goes on behind the inserted text, so '.' to '..' ends after one step, and an empty
    // search text changes nothing.
    expectValues({
        {u"return getMidString('abcdef', -2, 3);", "string:a"},
        {u"return getMidString('abcdef', -4, 3);", "string:"},
        {u"return getMidString('abcdef', -2, -5);", "string:abcdef"},
        {u"return getMidString('abcdef', 2, -1);", "string:cdef"},
        {u"return getMidString('abcdef', 2, 2);", "string:cd"},
        {u"return getMidString('abc', 5, 1);", "string:"},
        {u"return replaceStringNoCase('aAa', 'a', 'b');", "string:bbb"},
        {u"return replaceStringCase('aAa', 'a', 'b');", "string:bAb"},
        {u"return replaceStringCase('aaa', 'aa', 'b');", "string:ba"},
        {u"return replaceStringCase('abc', '', 'x');", "string:abc"},
        {u"return replaceStringCase('a.b', '.', '..');", "string:a..b"},
        {u"return replaceStringCase(12, 2, 'x');", "string:1x"},
    });
}

TEST(TextBuiltins, TrimmingAndCase)
{
    // trim removes spaces, tabs and line breaks but keeps a vertical tab. Values that aren't texts
    // keep their type, and arrays are trimmed down into nested ones, in a copy that leaves $a as
    // it was. Case is changed character by character, so ß stays instead of growing to SS.
    expectValues({
        {u"return trim(\" \\t x \\r\\n\");", "string:x"},
        {u"return trim('\vx ');", "string:\vx"},
        {u"return ltrim('  x  ');", "string:x  "},
        {u"return rtrim('  x  ');", "string:  x"},
        {u"return trim(5);", "int:5"},
        {u"$a[0] = ' x '; $a[1][0] = ' y'; $a['k'] = 3; $b = trim($a); return $b;", "array:array(\"x\", array(\"y\"), 3)"},
        {u"$a = ' x '; $b = trim($a); return $a;", "string: x "},
        {u"return toUpper('straße é');", "string:STRAßE É"},
        {u"return toLower('ÀBÇ İ');", "string:àbç i"},
        {u"return toLower(2.5);", "double:2.5"},
    });
}

TEST(TextBuiltins, UrlCodingAndPlurals)
{
    // A percent sign without two hex digits is kept, and so is %00, while the rest of the text is
    // still decoded. encodeUrl writes é as its two UTF-8 bytes. In pluralize only a count of 1 is
    // singular, so 0 and -1 take the plural. The test for a final s minds the case, hence
    // 'CLASSs', and the third argument picks the endings: 1 gives y or ies, 7 adds nothing.
    expectValues({
        {u"return decodeUrl('a%20b+c');", "string:a b c"},
        {u"return decodeUrl('%C3%A9');", "string:é"},
        {u"return decodeUrl('100%');", "string:100%"},
        {u"return decodeUrl('%41%');", "string:A%"},
        {u"return decodeUrl('a%00b+');", "string:a%00b "},
        {u"return decodeUrl('日本%20x');", "string:日本 x"},
        {u"return encodeUrl('a b/é');", "string:a+b%2F%C3%A9"},
        {u"return encodeUrl(\"\\n-._~\");", "string:%0A-._%7E"},
        {u"return pluralize('class', 2);", "string:classes"},
        {u"return pluralize('CLASS', 2);", "string:CLASSs"},
        {u"return pluralize('error', 1);", "string:error"},
        {u"return pluralize('error', 0);", "string:errors"},
        {u"return pluralize('error', -1);", "string:errors"},
        {u"return pluralize('', 2);", "string:s"},
        {u"return pluralize('entr', 0, 1);", "string:entries"},
        {u"return pluralize('entr', 1, 1);", "string:entry"},
        {u"return pluralize('word', 2, 7);", "string:word"},
    });
}

TEST(TextBuiltins, SyntaxErrorsNameTheBuiltin)
{
    // Built-ins that are variants of each other share one name in their messages: strcmp reports
    // as str[ni]cmp(), beginsWithNoCase as beginsWith(). The whole message is compared, so spaces
    // count: two before the brackets mean that the script itself had a space in front of the
    // marked token.
    expectErrors({
        {u"return strpos('a', 'b' 'c');",
         "98012903: misplaced or missing right parenthesis where token 'c' found for strpos() "
         "(source: ...function t() { return strpos('a', 'b'  [[[ 'c' ]]] ); }...)"},
        {u"return strpos('a' 'b');",
         "98081402: misplaced or missing comma where token 'b' found for strpos() "
         "(source: ...function t() { return strpos('a'  [[[ 'b' ]]] ); }...)"},
        {u"return strcmp 'a';",
         "98012902: misplaced or missing left parenthesis where token 'a' found for str[ni]cmp() "
         "(source: ...function t() { return strcmp  [[[ 'a' ]]] ; }...)"},
        {u"return beginsWithNoCase('a', 'b' 'c');",
         "98012903: misplaced or missing right parenthesis where token 'c' found for beginsWith() "
         "(source: ... t() { return beginsWithNoCase('a', 'b'  [[[ 'c' ]]] ); }...)"},
        {u"return replaceStringCase('a', 'b');",
         "98081402: misplaced or missing comma where token ')' found for replaceString[No]Case() "
         "(source: ... t() { return replaceStringCase('a', 'b' [[[ ) ]]] ; }...)"},
        {u"return pluralize('a' 2);",
         "98081402: misplaced or missing comma where token '2' found for pluralize() "
         "(source: ...function t() { return pluralize('a'  [[[ 2 ]]] ); }...)"},
    });
    // The answer after an error: strlen -1, pluralize the word as far as it got.
    ScriptRun length;
    // Only the eight digits of the code are compared here. The point is the result that the failed
    // call leaves behind, which expectErrors doesn't look at.
    EXPECT_EQ(length.run(u"return strlen('abc' 1);").substr(0, 8), "98012903");
    EXPECT_EQ(describe(length.result), "int:-1");
    ScriptRun plural;
    EXPECT_EQ(plural.run(u"return pluralize('word');").substr(0, 8), "98081402");
    EXPECT_EQ(describe(plural.result), "string:word");
}

} // namespace
