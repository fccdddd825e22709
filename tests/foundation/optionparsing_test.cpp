/*
 * Checks how a command line held in a string is taken apart: dropping an option, cutting off the
 * first word, reading one token and pulling out a listed option with its value. Most of these
 * calls shorten the line they work on, so the cases compare what is left as well as what was
 * found. Output strings start out filled to show that they are overwritten or emptied.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

namespace {
// The empty string marks the end of the list and is no option itself; as a prefix it would match
// any text.
const char16_t* const kStartOptions[] = {u"inifile", u"msgwindow", u""};
}

TEST(OptionParsing, RemoveOption)
{
    struct Case {
        const char16_t *text, *option;
        unsigned flags;
        int result;
        const char16_t* want;
    };
    // A result of 2 means removed, 1 not found. With flags 0 the value behind the option goes too,
    // up to the end of the line if its quote is not closed; with flag 1 only the option goes. Case
    // is ignored.
    const Case cases[] = {
        {u"a.htm -quietstart b.htm", u"-quietstart", 1, 2, u"a.htm b.htm"},
        {u"-Minimize x", u"-minimize", 1, 2, u"x"},
        {u"a -opt value b", u"-opt", 0, 2, u"a b"},
        {u"-opt \"v w\" b", u"-opt", 0, 2, u"b"},
        {u"-opt \"v w", u"-opt", 0, 2, u""},
        {u"a \"-opt\" b", u"-opt", 1, 2, u"a b"},
        {u"a b", u"-opt", 0, 1, u"a b"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        EXPECT_EQ(s.removeOption(k.option, k.flags), k.result);
        EXPECT_EQ(str(s), k.want);
    }
}

TEST(OptionParsing, ExtractFirstWord)
{
    struct Case {
        const char16_t* source;
        unsigned flags;
        const char16_t *word, *rest;
    };
    // Flag 1 cuts the word out of the source, 2 lets quotes hold blanks together and 4 strips
    // these quotes from the word. With 3 the quotes therefore stay on the word.
    const Case cases[] = {
        {u"  \"My Doc.htm\" -x  ", 7, u"My Doc.htm", u" -x"},
        {u"-Open a b", 7, u"-Open", u" a b"},
        {u"\"a b\" c", 1, u"\"a", u" b\" c"},       // without flag 2 a quote is ordinary
        {u"\"a\tb\" c", 3, u"\"a", u"\tb\" c"},      // a TAB ends the word inside quotes
        {u"\"a b\"c d", 3, u"\"a b\"", u"c d"},
        {u" one\ttwo ", 0, u"one", u"one\ttwo"},    // without flag 1 the source stays, trimmed
        {u"", 7, u"", u""},
    };
    for (const Case& k : cases) {
        StrStoreW source(k.source), word(u"old");
        word.extractFirstWord(source, k.flags);
        EXPECT_EQ(str(word), k.word);
        EXPECT_EQ(str(source), k.rest);
    }
}

TEST(OptionParsing, ParseToken)
{
    struct Case {
        const char16_t* text;
        int result;
        const char16_t* token;
        int startAt, afterAt;
    };
    // Results are 0 for a plain token, 1 for a quoted one and 2 for a quote left open. The start
    // lies inside the quotes, the position after behind the closing one.
    const Case cases[] = {
        {u"  abc def", 0, u"abc", 2, 5},
        {u"\"\" x", 1, u"", 1, 2},   // empty quoted token: end before start
        {u"'a b' c", 1, u"a b", 1, 5},
        {u"\"abc", 2, u"abc", 1, 4},
        {u"abc", 0, u"abc", 0, 3},
    };
    for (const Case& k : cases) {
        const char16_t* cursor = k.text;
        const char16_t *start = nullptr, *end = nullptr, *after = nullptr;
        EXPECT_EQ(StrStoreW::parseToken(cursor, &start, &end, &after), k.result);
        // The end points at the token's last character, not behind it. For an empty quoted token
        // it is start - 1, which makes this range empty.
        EXPECT_EQ(std::u16string(start, end + 1), k.token);
        EXPECT_EQ(start - k.text, k.startAt);
        EXPECT_EQ(after - k.text, k.afterAt);
    }
    const char16_t* blank = u"   ";
    const char16_t *start = blank, *end = blank, *after = blank;
    EXPECT_EQ(StrStoreW::parseToken(blank, &start, &end, &after), -1);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(after, nullptr);
    // The cursor is taken by reference and has been moved over the blanks to the terminating zero.
    EXPECT_EQ(*blank, 0);
}

TEST(OptionParsing, ExtractOption)
{
    struct Case {
        const char16_t* line;
        unsigned flags;
        int result;
        const char16_t *name, *value, *rest;
    };
    // The option must come first in the line, and its value may be glued to it. The name is
    // returned as the list spells it. Without flag 1 the blanks in front of the rest stay.
    const Case cases[] = {
        {u" -inifile \"my file.ini\" -msgwindow w", 1, 1, u"inifile", u"my file.ini", u"-msgwindow w"},
        {u"-INIFILEfoo.ini rest", 1, 1, u"inifile", u"foo.ini", u"rest"},
        {u"-inifile", 1, 1, u"inifile", u"", u""},
        {u"-msgwindow w  rest", 0, 1, u"msgwindow", u"w", u"  rest"},
        {u"-other x", 1, 0, u"", u"", u"-other x"},
        {u"x -inifile a", 1, 0, u"", u"", u"x -inifile a"},
    };
    for (const Case& k : cases) {
        StrStoreW line(k.line), name(u"old"), value(u"old");
        EXPECT_EQ(line.extractOption(name, value, kStartOptions, k.flags), k.result);
        EXPECT_EQ(str(name), k.name);
        EXPECT_EQ(str(value), k.value);
        EXPECT_EQ(str(line), k.rest);
    }
}

TEST(OptionParsing, MatchOptionPrefix)
{
    int index = 99;
    EXPECT_TRUE(StrStoreW::matchOptionPrefix(u"MsgWindowX", kStartOptions, &index));
    EXPECT_EQ(index, 1);
    // The text has to begin with a whole option name; a shortened name does not match.
    EXPECT_FALSE(StrStoreW::matchOptionPrefix(u"ini", kStartOptions, &index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(StrStoreW::matchOptionPrefix(nullptr, kStartOptions, nullptr));
}
