// json_encode and json_decode of the script language.

#include "scripttest.h"

namespace {

// Covers three ways a call can end: with a text, with the text null for anything that holds no
// value, and with an error that leaves no value at all. The value rows run under both locales
// because a decimal comma would turn 2.5 into two array elements.
TEST(JsonBuiltins, Encode)
{
    inCAndGermanLocale([] {
        // One named key makes the whole array an object, and its numbered elements are then left
        // out: $a[0] = 1 is missing beside k and j. Gaps are filled, so setting only $a['j'][2]
        // gives two nulls before 1e+20.
        expectValues({
            {u"return json_encode($missing);", "string:null"},
            {u"$a[0] = 1; $a[1] = 'x'; return json_encode($a);", "string:[1,\"x\"]"},
            {u"$a['k'] = 2.5; return json_encode($a);", "string:{\"k\":2.5}"},
            {u"$a[0] = 1; $a['k'] = 0.5; $a['j'][2] = 1e20; return json_encode($a);",
             "string:{\"k\":0.5,\"j\":[null,null,1e+20]}"},
            {u"$x = 0.5; return json_encode($x);", "string:0.5"},
            {u"$x = 100.0; return json_encode($x);", "string:100"},
            {u"$x = \"\\\"\\\\/\\b\\f\\n\\r\\té\"; return json_encode($x);",
             "string:\"\\\"\\\\\\/\\b\\f\\n\\r\\té\""},
            {u"$s.resetStringSetCase(); $s.insert('a'); return json_encode($s);", "string:null"},
            {u"$u = 1; unset($u); return json_encode($u);", "string:null"},
            {u"$a['k'][0] = 7; return json_encode($a.k);", "string:[7]"},
            {u"$a[0] = 1; return json_encode($a[5]);", "string:null"},
        });
    });
    // The reference is looked up without being created.
    ScriptRun run;
    EXPECT_EQ(run.run(u"$a[0] = 1; $j = json_encode($a[5]) + json_encode($b);"), "");
    // Here "missing" means the symbol table has no entry, which differs from "undefined:", an
    // entry without a value.
    EXPECT_EQ(run.variable(u"b"), "missing");
    EXPECT_EQ(run.variable(u"a"), "array:array(1)");

    expectErrors({
        {u"return json_encode('a');", "2014040400: variable reference required for json_encode() "
                                      "(source: ...function t() { return json_encode [[[ ( ]]] 'a'); }...)"},
        {u"$a = 1; return json_encode($a $a);",
         "98012903: misplaced or missing right parenthesis where token '$' found for json_encode() "
         "(source: ...ion t() { $a = 1; return json_encode($a  [[[ $ ]]] a); }...)"},
    });
    // Needs its own run, since expectErrors compares only the error text and drops the result.
    ScriptRun undefined;
    undefined.run(u"return json_encode(1);");
    EXPECT_EQ(describe(undefined.result), "undefined:");
}

TEST(JsonBuiltins, Decode)
{
    inCAndGermanLocale([] {
        // An unreadable element still takes its place: [1,x] has length 2 and $v[1] is unset, so 2
        // * 10 + 0 = 20. 12345678901 doesn't fit a 32-bit int and becomes a double, and of two
        // equal keys the later value wins.
        expectValues({
            {u"$v = json_decode('{\"a\":[1,2.5,\"x\"],\"b\":true}'); return json_encode($v);",
             "string:{\"a\":[1,2.5,\"x\"],\"b\":1}"},
            {u"return json_decode('[1,2,]');", "array:array(1, 2)"},
            {u"return json_decode('  42 ');", "int:42"},
            {u"return json_decode('-0.25');", "double:-0.25"},
            {u"return json_decode('12345678901');", "double:12345678901"},
            {u"$v = json_decode('[1,x]'); return $v.arrayLength() * 10 + isSet($v[1]);", "int:20"},
            {u"$v = json_decode('{\"\":1,\"b\":2}'); return json_encode($v);", "string:{\"b\":2}"},
            {u"$v = json_decode('{\"a\":1,\"a\":2}'); return json_encode($v);", "string:{\"a\":2}"},
            {u"return json_decode('\"a\\\\u0041\\\\/\\\\q\"');", "string:aA/\\q"},
            {u"return json_decode('null');", "undefined:"},
            {u"return json_decode('nonsense');", "undefined:"},
            {u"return json_decode(5);", "int:5"},
        });
    });
    // None of the 100000 brackets is closed. Decoding must still come back with an array instead
    // of running out of call stack.
    std::u16string deep(100000, u'[');
    expectValues({{u"$v = json_decode('" + deep + u"'); return $v.isArray();", "int:1"}});
}

} // namespace
