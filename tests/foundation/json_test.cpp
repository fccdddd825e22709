/*
 * Checks how VariableStore parses JSON text and writes it back. Most tests parse a short text and
 * then look at the stored types and payloads or at the text written from them. Booleans come back
 * as 1 and 0, so the written text can differ from the input, but writing it must be stable:
 * parsing the output again gives the same output.
 */
#include "foundation/char16.h"
#include "foundation/variablestore.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// Parses into a fresh store and returns what that store writes. The parse result goes to ok when
// one is given; without it a failed parse shows only in the returned text.
std::u16string roundTrip(const char16_t* json, bool* ok = nullptr)
{
    VariableStore v;
    bool parsed = v.parseJsonText(json, nullptr);
    if (ok) *ok = parsed;
    StrStoreW out;
    v.toJsonText(out, false);
    return std::u16string(out.view());
}

} // namespace

TEST(Json, ArrayOfMixedValues)
{
    VariableStore v;
    const char16_t* text = u" [1, 2.5, \"s\", true, null] tail";
    const char16_t* end = nullptr;
    ASSERT_TRUE(v.parseJsonText(text, &end));
    // Parsing stops behind the closing bracket and leaves the rest to the caller, including the
    // space before "tail".
    EXPECT_EQ(std::u16string(end), u" tail");
    auto* a = v.payload.array;
    ASSERT_EQ(a->nextIndex, 5u);
    EXPECT_EQ(a->values->getPointer(0)->type, VariableStore::TypeInt);
    EXPECT_EQ(a->values->getPointer(1)->type, VariableStore::TypeDouble);
    EXPECT_EQ(a->values->getPointer(2)->text->view(), u"s");
    // A boolean is kept as an integer, which is why true is written as 1 below.
    EXPECT_EQ(a->values->getPointer(3)->payload.intValue, 1);
    EXPECT_EQ(a->values->getPointer(4)->type, VariableStore::TypeUndefined);
    EXPECT_EQ(roundTrip(text), u"[1,2.5,\"s\",1,null]");
}

TEST(Json, RoundTrips)
{
    // A repeated key keeps its first place but takes the last value, so "a" ends as 2 in front of
    // "b". A comma before the closing bracket adds no element, and a lone minus reads as 0.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"{\"a\":1,\"b\":[true,false],\"a\":2}", u"{\"a\":2,\"b\":[1,0]}"},
        {u"{}", u"[]"},   // no keys: written as an array
        {u"[]", u"[]"},
        {u"[1,]", u"[1]"},
        {u"-", u"0"},
        {u"3000000000", u"3000000000"},
        {u"-2147483648", u"-2147483648"},
        {u"1e3", u"1000"},
        {u"0.1", u"0.1"},
        {u"-0.0", u"-0.0"},   // read again, minus zero: still a double
        {u"-0", u"0"},        // an integer has no minus zero
        {u"-0e5", u"-0.0"},
        {u"\"x\\\"y\"", u"\"x\\\"y\""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(roundTrip(c.in, &ok), c.out);
        EXPECT_TRUE(ok);
        EXPECT_EQ(roundTrip(c.out), c.out) << "written text reads back as the same value";
    }
}

TEST(Json, LargeIntegersBecomeDoubles)
{
    VariableStore v;
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, so the number has to be
    // held as a double.
    ASSERT_TRUE(v.parseJsonText(u"3000000000", nullptr));
    EXPECT_EQ(v.type, VariableStore::TypeDouble);
    EXPECT_DOUBLE_EQ(v.payload.doubleValue, 3e9);
}

TEST(Json, Errors)
{
    for (const char16_t* bad : {u"", u"[1 2]", u"{\"\":1}", u"{1:2}", u"{\"a\" 1}", u"nul", u"tru", u"@", u"[1,", u"\"open"}) {
        VariableStore v;
        // The texts are plain ASCII, so copying them character by character into a narrow string
        // for the message loses nothing.
        EXPECT_FALSE(v.parseJsonText(bad, nullptr)) << std::string(bad, bad + u16len(bad));
    }
    VariableStore v;
    EXPECT_FALSE(v.parseJsonText(nullptr, nullptr));
}

TEST(Json, EmptyKeysCanBeDropped)
{
    VariableStore v;
    // The third argument accepts empty keys, which are an error otherwise. Their values, even a
    // nested object, still have to be read through so that "b" behind them is found.
    ASSERT_TRUE(v.parseJsonText(u"{\"\":{\"x\":1},\"b\":2,\"\":3}", nullptr, true));
    StrStoreW text;
    v.toJsonText(text, false);
    EXPECT_EQ(text, u"{\"b\":2}");
}

TEST(Json, DeepNestingIsRefusedNotOverflowed)
{
    // These brackets are never closed, so the parse must fail in any case; the point is that it
    // returns instead of exhausting the stack. Nesting of exactly MaxJsonDepth still has to work.
    std::u16string deep(100000, u'[');
    VariableStore v;
    EXPECT_FALSE(v.parseJsonText(deep.c_str(), nullptr));
    std::u16string ok(VariableStore::MaxJsonDepth, u'[');
    ok += std::u16string(VariableStore::MaxJsonDepth, u']');
    EXPECT_TRUE(v.parseJsonText(ok.c_str(), nullptr));
}

TEST(Json, OutputOfOtherValues)
{
    VariableStore v;
    StrStoreW out(u"x");
    // With true the text is appended to the "x" already there; the later calls pass false and
    // replace it.
    v.toJsonText(out, true);
    EXPECT_EQ(out.view(), u"xnull");
    v.setDouble(1.0 / 3.0);
    v.toJsonText(out, false);
    // Fifteen significant digits are written. Infinity has no form in JSON, so it becomes null.
    EXPECT_EQ(out.view(), u"0.333333333333333");
    v.setDouble(std::numeric_limits<double>::infinity());
    v.toJsonText(out, false);
    EXPECT_EQ(out.view(), u"null");
    v.setType(VariableStore::TypeArray);
    // Slot 1 is filled directly, so nextIndex is set by hand to make the array two long. Slot 0
    // was never filled and is written as null too.
    v.payload.array->values->replacePointer(new VariableStore(), 1);
    v.payload.array->nextIndex = 2;
    v.toJsonText(out, false);
    EXPECT_EQ(out.view(), u"[null,null]");
}
