/*
 * Checks searches for texts, words, list entries and single characters. Every row is evaluated
 * when its list is built, and expectAll then compares the numbers and names the row that differs.
 * Text searches return the index of the match or -1, while other functions return pointers, counts
 * or yes and no, all brought to one number type.
 */
#include "foundation/strstorew.h"

#include <gtest/gtest.h>

namespace {

struct IntCase {
    const char* what;
    // Wide enough for indexes, counts and pointer differences alike; a comparison is stored as 1
    // or 0.
    long long got;
    long long want;
};

void expectAll(std::initializer_list<IntCase> cases)
{
    for (const IntCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

} // namespace

TEST(TextSearch, FindText)
{
    StrStoreW s(u"Hello World hello");
    // In findString 4 ignores case and 2 accepts a match only at the end: HELLO fits at 17 - 5 =
    // 12. In findLastString 2 means case-sensitive instead, so don't carry flags over from one to
    // the other. A nonzero last argument of the "from" searches limits how much of the search text
    // is used: 2 takes only bc of bcx. The byte text is written as two literals because A, B and C
    // would otherwise continue the hex escape.
    expectAll({
        {"case-sensitive", s.findString(u"hello", 0), 12},
        {"no case", s.findString(u"hello", 4), 0},
        {"ending no case", s.findString(u"HELLO", 2 | 4), 12},
        {"ending case-sensitive", s.findString(u"Hello", 2), -1},
        {"null", s.findString(nullptr, 0), -1},
        {"empty", s.findString(u"", 0), -1},
        {"plain text", StrStoreW::findStringEx(u"abcabc", u"bc", 0), 1},
        {"null text", StrStoreW::findStringEx(nullptr, u"bc", 0), -1},
        {"from", StrStoreW::findStringFrom(u"abcabc", u"bc", 2, 0), 4},
        {"from, part of find", StrStoreW::findStringFrom(u"abcabc", u"bcx", 2, 2), 4},
        {"from, case", StrStoreW::findStringFrom(u"abcABC", u"BC", 0, 0), 4},
        {"from behind end", StrStoreW::findStringFrom(u"abc", u"a", 5, 0), -1},
        {"no case", StrStoreW::findStringNoCase(u"ABC", u"bc"), 1},
        {"no case keeps accents apart", StrStoreW::findStringNoCase(u"x\u00C9\u00E9", u"\u00E9"), 2},
        {"no case from", StrStoreW::findStringNoCaseFrom(u"abAB", u"ab", 1, 0), 2},
        {"no case from, part", StrStoreW::findStringNoCaseFrom(u"abAx", u"AXY", 0, 2), 2},
        {"store from", StrStoreW::findStoreNoCaseFrom(u"abAB", StrStoreW(u"AB"), 1), 2},
        {"upper first", StrStoreW::findStringUpperFirst(u"word Word", u"word"), 5},
        {"upper first, none", StrStoreW::findStringUpperFirst(u"word", u"word"), -1},
        {"last no case", StrStoreW::findLastString(u"abAB", u"ab", 0), 2},
        {"last case-sensitive", StrStoreW::findLastString(u"abAB", u"ab", 2), 0},
        {"last empty", StrStoreW::findLastString(u"abAB", u"", 0), -1},
        {"bytes", StrStoreW::findStringNoCaseA("xx\xE9" "ABC", "abc"), 3},
        {"bytes, accents apart", StrStoreW::findStringNoCaseA("\xC9", "\xE9"), -1},
    });
}

TEST(TextSearch, CommaListsAndWords)
{
    // The results are character offsets, not entry numbers: b in a,B,c gives 2. An entry must
    // match as a whole, so a space after the comma prevents a match, and ab is found at 4 in
    // xab;ab;c, not inside xab. With a last argument of 1, findDelimitedWord wants a capital first
    // letter. Quotes end a word for containsWord, but further letters don't.
    expectAll({
        {"comma list", StrStoreW(u"b").findInCommaList(u"a,B,c", 1), 2},
        {"comma list, first", StrStoreW(u"a").findInCommaList(u"a", 1), 0},
        {"comma list needs flag 1", StrStoreW(u"b").findInCommaList(u"a,b", 0), -1},
        {"comma list, spaces count", StrStoreW(u"b").findInCommaList(u"a, b", 1), -1},
        {"comma list, empty string", StrStoreW(u"").findInCommaList(u"a,,b", 1), -1},
        {"delimited", StrStoreW::findDelimitedWord(u"xab;ab;c", u"AB", u';', 0), 4},
        {"delimited at end", StrStoreW::findDelimitedWord(u"xab;AB", u"ab", u';', 0), 4},
        {"delimited upper first", StrStoreW::findDelimitedWord(u"ab;Ab", u"ab", u';', 1), 3},
        {"word", StrStoreW::containsWord(u"run -QuietStart now", u"-quietstart"), 1},
        {"word inside a longer one", StrStoreW::containsWord(u"run -quietstarted", u"-quietstart"), 0},
        {"word in quotes", StrStoreW::containsWord(u"a\"name\"", u"name"), 1},
        {"empty word", StrStoreW::containsWord(u"abc", u""), 0},
    });
}

TEST(TextSearch, Characters)
{
    // The commas are at 1, 3 and 4, so searches from the front, from index 2 and from the back
    // each give a different answer.
    const char16_t* text = u"a,b,,c";
    // Subtracting text turns a returned pointer into an index. A start behind the end gives -1 and
    // a null text counts as having no match. Tabs, line breaks and \v separate words just as
    // spaces do, and a text with nothing but spaces has 0 as its last other character.
    expectAll({
        {"pointer", StrStoreW::findCharPointer(text, u',') - text, 1},
        {"pointer, none", StrStoreW::findCharPointer(text, u'x') == nullptr, 1},
        {"last pointer", StrStoreW::findLastCharPointer(text, u',') - text, 4},
        {"last pointer, null", StrStoreW::findLastCharPointer(nullptr, u',') == nullptr, 1},
        {"from", StrStoreW::findCharFrom(text, u',', 2), 3},
        {"from behind end", StrStoreW::findCharFrom(text, u',', 9), -1},
        {"last", StrStoreW(text).findLastChar(u','), 4},
        {"contains", StrStoreW(text).containsChar(u'c'), 1},
        {"contains not", StrStoreW(text).containsChar(u'x'), 0},
        {"count", StrStoreW::countChar(text, u','), 3},
        {"count null", StrStoreW::countChar(nullptr, u','), 0},
        {"words", StrStoreW::countWords(u"  one two\tthree\r\n"), 3},
        {"no words", StrStoreW::countWords(u" \v "), 0},
        {"last non-space", StrStoreW(u"ab \t\v").lastNonSpaceChar(), u'b'},
        {"last non-space, none", StrStoreW(u" ").lastNonSpaceChar(), 0},
    });
}
