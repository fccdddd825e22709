/*
 * Checks how StrStoreW recognises integers, percentages, hexadecimal digits and names in UTF-16
 * text. Each test sends a table of inputs through one or more static functions and compares
 * results, end positions and output flags. Outputs are preset with marker values such as 99 or -1,
 * so the tables also show what a function writes when it fails. The tests share no data; the
 * process locale is the one global state touched, and the test that changes it puts it back.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

TEST(NumberParsing, ParseInteger)
{
    struct Case {
        const char16_t* text;
        int value, endAt;
    };
    // The end offset counts from the start of the text, leading blanks included, so 42 behind two
    // blanks ends at 4. Values out of range are clamped to INT_MAX or INT_MIN while all their
    // digits are consumed. Without any digit the end goes back to the start: a lone minus gives 0
    // at 0.
    const Case cases[] = {
        {u"  42x", 42, 4},         {u"-17", -17, 3},          {u"+5", 5, 2},
        {u"99999999999", INT_MAX, 11}, {u"-99999999999", INT_MIN, 12}, {u"x", 0, 0}, {u"-", 0, 0},
    };
    for (const Case& k : cases) {
        const char16_t* end = nullptr;
        EXPECT_EQ(StrStoreW::parseInteger(k.text, &end), k.value);
        EXPECT_EQ(end - k.text, k.endAt);
    }
    EXPECT_EQ(StrStoreW::parseInteger(nullptr, nullptr), 0);
}

TEST(NumberParsing, ParseUnsigned)
{
    // askKind and askEnd decide which optional outputs are passed, and that changes the result.
    // 12ab fails when neither is passed but succeeds with either one, since the caller can then
    // learn of the rest.
    struct Case {
        const char16_t* text;
        bool askKind, askEnd, result;
        int value, kind;
    };
    // Bit 1 of kind marks a plus sign and bit 2 trailing text, so +7x gives 3. A value of -1 is
    // the preset and means nothing was stored, whereas a failing 12ab still stores 12. Kind is set
    // to 0 even when no number is found. Space and TAB are skipped in front, a vertical tab is
    // not.
    const Case cases[] = {
        {u"123", false, false, true, 123, 0},   {u"12ab", false, false, false, 12, 0},
        {u"12ab", true, false, true, 12, 2},    {u"12ab", false, true, true, 12, 0},
        {u"+7", false, false, false, -1, 0},    {u"+7", true, false, true, 7, 1},
        {u"+7x", true, false, true, 7, 3},      {u" \t9", false, false, true, 9, 0},
        {u"\v9", true, false, false, -1, 0},    {u"-1", true, false, false, -1, 0},
        {u"99999999999", false, false, true, INT_MAX, 0}, {u"  ", true, true, false, -1, 0},
    };
    for (const Case& k : cases) {
        int value = -1, kind = -1;
        const char16_t* end = nullptr;
        bool r = StrStoreW::parseUnsigned(&value, k.text, k.askKind ? &kind : nullptr, k.askEnd ? &end : nullptr);
        EXPECT_EQ(r, k.result) << label(k.text);
        EXPECT_EQ(value, k.value) << label(k.text);
        if (k.askKind) {
            EXPECT_EQ(kind, k.kind) << label(k.text);
        }
    }
    EXPECT_FALSE(StrStoreW::parseUnsigned(nullptr, nullptr, nullptr, nullptr));
}

TEST(NumberParsing, DigitsAndZeros)
{
    // Empty text counts as all digits, a null pointer does not. Digits beyond ASCII pass as well:
    // U+0663 is the Arabic-Indic three.
    EXPECT_TRUE(StrStoreW::isAllDigits(u""));
    EXPECT_TRUE(StrStoreW::isAllDigits(u"0123"));
    EXPECT_TRUE(StrStoreW::isAllDigits(u"\u0663"));
    EXPECT_FALSE(StrStoreW::isAllDigits(u"12a"));
    EXPECT_FALSE(StrStoreW::isAllDigits(nullptr));
    struct Case {
        const char16_t* text;
        unsigned flags;
        bool want;
    };
    // Without flag 1 only a single 0 counts as zero; the flag admits longer runs of zeros, but not
    // empty text.
    const Case zeros[] = {{u"0", 0, true}, {u"00", 0, false}, {u"00", 1, true}, {u"", 1, false}, {u"01", 1, false}};
    for (const Case& k : zeros) EXPECT_EQ(StrStoreW::isZeroNumber(k.text, k.flags), k.want);
}

// The result codes of the number check, flag by flag.
TEST(NumberParsing, CheckNumberFormatCodes)
{
    // Flag 0x100 asks for a code: 0 for a good number, a negative one for the reason of refusal.
    // Without it the call answers yes or no, so 123 gives 1 and 12a gives 0.
    struct Case {
        const char16_t* text;
        unsigned flags;
        int code;
    };
    // Bit 0x8 demands a sign (-4 without), 0x20 a decimal point (-5) and 0x80 a percent sign (-6);
    // 0x400 lets other text follow. Bit 0x200 limits percentages to 100: 150% gives 1 with 0x3C0
    // but 0 with 0x1C0, and a plain 150 is not limited. Text without digits, such as a lone minus,
    // gives -8.
    const Case cases[] = {
        {u"", 0x100, -8},       {u"1-", 0x104, -2},     {u"12ab", 0x100, -7},  {u"12ab", 0x500, 0},
        {u"150%", 0x3C0, 1},    {u"50%", 0x3C0, 0},     {u"100%", 0x3C0, 0},   {u"150.5%", 0x3D0, 1},
        {u"150%", 0x1C0, 0},    {u"150", 0x300, 0},     {u"1.2.3", 0x110, -3}, {u"12", 0x108, -4},
        {u"-12", 0x108, 0},     {u"--1", 0x104, -2},    {u"12", 0x120, -5},    {u"1.2", 0x120, 0},
        {u"12", 0x180, -6},     {u" 12 ", 0x103, 0},    {u" 12% ", 0x1C3, 0}, {u" 12", 0x100, -7},
        {u"-.5", 0x114, 0},     {u"-", 0x104, -8},      {u"1.", 0x110, 0},     {u"12", 0x101, 0},
        {u"123", 0, 1},         {u"12a", 0, 0},         {nullptr, 0x100, -8},  {nullptr, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(StrStoreW::checkNumberFormat(k.text, k.flags, nullptr), k.code) << label(k.text) << " " << k.flags;
    }
    const char16_t* text = u"12ab";
    const char16_t* end = text;
    EXPECT_EQ(StrStoreW::checkNumberFormat(text, 0x500, &end), 0);
    EXPECT_EQ(end - text, 2);
    // On refusal the end pointer is nulled, so a caller must look at the code before using it.
    EXPECT_EQ(StrStoreW::checkNumberFormat(text, 0x100, &end), -7);
    EXPECT_EQ(end, nullptr);
}

TEST(NumberParsing, IntegerAndPercentValues)
{
    struct IntCase {
        const char16_t* text;
        unsigned flags;
        bool result;
        unsigned flagsOut;
        const char16_t* unit;
    };
    // Input flag 2 refuses leading zeros, 4 admits a known unit, and 1 limits the value: 5 and 3pt
    // pass, 8 and 12px do not. In the output, bit 1 reports leading zeros, 2 the limited value and
    // 4 a unit, so 3pt with flags 5 gives 6.
    const IntCase integers[] = {
        {u"000", 0, false, 1, u""},  {u"42", 0, true, 0, u""},    {u"007", 0, true, 1, u""},
        {u"007", 2, false, 1, u""},  {u"12px", 0, false, 0, u""}, {u"12PX", 4, true, 4, u"PX"},
        {u"0em", 4, true, 4, u"em"}, {u"px", 4, false, 0, u""},   {u"12qq", 4, false, 0, u""},
        {u"5", 1, true, 2, u""},     {u"8", 1, false, 0, u""},    {u"", 0, false, 0, u""},
        {u"12px", 5, false, 0, u""}, {u"3pt", 5, true, 6, u"pt"},
    };
    for (const IntCase& k : integers) {
        StrStoreW::flags_t out = 99;
        // Filled beforehand, so the comparison below proves that a failed check empties the unit.
        StrStoreW unit(u"old");
        EXPECT_EQ(StrStoreW::checkIntegerValue(k.text, &out, k.flags, &unit), k.result) << label(k.text);
        if (k.result) {
            EXPECT_EQ(out, k.flagsOut) << label(k.text);
        }
        EXPECT_EQ(str(unit), k.result ? k.unit : u"") << label(k.text);
    }
    struct PercentCase {
        const char16_t* text;
        unsigned flags;
        bool result;
        unsigned flagsOut;
    };
    // A fraction sets output bit 1 whether or not flag 1 admits it. 12345% passes but sets bit 2.
    const PercentCase percents[] = {
        {u"000%", 0, true, 0}, {u"50%", 0, true, 0},   {u"12345%", 0, true, 2}, {u"0012%", 0, true, 0},
        {u"1.5%", 0, false, 1}, {u"1.5%", 1, true, 1}, {u"50", 0, false, 0},    {u"a%", 0, false, 0},
        {u"%", 0, false, 0},
    };
    for (const PercentCase& k : percents) {
        StrStoreW::flags_t out = 99;
        EXPECT_EQ(StrStoreW::checkPercentValue(k.text, &out, k.flags), k.result) << label(k.text);
        EXPECT_EQ(out, k.flagsOut) << label(k.text);
    }
    EXPECT_FALSE(StrStoreW::checkPercentValue(nullptr, nullptr, 1));
}

TEST(NumberParsing, HexDigits)
{
    struct Case {
        const char16_t* text;
        unsigned flags;
        bool result;
        int count;
        unsigned flagsOut;
    };
    // Output bit 2 reports a leading #, bit 1 a letter O read as zero, which 0x20 forbids. With
    // 0x01 a foreign character ends the run, so 0O0 counts 1; adding 0x02 makes the leftover a
    // failure. Both 0x40 and 0x200 want the #, and 0x100 lifts the demand of 0x40.
    const Case cases[] = {
        {u"#abc", 0x90, true, 3, 2},    {u"#abcd", 0x90, false, 4, 2},   {u"ff00ff", 0x08, true, 6, 0},
        {u"ff00f", 0x08, false, 5, 0},  {u"##ff00ff", 0x4C, true, 6, 0}, {u"#ff", 0x04, false, 0, 0},
        {u"0O0", 0, true, 3, 1},        {u"0O0", 0x20, false, 3, 1},     {u"0O0", 0x01, true, 1, 0},
        {u"0O0", 0x03, false, 1, 0},    {u"abc", 0x40, false, 3, 0},     {u"#abc", 0x50, true, 3, 2},
        {u"abc", 0x140, true, 3, 0},    {u"abc", 0x200, false, 0, 0},    {u"#abc", 0x240, true, 3, 2},
        {u"", 0, false, 0, 0},          {u"00e9\"", 1, true, 4, 0},      {u"00e9\"", 3, false, 4, 0},
    };
    for (const Case& k : cases) {
        int count = -1;
        StrStoreW::flags_t out = 99;
        EXPECT_EQ(StrStoreW::parseHexDigits(k.text, &count, &out, k.flags), k.result) << label(k.text) << " " << k.flags;
        // Count and flags are compared for failing inputs too: #abcd is refused, yet reports 4
        // digits and the #.
        EXPECT_EQ(count, k.count) << label(k.text) << " " << k.flags;
        EXPECT_EQ(out, k.flagsOut) << label(k.text) << " " << k.flags;
    }
}

// Numbers read from text never follow the process locale.
TEST(NumberParsing, IgnoresNumericLocale)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
    // Copied into a string because a later setlocale call may overwrite the storage its result
    // points to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    // Nothing has to be restored here, as a setlocale call that returns null leaves the locale
    // unchanged.
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    EXPECT_EQ(StrStoreW::checkNumberFormat(u"150.5%", 0x3D0, nullptr), 1);
    // The comma stays a foreign character (-7) even where the locale makes it the decimal sign.
    EXPECT_EQ(StrStoreW::checkNumberFormat(u"100,5%", 0x3D0, nullptr), -7);
    StrStoreW::flags_t out = 0;
    EXPECT_TRUE(StrStoreW::checkPercentValue(u"1.5%", &out, 1));
    // German groups thousands with a point; the parse must still stop there and give 1, not 1234.
    EXPECT_EQ(StrStoreW::parseInteger(u"1.234", nullptr), 1);
    // Later tests run in the same process and would otherwise inherit the changed locale.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(NameSyntax, Kinds)
{
    struct Case {
        const char16_t* text;
        int kind;
        bool want;
    };
    // True means that the text breaks the rule. Kind 1 refuses a leading digit, blanks,
    // underscores and empty text; kind 3 admits an inner blank but no leading one; kind 2 objects
    // to 123 but not to 12a. Kind 4 takes words parted by blanks, none of them starting with a
    // digit, and no blank at either end. Kind 7 and a null text report nothing.
    const Case cases[] = {
        {u"my-name1", 1, false}, {u"1abc", 1, true},          {u"a b", 1, true},        {u"a_b", 1, true},
        {u"", 1, true},          {u"\u00E9-x", 1, false},     {u"a b", 3, false},       {u" a", 3, true},
        {u"", 2, true},          {u"123", 2, true},           {u"12a", 2, false},       {u"font family", 4, false},
        {u"font  fam-1", 4, false}, {u"font 1x", 4, true},    {u"font ", 4, true},      {u" font", 4, true},
        {u"x", 7, false},        {nullptr, 1, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StrStoreW::checkNameSyntax(cases[i].text, cases[i].kind), cases[i].want) << "case " << i;
}
