/*
 * Drives ::JkRegistryExW and the plain registry string functions against a registry that the
 * fixture sets up, and compares both the values returned and what is left stored afterwards. A
 * test usually places values through the fixture helpers, which do not go through the class under
 * test, then opens a key with an object, reads or writes, and inspects the result with stored().
 * The root has to be chosen before the key is opened, and the key opened before its values are
 * used. Reads take the caller's variable as the default, so a variable that keeps its starting
 * number shows that nothing usable was found.
 */
#include "foundation/jkregistryexw.h"
#include "platform/registry/registryhive.h"
#include "platform/registry/registrylocation.h"
#include "platform/registry/registryvalue.h"
#include "support/freshconfighome.h"
#include "support/registryvalues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using registry::Access;
using registry::Key;
using registry::Root;
using registry::Status;
using registry::Value;

namespace {

const char16_t* const kPath = u"Software\\Morvane\\Zorp v4";

// Holds the bytes of a double as they lie in memory, the same encoding the tests expect from
// writeFloat. A float has to be widened to double before it is compared with such a value.
Value doubleValue(double d)
{
    return registry::makeBinary(&d, sizeof d);
}

// Named after the class under test, which the tests reach as ::JkRegistryExW.
class JkRegistryExW : public ::testing::Test {
protected:
    // For a value that does not exist the result has the type TypeNone, which the write-back
    // checks rely on.
    Value stored(const char16_t* name, Root root = Root::CurrentUser) { return storedValue(kPath, name, root); }
    void store(const char16_t* name, const Value& v, Root root = Root::CurrentUser) { storeValue(kPath, name, v, root); }
    // Places the value where the fallback looks, not in the user's own key, so stored() does not
    // find it until a read has written it back.
    void presetDefault(const char16_t* name, const Value& v) { presetDefaultValue(kPath, name, v); }

    // GoogleTest builds a new fixture object for each test, so this member is set up again before
    // every test body. That is why several tests can reuse kPath and names such as "Number".
    FreshConfigHome home;
};

// Stored values of every kind read as integers, booleans, fractions and
// texts: a value of the wrong type leaves the default, reports success and
// stays as it was.
TEST_F(JkRegistryExW, TypedReadsAndTypeMismatches)
{
    struct Case { const char* what; Value v; int asInt; bool asBool; float asFloat; const char16_t* asText; };
    // The defaults match no stored number in the table, so a result of -5 or 0.25 means the
    // variable was left alone. The boolean starts as true, so only the "text 0" row can show that
    // it was changed.
    const int di = -5;
    const float df = 0.25f;
    // The edges are in the texts: " $ff" is 15 * 16 + 15 = 255 despite its leading space, and
    // 2147483648 is one more than INT_MAX, so the integer stays -5. Expandable text reads as text
    // but not as a number. A fraction needs the eight bytes of a double, so the four bytes of
    // "abcd" leave 0.25.
    const Case cases[] = {
        {"dword", registry::makeDword(7), 7, true, df, u"default"},
        {"text 12", registry::makeString(u"12"), 12, true, df, u"12"},
        {"text 0", registry::makeString(u"0"), 0, false, df, u"0"},
        {"text hex", registry::makeString(u" $ff"), 255, true, df, u" $ff"},
        {"text 0x", registry::makeString(u"-0x10"), -16, true, df, u"-0x10"},
        {"text min", registry::makeString(u"-2147483648"), INT_MIN, true, df, u"-2147483648"},
        {"text overflow", registry::makeString(u"2147483648"), di, true, df, u"2147483648"},
        {"text not a number", registry::makeString(u"12a"), di, true, df, u"12a"},
        {"empty text", registry::makeString(u""), di, true, df, u""},
        {"expand text", registry::makeString(u"3", registry::TypeExpandSz), di, true, df, u"3"},
        {"double", doubleValue(2.5), di, true, 2.5f, u"default"},
        {"short binary", registry::makeBinary("abcd", 4), di, true, df, u"default"},
        {"qword", {registry::TypeQword, {1, 0, 0, 0, 0, 0, 0, 0}}, di, true, df, u"default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored as "v" but read as "V" below, so value names must match without regard to case.
        // Each round overwrites the value of the round before.
        store(u"v", c.v);
        ::JkRegistryExW reg(0);
        ASSERT_TRUE(reg.openKey(kPath, false));
        int i = di;
        bool b = true;
        float f = df;
        StrStoreW s(u"default");
        // Write-back is requested although the value exists. A value of the wrong type counts as
        // present, so the default must not replace it.
        EXPECT_TRUE(reg.readInteger(u"V", i, ::JkRegistryExW::WriteBackMissing));
        EXPECT_TRUE(reg.readBool(u"V", b));
        EXPECT_TRUE(reg.readFloat(u"V", f));
        EXPECT_TRUE(reg.readString(u"V", s, ::JkRegistryExW::WriteBackMissing));
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(b, c.asBool);
        EXPECT_EQ(f, c.asFloat);
        EXPECT_EQ(s, c.asText);
        // Both type and bytes are compared, because rewriting the text "12" as the dword 12 would
        // keep the number and still change what is stored.
        Value after = stored(u"v");
        EXPECT_EQ(after.type, c.v.type);
        EXPECT_EQ(after.data, c.v.data);
    }
}

TEST_F(JkRegistryExW, WritesKeepTheirEncodings)
{
    ::JkRegistryExW reg(0);
    ASSERT_TRUE(reg.openKey(kPath, true));
    ASSERT_TRUE(reg.writeInteger(u"i", -2));
    ASSERT_TRUE(reg.writeBool(u"b", true));
    ASSERT_TRUE(reg.writeFloat(u"f", 0.1f));
    ASSERT_TRUE(reg.writeString(u"s", StrStoreW(u"text")));
    ASSERT_TRUE(reg.writeString(u"c", u"wide"));
    // The view covers four characters of "viewer" and has no terminator behind them, so the write
    // has to go by the view's length and store "view".
    ASSERT_TRUE(reg.writeString(u"v", std::u16string_view(u"viewer", 4)));
    // Negative integers are stored in two's complement: -2 becomes 2^32 - 2, which is 0xFFFFFFFE.
    EXPECT_EQ(registry::dwordOf(stored(u"i")), 0xFFFFFFFEu);
    EXPECT_EQ(registry::dwordOf(stored(u"b")), 1u);
    // The expected bytes come from 0.1f widened to double, which differs from the double 0.1.
    // Widening is exact, so reading back and narrowing gives 0.1f again.
    EXPECT_EQ(stored(u"f").data, doubleValue(double(0.1f)).data);
    EXPECT_EQ(registry::stringOf(stored(u"s")), u"text");
    EXPECT_EQ(registry::stringOf(stored(u"c")), u"wide");
    EXPECT_EQ(registry::stringOf(stored(u"v")), u"view");
    float f = 0;
    ASSERT_TRUE(reg.readFloat(u"f", f));
    EXPECT_EQ(f, 0.1f);
}

// A value only below HKEY_USERS\.DEFAULT reaches the user; the reads that
// write back copy it into the user's key.
TEST_F(JkRegistryExW, FallbackFromTheDefaultProfileWithWriteBack)
{
    presetDefault(u"Number", registry::makeDword(42));
    presetDefault(u"Text", registry::makeString(u"0123456789"));
    presetDefault(u"Fraction", doubleValue(1.5));

    struct Case {
        const char* what;
        const char16_t* name;
        int kind;   // 0 integer, 1 bool, 2 float, 3 string, 4 buffer of 4
        int flags;
        const char16_t* expected;   // the value read, as text
        bool writtenBack;
    };
    // The number 42 reads as true and so gives "1". The buffer of four holds three characters and
    // the terminator, so "0123456789" is cut to "012".
    const Case cases[] = {
        {"integer", u"Number", 0, 0, u"42", false},
        {"integer, write-back", u"Number", 0, 1, u"42", true},
        {"bool writes back", u"Number", 1, 1, u"1", true},
        {"bool told not to write back", u"Number", 1, 0, u"1", false},
        {"float writes back", u"Fraction", 2, 1, u"1.5", true},
        {"float told not to write back", u"Fraction", 2, 0, u"1.5", false},
        {"string", u"Text", 3, 0, u"0123456789", false},
        {"string, write-back", u"Text", 3, 1, u"0123456789", true},
        {"buffer, write-back", u"Text", 4, 1, u"012", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::JkRegistryExW reg(::JkRegistryExW::FallbackOn);
        // All rows expect a value from the default profile, so the fallback must still be on after
        // this call.
        reg.reset(true);
        ASSERT_TRUE(reg.openKey(kPath, true));
        // Removes what an earlier row wrote back, so that the value is missing from the user's key
        // again. In the first row there is nothing to remove, and the call must succeed all the
        // same.
        ASSERT_TRUE(reg.deleteValue(c.name));
        std::u16string got;
        int i = 0;
        bool b = false;
        float f = 0;
        StrStoreW s;
        // Filled with x so that a terminator found in the last place must have been put there by
        // the read.
        char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
        // Turns each kind of result into text so that one comparison serves all rows. A wrong
        // number becomes "?", which no row expects.
        switch (c.kind) {
        case 0: EXPECT_TRUE(reg.readInteger(c.name, i, c.flags)); got = i == 42 ? u"42" : u"?"; break;
        case 1: EXPECT_TRUE(reg.readBool(c.name, b, c.flags)); got = b ? u"1" : u"0"; break;
        case 2: EXPECT_TRUE(reg.readFloat(c.name, f, c.flags)); got = f == 1.5f ? u"1.5" : u"?"; break;
        case 3: EXPECT_TRUE(reg.readString(c.name, s, c.flags)); got = s.getText(); break;
        default:
            EXPECT_TRUE(reg.readStringBuffer(c.name, buffer, 4, c.flags));
            EXPECT_EQ(buffer[3], u'\0');
            got = buffer;
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(stored(c.name).type != registry::TypeNone, c.writtenBack);
    }
    // The whole text is written back, not the part that fitted the buffer.
    EXPECT_EQ(registry::stringOf(stored(u"Text")), u"0123456789");
}

// The variable n starts at 1 and has to stay 1 through three objects. A 42 would show that the
// default profile was used where it should not be.
TEST_F(JkRegistryExW, FallbackOnlyForTheCurrentUserAndMissingValues)
{
    presetDefault(u"Number", registry::makeDword(42));
    store(u"Number", registry::makeString(u"not a number"), Root::LocalMachine);
    int n = 1;

    ::JkRegistryExW off(0);
    ASSERT_TRUE(off.openKey(kPath, true));
    // Success says only that nothing failed, not that a value was found, so the unchanged n has to
    // be checked separately.
    ASSERT_TRUE(off.readInteger(u"Number", n));
    EXPECT_EQ(n, 1) << "fallback off";

    ::JkRegistryExW machine(::JkRegistryExW::FallbackOn);
    machine.setRootKey(Root::LocalMachine);
    ASSERT_TRUE(machine.openKey(kPath, true));
    ASSERT_TRUE(machine.readInteger(u"Number", n));
    EXPECT_EQ(n, 1) << "HKEY_LOCAL_MACHINE";

    // A user value wins even when it cannot be read, and is not rewritten.
    store(u"Number", registry::makeString(u"junk"));
    ::JkRegistryExW user(::JkRegistryExW::FallbackOn);
    // The key is open for reading only, yet asking for write-back does no harm here: the value
    // exists, so no write is attempted.
    ASSERT_TRUE(user.openKeyReadOnly(kPath));
    ASSERT_TRUE(user.readInteger(u"Number", n, ::JkRegistryExW::WriteBackMissing));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(registry::stringOf(stored(u"Number")), u"junk");

    // Read-only: the fallback key alone makes the open succeed.
    ::JkRegistryExW missing(::JkRegistryExW::FallbackOn);
    // This key exists neither for the user nor in the default profile, so the open fails even with
    // the fallback on.
    EXPECT_FALSE(missing.openKeyReadOnly(u"Software\\Nowhere"));
    // Removes the user's key together with its subkey "Zorp v4". The copy in the default profile
    // remains and lets the next open succeed, while keyExists looks at the user's side alone.
    ASSERT_TRUE(missing.deleteKey(u"\\Software\\Morvane"));
    EXPECT_TRUE(missing.openKeyReadOnly(u"\\Software\\Morvane\\Zorp v4"));
    EXPECT_FALSE(missing.keyExists(u"\\Software\\Morvane"));
}

// With the fallback off, the text that may be written back is the caller's own empty default.
// Flags 1 store it, flags 3 hold it back because it is empty, and flags 0 write nothing. Both
// string reads must follow the same rule.
TEST_F(JkRegistryExW, StringWriteBackOfAnEmptyDefault)
{
    struct Case { int flags; bool written; };
    for (const Case& c : {Case{3, false}, Case{1, true}, Case{0, false}}) {
        ::JkRegistryExW reg(0);
        ASSERT_TRUE(reg.openKey(kPath, true));
        reg.deleteValue(u"Empty");
        StrStoreW s;
        char16_t buffer[8] = {};
        ASSERT_TRUE(reg.readString(u"Empty", s, c.flags));
        EXPECT_EQ(reg.valueExists(u"Empty"), c.written) << c.flags;
        reg.deleteValue(u"Empty");
        ASSERT_TRUE(reg.readStringBuffer(u"Empty", buffer, 8, c.flags));
        EXPECT_EQ(reg.valueExists(u"Empty"), c.written) << c.flags;
    }
}

TEST_F(JkRegistryExW, MissingKeysAndReadOnlyHandles)
{
    ::JkRegistryExW reg(::JkRegistryExW::FallbackOn);
    // Opening without creation reports success for a missing key. Reads then keep their defaults,
    // writes fail, and the key is still absent afterwards.
    EXPECT_TRUE(reg.openKey(u"Software\\Missing", false));
    int n = 3;
    StrStoreW s(u"default");
    EXPECT_TRUE(reg.readInteger(u"n", n));
    EXPECT_TRUE(reg.readString(u"s", s));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s, u"default");
    EXPECT_FALSE(reg.writeInteger(u"n", 1));
    EXPECT_FALSE(reg.keyExists(u"\\Software\\Missing"));

    store(u"n", registry::makeDword(1));
    ASSERT_TRUE(reg.openKeyReadOnly(kPath));
    EXPECT_FALSE(reg.writeInteger(u"n", 2));
    EXPECT_FALSE(reg.deleteValue(u"n"));
    EXPECT_FALSE(reg.readInteger(u"missing", n, ::JkRegistryExW::WriteBackMissing)) << "the write-back fails";
    // The refused write of 2 and the refused deletion must both have left the stored 1 in place.
    EXPECT_EQ(registry::dwordOf(stored(u"n")), 1u);
}

TEST_F(JkRegistryExW, KeysDeleteRecursivelyOrOnlyWhenEmpty)
{
    ::JkRegistryExW reg(0);
    ASSERT_TRUE(reg.openKey(u"Software\\T\\A\\B", true));
    ASSERT_TRUE(reg.writeInteger(u"x", 1));
    ASSERT_TRUE(reg.openKey(u"\\Software\\T", false));
    // The path is resolved from the open key \Software\T, and the case of its letters does not
    // matter.
    EXPECT_TRUE(reg.keyExists(u"a\\b"));

    EXPECT_FALSE(reg.deleteKeyIfEmpty(u"Software\\T\\A\\B")) << "has a value";
    EXPECT_FALSE(reg.deleteKeyIfEmpty(u"Software\\T")) << "has a subkey";
    ASSERT_TRUE(reg.openKey(u"Software\\T\\A\\B", false));
    // The order matters from here: B counts as empty once its value is gone, and A only once B has
    // been deleted.
    ASSERT_TRUE(reg.deleteValue(u"x"));
    EXPECT_TRUE(reg.deleteKeyIfEmpty(u"Software\\T\\A\\B"));
    EXPECT_TRUE(reg.deleteKeyIfEmpty(u"Software\\T\\A"));
    EXPECT_TRUE(reg.keyExists(u"Software\\T"));

    ASSERT_TRUE(reg.openKey(u"Software\\T\\C\\D", true));
    ASSERT_TRUE(reg.openKey(u"\\Software", false));
    // T still holds C\D, so this shows that deleteKey takes the whole tree, unlike
    // deleteKeyIfEmpty.
    EXPECT_TRUE(reg.deleteKey(u"T"));
    EXPECT_FALSE(reg.keyExists(u"T"));
    EXPECT_TRUE(reg.deleteKey(u"T")) << "nothing left to delete";

    // With neither name nor text the call just creates the key, including its parent .htm, which
    // gives the deletions below something to refuse.
    EXPECT_TRUE(setRegistryString(nullptr, nullptr, Root::ClassesRoot, u".htm\\Sub"));
    EXPECT_FALSE(deleteRegistryKey(Root::ClassesRoot, u".htm")) << "has a subkey";
    EXPECT_TRUE(deleteRegistryKey(Root::ClassesRoot, u".htm\\Sub"));
    EXPECT_TRUE(deleteRegistryKey(Root::ClassesRoot, u".htm"));
    EXPECT_TRUE(deleteRegistryKey(Root::ClassesRoot, u".htm")) << "already gone";
}

TEST_F(JkRegistryExW, RenameValue)
{
    ::JkRegistryExW reg(0);
    ASSERT_TRUE(reg.openKey(kPath, true));
    reg.writeInteger(u"old", 1);
    reg.writeInteger(u"taken", 2);
    // The new name is already in use, so the rename must do nothing. Its outcome is checked by
    // looking for the old name.
    reg.renameValue(u"old", u"taken");
    EXPECT_TRUE(reg.valueExists(u"old"));
    reg.renameValue(u"old", u"New");
    EXPECT_FALSE(reg.valueExists(u"old"));
    int n = 0;
    // Finding 1 through "new" shows that the data moved along with the name "New"; the value under
    // "taken" was 2.
    reg.readInteger(u"new", n);
    EXPECT_EQ(n, 1);
}

TEST_F(JkRegistryExW, PlainStringFunctions)
{
    StrStoreW s(u"fallback");
    EXPECT_FALSE(getRegistryStringToStore(u"Name", s, false, Root::ClassesRoot, u"App"));
    EXPECT_EQ(s, u"fallback");
    // The third argument asks for write-back: the text in s is stored under App, where the next
    // line finds it although name and key are spelled in lower case.
    EXPECT_TRUE(getRegistryStringToStore(u"Name", s, true, Root::ClassesRoot, u"App"));
    EXPECT_EQ(getRegistryString(u"name", nullptr, Root::ClassesRoot, u"app", false), u"fallback");
    // An empty name addresses the key's default value.
    ASSERT_TRUE(setRegistryString(u"", u"default value", Root::ClassesRoot, u"App"));
    EXPECT_TRUE(getRegistryStringToStore(u"", s, false, Root::ClassesRoot, u"App"));
    EXPECT_EQ(s, u"default value");

    // Any type is read as text, always terminated.
    Key key;
    ASSERT_EQ(Key::open(Root::ClassesRoot, u"App", false, Access::ReadWrite, key), Status::Ok);
    // The three bytes are 41 00 42. The first two form the character "A", and the odd last byte
    // makes no whole character, so the text is "A".
    ASSERT_EQ(key.setValue(u"Bytes", registry::makeBinary("A\0B", 3)), Status::Ok);
    EXPECT_EQ(getRegistryString(u"Bytes", nullptr, Root::ClassesRoot, u"App", false), u"A");
}

} // namespace
