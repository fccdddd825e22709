// convertString, convertStringEx and dissect of the script language.

#include "scripttest.h"

namespace {

// The first argument is a set of bits that can be combined, and 0 hands the text back unchanged.
// With 0x22 both 0x20 and 0x2 apply: linkpage(%27x%27) first becomes linkpage('x'), and only then
// does it hold the quotes that the link target needs, giving x. In the other order the result
// would be empty, as for linkpage(a) without quotes. An entity that is not known, such as
// &nosuch;, stays in the text as written.
TEST(ConversionBuiltins, ConvertString)
{
    inCAndGermanLocale([] {
        expectValues({
            {u"return convertString(0x4, 'text/html; Charset=utf-8');", "string:utf-8"},
            {u"return convertString(0x4, 'text/html');", "string:"},
            {u"return convertString(0x2, \" LinkPage('abc')\");", "string:abc"},
            {u"return convertString(0x2, \"linkpage('a')\");", "string:a"},
            {u"return convertString(0x2, 'linkpage(\"\")');", "string:"},
            {u"return convertString(0x2, \"go('a')\");", "string:"},
            {u"return convertString(0x2, 'linkpage(a)');", "string:"},
            {u"return convertString(0x8 | 0x10000, \"  a \\t\\n b  \");", "string:a b"},
            {u"return convertString(0x10, 'a b c');", "string:abc"},
            {u"return convertString(0x1 | 0x20, 'a&amp;b%20c');", "string:a&b c"},
            {u"return convertString(0x1, '&#x41;&#66;&eacute;&nosuch;');", "string:ABé&nosuch;"},
            // URL escapes are decoded before the link target is taken.
            {u"return convertString(0x22, 'linkpage(%27x%27)');", "string:x"},
            {u"return convertString(0, ' a ');", "string: a "},
            {u"return convertString(0x10000, 12);", "string:12"},
        });
    });
}

// Here the first argument is one mode, not a set of bits: 3 does something other than 1 and 2
// together. Mode 3 ignores what follows ? or # and wants the last dot after the last slash, so
// a/b/c.tar.gz?x=1 gives gz and a/b.c/d gives nothing. Mode 5 cuts at the first comma or question
// mark, whichever comes first. A mode without a rule, such as 9, returns its text.
TEST(ConversionBuiltins, ConvertStringEx)
{
    inCAndGermanLocale([] {
        expectValues({
            {u"return convertStringEx(1, 'a1-b2 ÿž日');", "string:abÿž日"},
            {u"return convertStringEx(2, 'a1-b2 ÿž٣');", "string:a1b2ÿž٣"},
            {u"return convertStringEx(3, 'a/b/c.tar.gz?x=1');", "string:gz"},
            {u"return convertStringEx(3, 'a/b.c/d');", "string:"},
            {u"return convertStringEx(3, 'http://h/p.html#s.x');", "string:html"},
            {u"return convertStringEx(4, 'LEFT');", "string:, like style=\"clear: left\""},
            {u"return convertStringEx(4, 'All');", "string:, like style=\"clear: both\""},
            {u"return convertStringEx(4, 'both');", "string:"},
            {u"return convertStringEx(5, 'a,b?c');", "string:a"},
            {u"return convertStringEx(5, 'a?b,c');", "string:a"},
            {u"return convertStringEx(9, 'abc');", "string:abc"},
        });
    });
}

TEST(ConversionBuiltins, Dissect)
{
    inCAndGermanLocale([] {
        // In mode 1 a pair with an empty value (b=) stores empty text, but a bare name (c) stores
        // a value that isSet() denies, hence the 0 after the JSON. An equals sign in first place
        // does not split, so =x becomes a name. Mode 4 trims the whole pair before splitting it: "
        // w = 1 " becomes "w = 1", which leaves the names "w " and "w" distinct.
        expectValues({
            {u"$d = dissect(1, 'a=1&b=&c'); return json_encode($d) + isSet($d.c);",
             "string:{\"a\":\"1\",\"b\":\"\",\"c\":null}0"},
            {u"return dissect(2, '  a  b ');", "array:array(\"a\", \"b\")"},
            {u"return dissect(3, 'x,,y, z');", "array:array(\"x\", \"y\", \" z\")"},
            {u"$d = dissect(4, ' w = 1 , w=2'); return json_encode($d);", "string:{\"w \":\" 1\",\"w\":\"2\"}"},
            {u"$d = dissect(1, 'a=1&=x&a=2&&'); return json_encode($d);", "string:{\"a\":\"2\",\"=x\":null}"},
            {u"return dissect(3, '');", "array:array()"},
            {u"return dissect(7);", "undefined:"},
        });
    });
    // The mode decides which token may follow it: after 7 a right parenthesis is expected at once,
    // so the comma is the misplaced token, while after 1 the comma is required.
    expectErrors({
        {u"return dissect(7, 'x');", "98012903: misplaced or missing right parenthesis where token ',' found for "
                                     "dissect() (source: ...function t() { return dissect(7 [[[ , ]]]  'x'); }...)"},
        {u"return dissect(1 'x');", "98081402: misplaced or missing comma where token 'x' found for dissect() "
                                    "(source: ...function t() { return dissect(1  [[[ 'x' ]]] ); }...)"},
        {u"return convertString(1 'x');", "98081402: misplaced or missing comma where token 'x' found for "
                                          "processConvertString() (source: ...function t() { return "
                                          "convertString(1  [[[ 'x' ]]] ); }...)"},
        {u"return convertStringEx(1, 'x' 2);",
         "98012903: misplaced or missing right parenthesis where token '2' found for processConvertStringEx() "
         "(source: ...ion t() { return convertStringEx(1, 'x'  [[[ 2 ]]] ); }...)"},
    });
}

} // namespace
