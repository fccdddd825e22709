/*
 * Pins down how StrStoreW sizes its buffer, edits and converts its text, and reacts when memory
 * runs out. Most tests are tables whose rows hold a lambda or plain arguments, and one loop runs
 * the rows and compares the outcome. The conversion tests also follow buffers that the caller
 * holds and the converter may replace. The last two tests make an allocation fail through
 * jkalloc::failAfter and check the exception, the first of them also the state left behind.
 * Capacities include the terminator, so 3 characters need 4.
 */
#include "foundation/strstorew.h"

#include "allocfailure.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::u16string run(unsigned n, char16_t c = u'a')
{
    return std::u16string(n, c);
}

// A string holding n characters in a buffer of exactly n + 1.
StrStoreW exact(unsigned n)
{
    return StrStoreW(run(n).c_str(), StrStoreW::ExactCapacity);
}

// The copy constructors applied to a string.
StrStoreW copied(const StrStoreW& source)
{
    return StrStoreW(source);
}

StrStoreW copied(const StrStoreW& source, StrStoreW::flags_t flags)
{
    return StrStoreW(source, flags);
}

// A string holding `text` in a buffer of `capacity` characters.
StrStoreW within(const std::u16string& text, unsigned capacity)
{
    StrStoreW s(0, capacity);
    // Appending keeps the reserved capacity. setString would not do here, since it cuts an
    // oversized buffer back when the text is short.
    s.append(text.c_str(), static_cast<int>(text.size()));
    return s;
}

// One operation on a string and the text it leaves.
struct Edit {
    const char* name;
    std::function<void(StrStoreW&)> op;
    std::u16string expected;
};

// Runs every edit on a fresh string made from the initial text, so the rows do not affect one
// another. Besides the text it checks that a terminator stands at the recorded length, which
// view() alone would not show.
template <std::size_t N>
void checkEdits(const char16_t* initial, const Edit (&cases)[N])
{
    for (const Edit& c : cases) {
        StrStoreW s(initial);
        c.op(s);
        EXPECT_EQ(s.view(), c.expected) << c.name;
        EXPECT_EQ(s.getText()[s.length], 0) << c.name;
    }
}

using StrStoreWFailure = AllocFailureTest<AllocSite::StrStoreW>;

} // namespace

TEST(StrStoreW, CapacityRules)
{
    // When append has to grow the buffer, the new capacity is the new length plus a slack plus 1.
    // The slack depends on the length before the append: 64 at 100 characters, 200 at 101 and 1000
    // at 1001. So 100 + 1 characters give 101 + 64 + 1 = 166, and 101 + 1 give 102 + 200 + 1 =
    // 303.
    struct Case {
        const char* name;
        std::function<StrStoreW()> make;
        // For setStringLength the argument counts the terminator: 10 gives length 9, and 40 gives
        // length 39 in a buffer of 40. For ranges the length stops at the first NUL, while the
        // exact capacity still covers the whole range: 5 characters + 1 = 6.
        unsigned length;
        // Setting a short text cuts a buffer of 2000 back to 1024. The limit is 128 with the
        // terminator: 126 characters need 127 and are cut back, 127 need 128 and keep the 2000. A
        // copy shrinks to fit when the source is sparsely filled, 10 of 100 giving 11, but keeps
        // the capacity from half full on, 50 of 100 giving 100.
        unsigned capacity;
    } cases[] = {
        {"append 1 to a new string", [] { StrStoreW s; s.append(u"x"); return s; }, 1, 32},
        {"append 40 to a new string", [] { StrStoreW s; s.append(run(40).c_str()); return s; }, 40, 105},
        {"grow at length 100: slack 64", [] { StrStoreW s = exact(100); s.append(u"x"); return s; }, 101, 166},
        {"grow at length 101: slack 200", [] { StrStoreW s = exact(101); s.append(u"x"); return s; }, 102, 303},
        {"grow at length 1001: slack 1000", [] { StrStoreW s = exact(1001); s.append(u"x"); return s; }, 1002, 2003},
        {"set 3 into 2000", [] { StrStoreW s(0, 2000u); s.setString(u"abc"); return s; }, 3, 1024},
        {"set 126 into 2000", [] { StrStoreW s(0, 2000u); s.setString(run(126).c_str()); return s; }, 126, 1024},
        {"set 127 into 2000", [] { StrStoreW s(0, 2000u); s.setString(run(127).c_str()); return s; }, 127, 2000},
        {"set 3 into 1024", [] { StrStoreW s(0, 1024u); s.setString(u"abc"); return s; }, 3, 1024},
        {"reserve 5000 with a text of 3", [] { return StrStoreW(5000u, u"abc"); }, 3, 1024},
        {"reserve 0", [] { return StrStoreW(0, 0u); }, 0, 1},
        {"set 50 into 32", [] { StrStoreW s; s.setString(run(50).c_str()); return s; }, 50, 51},
        {"copy 10 of 100", [] { return copied(within(run(10), 100)); }, 10, 11},
        {"copy 50 of 100", [] { return copied(within(run(50), 100)); }, 50, 100},
        {"copy 60 of 100", [] { return copied(within(run(60), 100)); }, 60, 100},
        {"exact copy 60 of 100", [] { return copied(within(run(60), 100), StrStoreW::ExactCapacity); }, 60, 61},
        {"copy through a pointer 10 of 100",
         [] {
             StrStoreW source = within(run(10), 100);
             // Copying through a pointer keeps the capacity of 100, where the copy constructor
             // would shrink the same source to 11. The source dies when the lambda returns, so the
             // result needs a buffer of its own.
             return StrStoreW(&source, 0);
         },
         10, 100},
        {"copy of a null pointer", [] { return StrStoreW(static_cast<const StrStoreW*>(nullptr), 0); }, 0, 32},
        {"text of 40", [] { return StrStoreW(run(40).c_str()); }, 40, 41},
        {"text of 3 with exact capacity", [] { return StrStoreW(u"abc", StrStoreW::ExactCapacity); }, 3, 4},
        {"range with a NUL inside", [] { const char16_t t[] = u"ab\0cd"; return StrStoreW(t, t + 4, 0); }, 2, 32},
        {"exact range with a NUL inside",
         [] { const char16_t t[] = u"ab\0cd"; return StrStoreW(t, t + 4, StrStoreW::ExactCapacity); }, 2, 6},
        {"range ending before its start", [] { const char16_t t[] = u"ab"; return StrStoreW(t + 1, t, 0); }, 0, 32},
        {"platform text", [] { return StrStoreW(std::u16string_view(u"abc")); }, 3, 4},
        {"ANSI text", [] { return StrStoreW("abc"); }, 3, 32},
        {"long ANSI text", [] { return StrStoreW(std::string(40, 'a').c_str()); }, 40, 41},
        {"setStringLength within", [] { StrStoreW s; s.setStringLength(10, u"x"); return s; }, 9, 32},
        {"setStringLength beyond", [] { StrStoreW s; s.setStringLength(40, nullptr); return s; }, 39, 40},
        {"minimizeMemory", [] { StrStoreW s(u"abc"); s.minimizeMemory(); return s; }, 3, 4},
        {"unAllocate below 128", [] { StrStoreW s = within(u"abc", 2000); s.unAllocate(127); return s; }, 0, 1024},
        {"unAllocate at 128", [] { StrStoreW s = within(u"abc", 2000); s.unAllocate(128); return s; }, 3, 2000},
        {"range set into 2000",
         [] {
             const char16_t t[] = u"abc";
             StrStoreW s(0, 2000u);
             // The end pointer is the last character itself, not one past it: t to t + 2 is three
             // characters. This way of setting text cuts the buffer back too.
             s.setStringFromPointers(t, t + 2);
             return s;
         },
         3, 1024},
        {"assignment that fits keeps the buffer",
         [] {
             StrStoreW s(0, 2000u);
             const StrStoreW source(u"abc");
             // Unlike setString, assignment leaves a buffer that is large enough as it is, even
             // for a short text.
             s = source;
             return s;
         },
         3, 2000},
    };
    for (const Case& c : cases) {
        // The lambdas hand their string over by value. Going through the copy constructor on the
        // way would shrink a sparse buffer, so 3 characters in 2000 would arrive with another
        // capacity.
        StrStoreW s = c.make();
        EXPECT_EQ(s.length, c.length) << c.name;
        EXPECT_EQ(s.capacity, c.capacity) << c.name;
        EXPECT_EQ(s.getText()[s.length], 0) << c.name;
    }
}

TEST(StrStoreW, OwnTextAsSource)
{
    // The source lies in the buffer being changed. Appending overwrites the terminator that marks
    // the end of the source, so the length must be known before copying starts, and setting from
    // inside moves characters between overlapping places.
    const Edit cases[] = {
        {"append itself", [](StrStoreW& s) { s.append(s.getText()); }, u"01234567890123456789"},
        {"append itself as a string", [](StrStoreW& s) { s.append(s); }, u"01234567890123456789"},
        {"append its own tail", [](StrStoreW& s) { s.append(s.getText() + 5, 2); }, u"012345678956"},
        {"set its own buffer", [](StrStoreW& s) { s.setStringAndStringLength(s.getText(), -1); }, u"0123456789"},
        {"set its own buffer and length", [](StrStoreW& s) { s.setStringAndStringLength(s.getText(), 10); },
         u"0123456789"},
        {"set its own head", [](StrStoreW& s) { s.setStringAndStringLength(s.getText(), 4); }, u"0123"},
        {"set from inside", [](StrStoreW& s) { s.setStringAndStringLength(s.getText() + 2, 3); }, u"234"},
        {"setString from inside", [](StrStoreW& s) { s.setString(s.getText() + 7); }, u"789"},
        {"range from inside", [](StrStoreW& s) { s.setStringFromPointers(s.getText() + 1, s.getText() + 3); },
         u"123"},
        {"assign itself", [](StrStoreW& s) { s = s; }, u"0123456789"},
    };
    checkEdits(u"0123456789", cases);

    // The table above fits in the first buffer of 32, so this loop covers growth with the source
    // in the old buffer. The length doubles ten times, 2 × 1024 = 2048. The fourth doubling
    // reaches 32 characters, needs 33 and is the first to reallocate.
    StrStoreW grown(u"ab");
    for (int i = 0; i < 10; ++i) grown.append(grown);
    EXPECT_EQ(grown.length, 2048u);
    for (unsigned i = 0; i < grown.length; ++i) ASSERT_EQ(grown.getText()[i], i % 2 ? u'b' : u'a') << i;
}

TEST(StrStoreW, AppendCountsAndNuls)
{
    // Without a count the text ends at its first NUL. With a count, inner or trailing NULs are
    // kept unless trimming is asked for, but a source that begins with NUL adds nothing. The
    // expected text with a kept NUL is built with its length, as it would otherwise end at that
    // NUL.
    const Edit cases[] = {
        {"trimNuls drops the NUL", [](StrStoreW& s) { s.append(u"ab\0", 3, true); }, u"xab"},
        {"a counted NUL is kept", [](StrStoreW& s) { s.append(u"ab\0", 3, false); }, std::u16string(u"xab\0", 4)},
        {"up to the NUL", [](StrStoreW& s) { s.append(u"ab\0cd"); }, u"xab"},
        {"a count", [](StrStoreW& s) { s.append(u"abcdef", 2); }, u"xab"},
        {"count 0", [](StrStoreW& s) { s.append(u"abc", 0); }, u"x"},
        {"null", [](StrStoreW& s) { s.append(nullptr, 3); }, u"x"},
        {"first character NUL", [](StrStoreW& s) { s.append(u"\0ab", 3); }, u"x"},
        {"only NULs trimmed", [](StrStoreW& s) { s.append(u"a\0\0", 3, true); }, u"xa"},
        {"repeated", [](StrStoreW& s) { s.appendRepeated(u'-', 3); }, u"x---"},
        {"repeated 0 times", [](StrStoreW& s) { s.appendRepeated(u'-', 0); }, u"x"},
        {"repeated NUL", [](StrStoreW& s) { s.appendRepeated(0, 3); }, u"x"},
        {"one character", [](StrStoreW& s) { s.appendChar(u'y'); }, u"xy"},
        {"ANSI", [](StrStoreW& s) { s.appendA("caf\xe9"); }, u"xcaf\u00e9"},
        {"ANSI counted", [](StrStoreW& s) { s.appendA("abcdef", 2); }, u"xab"},
        {"ANSI null", [](StrStoreW& s) { s.appendA(nullptr); }, u"x"},
        {"exception text", [](StrStoreW& s) { s.appendExceptionText(EOutOfMemoryError(u"m")); },
         u"xEOutOfMemoryError: m"},
    };
    checkEdits(u"x", cases);
}

TEST(StrStoreW, RemoveFromEndBounds)
{
    // The count is held within the text: zero and negative counts change nothing, and 9 from five
    // characters empties the string.
    struct Case {
        int n;
        std::u16string expected;
    } cases[] = {{0, u"hello"}, {-3, u"hello"}, {2, u"hel"}, {5, u""}, {9, u""}};
    for (const Case& c : cases) {
        StrStoreW s(u"hello");
        EXPECT_EQ(s.removeFromEnd(c.n).view(), c.expected) << c.n;
    }
    // takeOver leaves its argument without a buffer, a state that removeFromEnd has to accept
    // without writing a terminator anywhere.
    StrStoreW bufferless;
    StrStoreW taker;
    taker.takeOver(bufferless);
    EXPECT_EQ(bufferless.removeFromEnd(3).length, 0u) << "a string without a buffer";
}

TEST(StrStoreW, SetStringFromCodePage)
{
    struct Case {
        const char* bytes;
        long long count;
        int codePage;
        // The number of UTF-16 units written, so a character outside the basic plane counts as 2.
        // It is 0 for null or empty input. It is -1 for an unknown code page, although the text is
        // still converted.
        int result;
        // In UTF-8 every byte of a malformed or cut-short sequence becomes its own U+FFFD. For the
        // row ending in an unfinished sequence that makes 16 ASCII units + 2 for the pair + 2
        // replacements = 20.
        std::u16string text;
    } cases[] = {
        {"caf\xc3\xa9", 5, 65001, 4, u"caf\u00e9"},
        // UTF-8 around the eight-byte runs of ASCII: sequences across their
        // ends, malformed and cut-short ones, a NUL kept as a unit.
        {"abcdefg\xc3\xa9xyz", 12, 65001, 11, u"abcdefg\u00e9xyz"},
        {"abcdefgh\xffijklmnopq", 18, 65001, 18, u"abcdefgh\uFFFDijklmnopq"},
        {"0123456789abcdef\xf0\x9f\x98\x80\xe2\x82", 22, 65001, 20, u"0123456789abcdef\U0001F600\uFFFD\uFFFD"},
        {"\xc0\xaf" "abcdefgh\xed\xa0\x80", 13, 65001, 13, u"\uFFFD\uFFFDabcdefgh\uFFFD\uFFFD\uFFFD"},
        {"ab\0cdefghij", 11, 65001, 11, std::u16string(u"ab\0cdefghij", 11)},
        {"caf\xe9", 4, 1252, 4, u"caf\u00e9"},
        {"caf\xe9", 4, 12345, -1, u"caf\u00e9"},   // unknown code page: read as ANSI
        {"caf\xe9", 4, -1, -1, u"caf\u00e9"},
        {"abc", 2, 1252, 2, u"ab"},
        {nullptr, 3, 1252, 0, u""},
        {"abc", 0, 1252, 0, u""},
    };
    for (const Case& c : cases) {
        // The old text shows that null and empty input clear the string instead of leaving it as
        // it was.
        StrStoreW s(u"old");
        EXPECT_EQ(s.setStringFromCodePage(c.bytes, c.count, c.codePage), c.result) << c.codePage;
        EXPECT_EQ(s.view(), c.text) << c.codePage;
        // The exact capacity is checked just for conversions that report a positive count; the
        // rows with 0 and -1 are left out.
        if (c.result > 0) {
            EXPECT_EQ(s.capacity, s.length + 1u);
        }
    }
}

TEST(StrStoreW, GetStringAKeepsThePointerWhileUnchanged)
{
    // The caller owns this pointer. getStringA fills and replaces what it points to, and the test
    // releases the last buffer with delete[], so it has to start as null.
    char* cache = nullptr;
    StrStoreW s(u"caf\u00e9");
    const char* first = s.getStringA(cache, 1252);
    EXPECT_STREQ(first, "caf\xe9");
    // With unchanged text and code page the same address comes back, so a pointer obtained earlier
    // stays usable. After the text changes, the test no longer uses the old one.
    EXPECT_EQ(s.getStringA(cache, 1252), first);
    EXPECT_EQ(cache, first);

    StrStoreW empty;
    EXPECT_STREQ(empty.getStringA(cache, 1252), "");
    EXPECT_EQ(cache, first) << "an empty text leaves the cache alone";

    s.setString(u"tea");
    EXPECT_STREQ(s.getStringA(cache, 1252), "tea");
    EXPECT_STREQ(s.getStringA(cache, 65001), "tea");
    s.setString(u"\u00e9");
    EXPECT_STREQ(s.getStringA(cache, 65001), "\xc3\xa9");
    delete[] cache;
}

TEST(StrStoreW, ConvertWideCharToMultiByteBuffers)
{
    struct Case {
        const char* name;
        int startSize;   // -1: no buffer; the size is passed when known
        bool passSize;
        int codePage;
        StrStoreW::flags_t flags;
        int result;
        // A new buffer holds the bytes plus 2, and another 1024 unless exact size is asked for: 4
        // + 2 = 6, or 1030. In UTF-8 the same text takes 5 bytes and gives 7. A buffer of 6 is
        // therefore kept and one of 5 replaced.
        int size;        // afterwards
        bool reused;
    } cases[] = {
        {"no buffer", -1, true, 1252, 0, 4, 1030, false},
        {"no buffer, exact", -1, true, 1252, 1, 4, 6, false},
        {"large enough", 6, true, 1252, 0, 4, 6, true},
        {"too small", 5, true, 1252, 0, 4, 1030, false},
        {"no size given", -1, false, 1252, 0, 4, -1, false},
        {"UTF-8", -1, true, 65001, 1, 5, 7, false},
        {"negative code page", 6, true, -2, 0, -4, 6, true},
    };
    for (const Case& c : cases) {
        char* buffer = c.startSize >= 0 ? new char[static_cast<std::size_t>(c.startSize)] : nullptr;
        // Kept to compare addresses afterwards. The test deletes just the buffer it holds after
        // the call, so releasing a replaced one is left to the converter.
        char* before = buffer;
        int size = c.startSize >= 0 ? c.startSize : 0;
        int written =
            StrStoreW::convertWideCharToMultiByte(u"caf\u00e9", buffer, c.codePage, c.passSize ? &size : nullptr, -1,
                                                  c.flags);
        EXPECT_EQ(written, c.result) << c.name;
        if (c.passSize) {
            EXPECT_EQ(size, c.size) << c.name;
        }
        EXPECT_EQ(buffer == before, c.reused) << c.name;
        // The negative code page returns -4 and has no bytes to compare.
        if (written > 0) {
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(written)),
                      c.codePage == 65001 ? "caf\xc3\xa9" : "caf\xe9")
                << c.name;
        }
        delete[] buffer;
    }
    char* buffer = nullptr;
    EXPECT_EQ(StrStoreW::convertWideCharToMultiByte(nullptr, buffer, 1252, nullptr, -1, 0), -1);
    EXPECT_EQ(StrStoreW::convertWideCharToMultiByte(u"abcdef", buffer, 1252, nullptr, 2, 0), 2);
    // Compared by count, so the check does not depend on a terminator after the two bytes.
    EXPECT_EQ(std::string(buffer, 2), "ab");
    delete[] buffer;
}

TEST(StrStoreW, ConvertUnicodeToUtf8Buffers)
{
    struct Case {
        const char* name;
        int startSize;   // -1: no buffer
        StrStoreW::flags_t flags;
        int count;
        // The size follows the worst case and not the bytes produced. Three characters ask for 3 ×
        // 4 + 1 = 13, so a buffer of 12 is replaced although the result takes only 5 bytes and a
        // terminator.
        int size;        // afterwards: count × 4 + 1, plus 1,024 unless exact
        bool reused;
        std::string bytes;
    } cases[] = {
        {"no buffer", -1, 0, -1, 1037, false, "\xc3\xa9t\xc3\xa9"},
        {"no buffer, exact", -1, 1, -1, 13, false, "\xc3\xa9t\xc3\xa9"},
        {"large enough", 13, 0, -1, 13, true, "\xc3\xa9t\xc3\xa9"},
        {"too small", 12, 0, -1, 1037, false, "\xc3\xa9t\xc3\xa9"},
        {"counted", -1, 1, 2, 9, false, "\xc3\xa9t"},
    };
    for (const Case& c : cases) {
        char* buffer = c.startSize >= 0 ? new char[static_cast<std::size_t>(c.startSize)] : nullptr;
        char* before = buffer;
        int size = c.startSize >= 0 ? c.startSize : 0;
        StrStoreW::convertUnicodeToUtf8(u"\u00e9t\u00e9", buffer, &size, c.count, c.flags);
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(buffer == before, c.reused) << c.name;
        EXPECT_STREQ(buffer, c.bytes.c_str()) << c.name;
        delete[] buffer;
    }
    // A null text must leave both the buffer pointer and the size alone.
    char* untouched = nullptr;
    int size = 0;
    StrStoreW::convertUnicodeToUtf8(nullptr, untouched, &size, -1, 0);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(StrStoreW, AdoptBuffer)
{
    // The block comes from malloc and has room for the terminator, which memcpy copies along. Once
    // adopted it belongs to the string, so the test does not free it. The capacity becomes the
    // given length + 1.
    auto* heap = static_cast<char16_t*>(std::malloc(4 * sizeof(char16_t)));
    std::memcpy(heap, u"abc", 4 * sizeof(char16_t));
    StrStoreW s(u"old");
    EXPECT_EQ(s.adoptBuffer(heap, 3), 0);
    EXPECT_EQ(s.view(), u"abc");
    EXPECT_EQ(s.capacity, 4u);
    // Adopting null returns 1 and leaves an empty string, not the previous text.
    EXPECT_EQ(s.adoptBuffer(nullptr, 3), 1);
    EXPECT_EQ(s.view(), u"");
}

TEST(StrStoreW, NumbersIgnoreTheProcessLocale)
{
    struct Case {
        const char* name;
        std::function<StrStoreW()> make;
        std::u16string text;
    } cases[] = {
        {"int", [] { return StrStoreW(-1234567); }, u"-1234567"},
        {"unsigned", [] { return StrStoreW(4000000000u); }, u"4000000000"},
        {"double", [] { return StrStoreW(2.5); }, u"2.500000"},
        {"large double", [] { return StrStoreW(1234567.125); }, u"1234567.125000"},
        {"formatted", [] { StrStoreW s; s.setStringFormatted(u"%.15g", 1234.5); return s; }, u"1234.5"},
        {"formatted small", [] { StrStoreW s; s.setStringFormatted(u"%.15g", 0.000012); return s; }, u"1.2e-05"},
        {"formatted cut to 63", [] { StrStoreW s; s.setStringFormatted(u"%lf", 1e300); return s; },
         u"100000000000000005250476025520442024870446858110815915491585411"},
    };
    // Uses EXPECT so that a mismatch does not stop the run, and the locale set below is still
    // restored.
    auto check = [&](const char* locale) {
        for (const Case& c : cases) EXPECT_EQ(c.make().view(), c.text) << c.name << " under " << locale;
    };
    check("C");
    const char* found = nullptr;
    // setlocale returns null and changes nothing when a locale is missing, so the first installed
    // one is used. These locales write a decimal comma, which would turn 2.500000 into 2,500000 if
    // the conversion followed the process locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    check(found);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, "C");
}

TEST_F(StrStoreWFailure, FailedAllocations)
{
    struct Case {
        const char* name;
        // Kept apart from op because it runs before the failure is armed, so its own allocations
        // succeed.
        std::function<StrStoreW()> setUp;
        std::function<void(StrStoreW&)> op;
        std::u16string className;
        std::u16string message;
        // A failed allocation leaves the old text and capacity in place, with one exception:
        // cutting back an oversized buffer has already given it up, so the string ends empty with
        // capacity 0. Even then the next append must work.
        std::u16string textAfter;
        unsigned capacityAfter;
    } cases[] = {
        {"grow on append", [] { return StrStoreW(u"abc"); }, [](StrStoreW& s) { s.append(run(40).c_str()); },
         u"EOutOfMemoryError", u"StrStoreW::append()", u"abc", 32},
        {"append itself", [] { return exact(3); }, [](StrStoreW& s) { s.append(s); }, u"EOutOfMemoryError",
         u"StrStoreW::append()", u"aaa", 4},
        {"setString", [] { return StrStoreW(u"abc"); }, [](StrStoreW& s) { s.setString(run(40).c_str()); },
         u"EOutOfMemoryError", u"StrStoreW::setString()", u"abc", 32},
        {"setStringAndStringLength", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) { s.setStringAndStringLength(run(40).c_str(), 35); }, u"EOutOfMemoryError",
         u"StrStoreW::setStringAndStringLength()", u"abc", 32},
        {"set from inside", [] { return StrStoreW(u"abcdef"); },
         [](StrStoreW& s) { s.setStringAndStringLength(s.getText() + 1, 2); }, u"EOutOfMemoryError",
         u"StrStoreW::setStringAndStringLength()", u"abcdef", 32},
        {"setStringLength", [] { return StrStoreW(u"abc"); }, [](StrStoreW& s) { s.setStringLength(40, u"x"); },
         u"EOutOfMemoryError", u"StrStoreW::setStringLength()", u"abc", 32},
        {"cut back on set", [] { return within(u"abc", 2000); }, [](StrStoreW& s) { s.setString(u"xy"); },
         u"EOutOfMemoryError", u"StrStoreW::unAllocate()", u"", 0},
        {"setStringFromCodePage", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) { s.setStringFromCodePage("xyz", 3, 1252); }, u"EOutOfMemoryError",
         u"StrStoreW::setStringFromCodePage()", u"abc", 32},
        {"setStringFromCodePage UTF-8", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) { s.setStringFromCodePage("xyz", 3, 65001); }, u"EOutOfMemoryError",
         u"StrStoreW::setStringFromCodePage()", u"abc", 32},
        {"getStringA", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) {
             char* cache = nullptr;
             s.getStringA(cache, 1252);
         },
         u"EOutOfMemoryError", u"StrStoreW::getStringA(): can't allocate memory", u"abc", 32},
        {"convertWideCharToMultiByte", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) {
             char* buffer = nullptr;
             StrStoreW::convertWideCharToMultiByte(s.getText(), buffer, 1252, nullptr, -1, 0);
         },
         u"Exception", u"StrStoreW::convertWideCharToMultiByte(): new char[] failed", u"abc", 32},
        {"convertUnicodeToUtf8", [] { return StrStoreW(u"abc"); },
         [](StrStoreW& s) {
             char* buffer = nullptr;
             StrStoreW::convertUnicodeToUtf8(s.getText(), buffer, nullptr, -1, 0);
         },
         u"Exception", u"StrStoreW::convertUnicodeToUtf8(): new char[] failed", u"abc", 32},
    };
    for (const Case& c : cases) {
        StrStoreW s = c.setUp();
        // With 0 the very next allocation at this site fails. Rows whose operation would fit the
        // present buffer without allocating could not raise, which is why "append itself" starts
        // from an exact buffer of 4.
        jkalloc::failAfter(AllocSite::StrStoreW, 0);
        try {
            c.op(s);
            // ADD_FAILURE does not leave the test, so the failure is still disarmed below and the
            // remaining rows run.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(std::u16string(e.className()), c.className) << c.name;
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
        // Must come before the append, which needs a working allocation when the capacity is 0 or
        // the buffer is full.
        jkalloc::failAfter(AllocSite::StrStoreW, -1);
        EXPECT_EQ(s.view(), c.textAfter) << c.name;
        EXPECT_EQ(s.capacity, c.capacityAfter) << c.name;
        s.append(u"!");
        EXPECT_EQ(s.view(), c.textAfter + u"!") << c.name << ": usable afterwards";
    }
}

TEST_F(StrStoreWFailure, ConstructorsNameThemselves)
{
    // Built before any failure is armed, since its own constructor allocates too.
    const StrStoreW source(u"abc");
    struct Case {
        std::function<void()> construct;
        // The signature of the constructor that failed. It also shows which overload the arguments
        // selected, for instance 5 against 5u.
        std::u16string message;
    } cases[] = {
        {[] { StrStoreW s; }, u"StrStoreW::StrStoreW(void)"},
        {[] { StrStoreW s(0, 10u); }, u"StrStoreW::StrStoreW(int, unsigned)"},
        {[] { StrStoreW s(10u, u"abc"); }, u"StrStoreW::StrStoreW(unsigned, const wchar_t *)"},
        {[] { StrStoreW s(u"abc"); }, u"StrStoreW::StrStoreW(const wchar_t *)"},
        {[] { StrStoreW s(u"abc", 1u); }, u"StrStoreW::StrStoreW(const wchar_t *, unsigned)"},
        {[] { const char16_t t[] = u"abc"; StrStoreW s(t, t + 2, 0); },
         u"StrStoreW::StrStoreW(const wchar_t *start, const wchar_t *end, unsigned)"},
        {[] { StrStoreW s("abc"); }, u"StrStoreW::StrStoreW(const char *)"},
        {[] { StrStoreW s(5); }, u"StrStoreW::StrStoreW(int)"},
        {[] { StrStoreW s(5u); }, u"StrStoreW::StrStoreW(unsigned)"},
        {[&] { StrStoreW s(source); }, u"StrStoreW::StrStoreW(const StrStoreW &)"},
        {[&] { StrStoreW s(source, StrStoreW::ExactCapacity); }, u"StrStoreW::StrStoreW(const StrStoreW &, flags_t)"},
        {[&] { StrStoreW s(&source, 0); }, u"StrStoreW::StrStoreW(const StrStoreW *, flags_t)"},
        {[] { StrStoreW s(std::u16string_view(u"abc")); }, u"StrStoreW::StrStoreW(const UnicodeString &)"},
    };
    for (const Case& c : cases) {
        jkalloc::failAfter(AllocSite::StrStoreW, 0);
        try {
            c.construct();
            // Printed through PrintToString because a narrow stream cannot write a char16_t string
            // directly.
            ADD_FAILURE() << "no exception for " << ::testing::PrintToString(c.message);
        } catch (const EOutOfMemoryError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}
