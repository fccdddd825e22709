/*
 * Tests a variant value that can be undefined, an int, a double, a string, an array or a set,
 * among others. The type field tells which payload member is in use, while a string is kept in the
 * separate text member. Small helpers create string values, append them to an array and turn a
 * value into text, and the tests use them to check conversion, moving, copying, comparison,
 * division, joining and searching. No test deletes a value after giving it to an array; values
 * that stay outside one are locals or are deleted by hand.
 */
#include "foundation/char16.h"
#include "foundation/errorstorew.h"
#include "foundation/variablestore.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>

namespace {

// The dump form writes an array out element by element, with its strings quoted and escaped.
std::u16string dump(const VariableStore& v)
{
    StrStoreW s;
    v.dumpValue(s);
    return std::u16string(s.view());
}

// The display form shows an array only as "(array)", whatever it holds.
std::u16string display(const VariableStore& v)
{
    StrStoreW s;
    v.appendValueText(s);
    return std::u16string(s.view());
}

// Reads payload.array without looking at the type, so the value must already be an array. The
// pointer still belongs to the array.
VariableStore* element(VariableStore& array, unsigned i)
{
    return array.payload.array->values->getPointer(i);
}

// Stores v under the key nextIndex and moves nextIndex on, so the first push into a new array
// lands at 0. The array must have been given TypeArray before.
void push(VariableStore& array, VariableStore* v)
{
    auto* a = array.payload.array;
    a->values->replacePointer(v, a->nextIndex++);
}

// The caller has to pass the new value on to push or delete it, as Division does.
VariableStore* str(const char16_t* s)
{
    auto* v = new VariableStore();
    v->setString(s);
    return v;
}

} // namespace

TEST(VariableStore, DoubleTextForms)
{
    VariableStore v;
    v.setDouble(2.5);
    EXPECT_EQ(display(v), u"2.50");
    EXPECT_EQ(dump(v), u"2.50");
    // The string conversion writes six decimals where display and dump write two. getStringValue
    // leaves the value a double, which the next check confirms.
    EXPECT_EQ(v.getStringValue()->view(), u"2.500000");
    EXPECT_EQ(v.type, VariableStore::TypeDouble);
    // getString doesn't convert: on a double it gives an empty text. convertToString below does,
    // and changes the type for good.
    EXPECT_EQ(v.getString()->view(), u"");
    EXPECT_EQ(v.convertToString()->view(), u"2.500000");
    EXPECT_EQ(v.type, VariableStore::TypeString);
}

TEST(VariableStore, ConvertToInt)
{
    // Leading blanks and a sign are accepted, reading stops at the first character that isn't a
    // digit, and numbers out of range are clamped to INT_MAX or INT_MIN. A text without leading
    // digits gives 0.
    struct Case {
        const char16_t* text;
        int expected;
    } strings[] = {{u"12ab", 12}, {u"ab", 0}, {u"  -42", -42}, {u"+7", 7}, {u"99999999999", INT_MAX},
                   {u"-99999999999", INT_MIN}, {u"", 0}};
    for (const auto& c : strings) {
        VariableStore v;
        v.setString(c.text);
        v.convertToInt();
        EXPECT_EQ(v.type, VariableStore::TypeInt);
        // Copying the char16_t units into a std::string narrows each one, which is enough for
        // these ASCII texts.
        EXPECT_EQ(v.payload.intValue, c.expected) << std::string(c.text, c.text + u16len(c.text));
    }
    // Doubles are cut toward zero, so -3.9 gives -3 and not -4, and 1e300 is clamped.
    for (auto [d, expected] : {std::pair{3.9, 3}, {-3.9, -3}, {1e300, INT_MAX}}) {
        VariableStore v;
        v.setDouble(d);
        v.convertToInt();
        EXPECT_EQ(v.payload.intValue, expected);
    }
    VariableStore array;
    array.setType(VariableStore::TypeArray);
    array.convertToInt();
    EXPECT_EQ(array.payload.intValue, 0);
}

TEST(VariableStore, ConvertToDoubleAndStringUnderGermanLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip has no locale to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    VariableStore v;
    // The German locale writes a decimal comma. A conversion that followed it would stop at the
    // point and read 1; the expected 125 shows that the point is used whatever the locale, both
    // here and when writing the string.
    v.setString(u" 1.25e2xyz");
    v.convertToDouble();
    EXPECT_DOUBLE_EQ(v.payload.doubleValue, 125.0);
    EXPECT_EQ(v.convertToString()->view(), u"125.000000");
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(VariableStore, IsEmpty)
{
    VariableStore u, s, i, d, a, n;
    s.setEmptyString();
    i.setInt(0);
    d.setDouble(0.0);
    a.setType(VariableStore::TypeArray);
    n.setInt(3);
    // Undefined, the empty string, both zeros and an array without elements count as empty. The
    // set below doesn't, though nothing was put into it.
    for (VariableStore* v : {&u, &s, &i, &d, &a}) EXPECT_TRUE(v->isEmpty());
    EXPECT_FALSE(n.isEmpty());
    VariableStore set;
    set.setType(VariableStore::TypeSetCase);
    EXPECT_FALSE(set.isEmpty());
}

TEST(VariableStore, AssignMovesCompoundAndStringPayloads)
{
    VariableStore source, target;
    source.setString(u"moved");
    // A string is moved, not copied: the source ends up undefined with a null text.
    target.assign(source);
    EXPECT_EQ(target.text->view(), u"moved");
    EXPECT_EQ(source.type, VariableStore::TypeUndefined);
    EXPECT_EQ(source.text, nullptr);

    source.setType(VariableStore::TypeArray);
    push(source, str(u"x"));
    // The target still holds a string at this point, so this also covers replacing one type by
    // another.
    target.assign(source);
    EXPECT_EQ(target.type, VariableStore::TypeArray);
    EXPECT_EQ(target.payload.array->nextIndex, 1u);
    EXPECT_EQ(source.type, VariableStore::TypeUndefined);

    source.setInt(5);
    // Plain numbers are copied, so the source keeps its 5. Callers can't rely on assign to reset
    // its source.
    target.assign(source);
    EXPECT_EQ(target.payload.intValue, 5);
    EXPECT_EQ(source.payload.intValue, 5);
}

TEST(VariableStore, CopyFromIsDeepAndSetsComeBackEmpty)
{
    VariableStore source;
    source.setType(VariableStore::TypeArray);
    push(source, str(u"a"));
    // The element is created along with the key, at index 1 because the push took 0, so it can be
    // given a value at once.
    unsigned k = source.payload.array->getOrAddKey(u"key");
    element(source, k)->setInt(9);
    VariableStore copy;
    copy.copyFrom(source);
    // Changed after copying: a copy that shared its elements would now show the new text.
    element(source, 0)->setString(u"changed");
    EXPECT_EQ(element(copy, 0)->text->view(), u"a");
    unsigned found = 0;
    ASSERT_TRUE(copy.payload.array->findKey(found, u"key"));
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(element(copy, found)->payload.intValue, 9);

    VariableStore set;
    set.setType(VariableStore::TypeSetNoCase);
    set.payload.noCaseSet->insert(new StrStoreW(u"x"));
    VariableStore setCopy;
    setCopy.copyFrom(set);
    EXPECT_EQ(setCopy.type, VariableStore::TypeSetNoCase);
    // Copying a set carries over its type but none of its members.
    EXPECT_TRUE(setCopy.payload.noCaseSet->empty());
}

TEST(VariableStore, Equals)
{
    VariableStore a, b;
    EXPECT_TRUE(a.equals(b));
    a.setString(u"Abc");
    b.setString(u"abc");
    EXPECT_FALSE(a.equals(b));
    b.setString(u"Abc");
    EXPECT_TRUE(a.equals(b));
    VariableStore array;
    array.setType(VariableStore::TypeArray);
    // An array isn't equal even to itself, so equals can't serve as an identity test.
    EXPECT_FALSE(array.equals(array));

    VariableStore location, integer, undefined;
    location.setType(VariableStore::TypeLocation);
    integer.setInt(0);
    // Values of different types are unequal, and this pair is asked from both sides. Two undefined
    // values, as at the top, are equal.
    EXPECT_FALSE(location.equals(integer));
    EXPECT_FALSE(integer.equals(location));
    EXPECT_FALSE(location.equals(undefined));
    EXPECT_FALSE(a.equals(undefined));
}

TEST(VariableStore, Division)
{
    auto i = [](int v) { auto* x = new VariableStore(); x->setInt(v); return x; };
    auto d = [](double v) { auto* x = new VariableStore(); x->setDouble(v); return x; };
    struct Row {
        VariableStore* left;
        VariableStore* right;
        unsigned char type;
        double expected;
        int errorCode;
    } rows[] = {
        {i(7), i(2), VariableStore::TypeInt, 3, 0},
        {i(-7), i(2), VariableStore::TypeInt, -3, 0},
        {i(7), d(2.0), VariableStore::TypeDouble, 3.5, 0},
        {i(7), str(u"0"), VariableStore::TypeInt, 7, 2012051803},
        {d(7.0), str(u"0"), VariableStore::TypeDouble, 7, 2013020400},
        {i(INT_MIN), i(-1), VariableStore::TypeInt, INT_MIN, 0},
        {str(u"9"), str(u"2"), VariableStore::TypeInt, 4, 0},
    };
    for (auto& r : rows) {
        ErrorStoreW errors;
        r.left->applyArithmetic(*r.right, &errors);
        EXPECT_EQ(r.left->type, r.type);
        if (r.type == VariableStore::TypeInt) EXPECT_EQ(r.left->payload.intValue, static_cast<int>(r.expected));
        else EXPECT_DOUBLE_EQ(r.left->payload.doubleValue, r.expected);
        EXPECT_EQ(errors.code, r.errorCode);
        if (r.errorCode) {
            EXPECT_EQ(errors.text->view(), u"division by 0 (zero)");
        }
        // No array took these operands over, so they are freed here.
        delete r.left;
        delete r.right;
    }
}

TEST(VariableStore, DumpWithMissingElementAndEscapes)
{
    VariableStore array;
    array.setType(VariableStore::TypeArray);
    push(array, str(u"a\t\"b\"\\"));
    // The gap makes the next push land at key 2. In the dump it shows as an empty place between
    // two commas.
    array.payload.array->nextIndex++;   // element 1 missing
    auto* n = new VariableStore();
    n->setInt(3);
    push(array, n);
    EXPECT_EQ(dump(array), u"array(\"a\\t\\\"b\\\"\\\\\", , 3)");
    EXPECT_EQ(display(array), u"(array)");
}

TEST(VariableStore, JoinArrayValues)
{
    struct Case {
        std::vector<const char16_t*> items;
        // Rows with bit 1 come out without quotes. 4 puts "and" before the last item and 0x10 puts
        // "or"; three items also get a comma there, two don't. 2 leaves out the first item, so
        // "skip", "a", "b" gives "a and b".
        unsigned flags;
        const char16_t* expected;
    } cases[] = {
        {{u"a", u"b", u"c"}, 0, u"\"a\", \"b\", \"c\""},
        {{u"a", u"b", u"c"}, 4 | 1, u"a, b, and c"},
        {{u"a", u"b"}, 4 | 1, u"a and b"},
        {{u"a", u"b"}, 0x10 | 1, u"a or b"},
        {{u"skip", u"a", u"b"}, 2 | 4 | 1, u"a and b"},
        {{u"a"}, 4 | 1, u"a"},
    };
    for (const auto& c : cases) {
        VariableStore array;
        array.setType(VariableStore::TypeArray);
        for (auto* t : c.items) push(array, str(t));
        // The old content must be gone afterwards: the joined text replaces it and isn't appended.
        StrStoreW out(u"old");
        array.joinArrayValues(out, c.flags);
        EXPECT_EQ(out.view(), c.expected);
    }
}

TEST(VariableStore, FindInArrayAndTrim)
{
    VariableStore array;
    array.setType(VariableStore::TypeArray);
    push(array, str(u"  Alpha "));
    auto* n = new VariableStore();
    n->setInt(12);
    push(array, n);
    push(array, str(u"alpha"));
    // The int 12 is found by its text form.
    EXPECT_EQ(array.findTextInArray(u"12", 0, true), 1);
    EXPECT_EQ(array.findTextInArray(u"ALPHA", 0, true), -1);
    // Case is ignored here, yet element 0 doesn't match because its blanks still count; element 2
    // does.
    EXPECT_EQ(array.findTextInArray(u"ALPHA", 0, false), 2);
    array.trimArrayValues(2);
    EXPECT_EQ(array.findInArray(StrStoreW(u"Alpha"), 0, true), 0);
    // The search starts at index 1 but returns the position in the whole array, 2.
    EXPECT_EQ(array.findInArray(StrStoreW(u"alpha"), 1, true), 2);
    VariableStore notArray;
    EXPECT_EQ(notArray.findTextInArray(u"x", 0, true), -1);
}
