/*
 * Exercises StrStoreExW, a string that also carries locations, a read cursor, numbered extra
 * strings, child strings and an integer list. The location tests build their strings with located,
 * which stores one entry at index 0, query them through locate and compare with expectLoc. The
 * line and quote tests depend on state that one call leaves for the next, so their calls must stay
 * in order. The other tests cover the integer list as text, what copying and assignment duplicate
 * or reuse, and what clear resets.
 */
#include "foundation/strstoreexw.h"

#include "inplacecases.h"

#include <string>
#include <vector>

namespace {

struct Loc {
    int extent, line, column;
};

// The output starts at 7 in all three parts, a value that no expected Loc here contains, so a part
// that getLocation leaves unwritten shows up as a mismatch.
Loc locate(StrStoreExW& s, unsigned index, int kind = 0)
{
    SpecificLocationW out(7, 7, 7);
    s.getLocation(out, index, kind);
    return {out.extent, out.line, out.column};
}

void expectLoc(const Loc& got, const Loc& want)
{
    EXPECT_EQ(got.extent, want.extent);
    EXPECT_EQ(got.line, want.line);
    EXPECT_EQ(got.column, want.column);
}

StrStoreExW located(std::u16string text, SpecificLocationW first)
{
    StrStoreExW s;
    s.setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
    s.setLocation(0, first);
    return s;
}

} // namespace

TEST(StrStoreExW, ColumnsGrowFromTheEntryAndFarLookupsAreCached)
{
    StrStoreExW s = located(std::u16string(700, u'x'), SpecificLocationW(5, 3, 10));
    // With a single entry at index 0, the column is the entry's column plus the distance from it:
    // index 600 gives 10 + 600 = 610. Index 700 equals the length and is still accepted.
    struct Case {
        unsigned index;
        Loc want;
    } cases[] = {{0, {5, 3, 10}}, {4, {5, 3, 14}}, {600, {5, 3, 610}}, {650, {5, 3, 660}}, {700, {5, 3, 710}}};
    for (const Case& c : cases) expectLoc(locate(s, c.index), c.want);

    // The lookup at 600 stored its result in the list. Those at 650 and 700, only 50 and 100
    // further on, added nothing, so one entry remains after all five. The entry at index 0 is held
    // apart in firstLocation.
    ASSERT_TRUE(s.locationList);
    EXPECT_TRUE(s.locationList->isFixedSize());
    EXPECT_EQ(s.locationList->countUsed(), 1u);
    const SpecificLocationW* cached = s.locationList->getPointer(600);
    ASSERT_NE(cached, nullptr);
    expectLoc({cached->extent, cached->line, cached->column}, {5, 3, 610});
}

TEST(StrStoreExW, LocationWithoutColumnOrWithoutData)
{
    // A column of -1 is passed through instead of being counted up, and a far lookup then leaves
    // no cached entry.
    StrStoreExW s = located(std::u16string(700, u'x'), SpecificLocationW(5, 3, -1));
    expectLoc(locate(s, 600), {5, 3, -1});
    EXPECT_FALSE(s.locationList);

    StrStoreExW none(s);
    none.dropLocationData();
    EXPECT_FALSE(none.hasLocationData());
    // Without location data there is no range check: 5000 is far beyond the 700 characters, yet
    // the result is -1 in all parts and nothing is raised.
    expectLoc(locate(none, 5000), {-1, -1, -1});
}

TEST(StrStoreExW, IndexBeyondTheLengthRaises)
{
    // The position just after the last character is valid, with column 1 + 3 = 4. Index 4 is the
    // first that raises.
    StrStoreExW s = located(u"abc", SpecificLocationW(1, 1, 1));
    expectLoc(locate(s, 3), {1, 1, 4});
    try {
        locate(s, 4);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"20110411116: Exception: 9806043: StrStoreExW::getLocation(): (index<0) || "
                               u"(index>=getLength()), string is abc, index is 4");
    }
}

TEST(StrStoreExW, ExtentOfTheRestOfTheLine)
{
    StrStoreExW s = located(u"ab  \ncd ef\n", SpecificLocationW(-1, 1, 1));
    s.setLocation(5, SpecificLocationW(-1, 2, 1));
    // Kind 1 measures the extent up to the line break, leaving out trailing blanks but counting
    // inner ones: from index 0 it is "ab", 2, and from index 6 it is "d ef", 4. On the break
    // itself, index 10, it is 1 and not 0.
    struct Case {
        unsigned index;
        Loc want;
    } cases[] = {{0, {2, 1, 1}}, {1, {1, 1, 2}}, {6, {4, 2, 2}}, {10, {1, 2, 6}}};
    for (const Case& c : cases) expectLoc(locate(s, c.index, 1), c.want);

    // The measured extent replaces the stored one, 9 here.
    StrStoreExW one = located(u"a", SpecificLocationW(9, 1, 1));
    expectLoc(locate(one, 0, 1), {1, 1, 1});
}

TEST(StrStoreExW, NextLineAndEndKinds)
{
    StrStoreExW s;
    s.setString(u"a\r\nb\rc\nd");
    struct Line {
        const char16_t* text;
        // 3 stands for CR LF, 1 for CR alone, 2 for LF alone, and -1 for a last line that ends
        // with the text.
        int endKind;
    } lines[] = {{u"a", 3}, {u"b", 1}, {u"c", 2}, {u"d", -1}};
    StrStoreW line;
    for (const Line& l : lines) {
        int endKind = -1;
        EXPECT_EQ(s.getNextLine(line, &endKind), 1);
        EXPECT_EQ(str(line), l.text);
        EXPECT_EQ(endKind, l.endKind);
    }
    EXPECT_EQ(s.getNextLine(line, nullptr), 0);
    EXPECT_EQ(str(line), u"");

    // Cut in place, the lines are those getNextLine copies.
    for (const char16_t* text : {u"a\r\nb\rc\nd", u"\n\r\n\rx\r", u"one", u"\r\n"}) {
        StrStoreExW copied, cut;
        copied.setString(text);
        cut.setString(text);
        // Every piece is copied into a std::u16string at once, because line is refilled by the
        // next call. Both loops run to the end of their own string.
        std::vector<std::u16string> want, got;
        while (copied.getNextLine(line, nullptr) == 1) want.emplace_back(line.view());
        while (const char16_t* next = cut.cutNextLine()) got.emplace_back(next);
        EXPECT_EQ(got, want) << got.size();
    }
}

TEST(StrStoreExW, FindCharOutsideQuotes)
{
    StrStoreExW s;
    s.setString(u"a \"x=1\" b=2");
    int state = 0;
    // The '=' at index 4 lies inside the quotes and is skipped. The cursor ends one past the match
    // at 9.
    EXPECT_EQ(s.findCharOutsideQuotes(u'=', &state), 9);
    EXPECT_EQ(s.readCursor, 10u);
    EXPECT_EQ(state, 0);

    // The quote state is carried from one string to the next through the caller's variable. The
    // quote opened here hides the '=' and leaves state 1; the following string closes it at index
    // 5, so its '=' at 7 is found.
    StrStoreExW open;
    open.setString(u"k 'open = x");
    EXPECT_EQ(open.findCharOutsideQuotes(u'=', &state), -1);
    EXPECT_EQ(state, 1);
    StrStoreExW next;
    next.setString(u"still' = 5");
    EXPECT_EQ(next.findCharOutsideQuotes(u'=', &state), 7);
    EXPECT_EQ(state, 0);
}

TEST(StrStoreExW, IntegerListText)
{
    StrStoreExW s = located(u"old", SpecificLocationW(1, 1, 1));
    IntStoreW values;
    for (int v : {10, -5, 300}) values.append(v);
    // The text is a leading 1, the count and then the values, each followed by a comma. Writing it
    // discards the locations but keeps the first location object as the spare.
    EXPECT_TRUE(s.writeLocationList(values));
    EXPECT_EQ(str(s), u"1,3,10,-5,300,");
    EXPECT_FALSE(s.hasLocationData());
    EXPECT_TRUE(s.spareLocation);
    EXPECT_TRUE(s.writeLocationList(IntStoreW()));
    EXPECT_EQ(str(s), u"1,0,");

    struct Case {
        const char16_t* text;
        // The number of values read, or -1 when the text is malformed. Values read before the
        // fault stay in the store, as for "1,2,5,", which promises two and has one. A number too
        // large for int is held at 2147483647.
        int result;
        std::vector<int> values;
    } cases[] = {
        {u"1,0,", 0, {}},
        {u"1,3,10,-5,300,", 3, {10, -5, 300}},
        {u" 1, 2, -7,\t8,", 2, {-7, 8}},
        {u"1,1,99999999999,", 1, {2147483647}},
        {u"2,1,5,", -1, {}},
        {u"1,2,5,", -1, {5}},
        {u"1,1,5,x", -1, {5}},
        {u"1,1,5", -1, {}},
        {u"1,,", -1, {}},
        {u"", -1, {}},
    };
    for (const Case& c : cases) {
        StrStoreExW t;
        t.setString(c.text);
        // The store starts with two entries, so the count check also proves that reading empties
        // it, even when it fails.
        IntStoreW read(2, 9);
        EXPECT_EQ(t.readLocationList(read), c.result) << toUtf8(c.text);
        ASSERT_EQ(read.getCount(), c.values.size()) << toUtf8(c.text);
        for (unsigned i = 0; i < read.getCount(); ++i) EXPECT_EQ(read[i], c.values[i]);
    }
}

TEST(StrStoreExW, CopyIsDeepAndKeepsLocationsUpToTheLength)
{
    StrStoreExW s = located(u"abc", SpecificLocationW(1, 2, 3));
    s.setLocation(2, SpecificLocationW(1, 5, 1));
    // This entry lies beyond the three characters, so a copy must leave it out.
    s.setLocation(10, SpecificLocationW(1, 9, 1));
    s.spareLocation = std::make_unique<SpecificLocationW>();
    s.setExtraString(1, StrStoreW(u"extra"));
    s.children = std::make_unique<PointerArrayManagerT<StrStoreExW>>();
    s.children->addPointer(new StrStoreExW(located(u"child", SpecificLocationW(1, 1, 1))));
    s.intList = std::make_unique<IntStoreW>(2, 4);
    s.ownerNumber = 7;
    s.indexNumber = 8;
    s.readCursor = 1;

    auto expectDeepCopy = [&s](const StrStoreExW& target) {
        EXPECT_EQ(str(target), u"abc");
        ASSERT_TRUE(target.firstLocation);
        EXPECT_EQ(target.firstLocation->line, 2);
        EXPECT_FALSE(target.spareLocation);
        ASSERT_TRUE(target.locationList);
        EXPECT_LE(target.locationList->getUsedLength(), 4u);
        ASSERT_NE(target.locationList->getPointer(2), nullptr);
        EXPECT_NE(target.locationList->getPointer(2), s.locationList->getPointer(2));
        EXPECT_EQ(target.locationList->getPointer(10), nullptr);
        ASSERT_NE(target.getExtraString(1), nullptr);
        EXPECT_NE(target.getExtraString(1), s.getExtraString(1));
        EXPECT_EQ(str(*target.getExtraString(1)), u"extra");
        // Five characters and the terminator.
        EXPECT_EQ(target.getExtraString(1)->capacity, 6u);
        ASSERT_EQ(target.children->getCount(), 1u);
        EXPECT_EQ(str(*target.children->getPointer(0)), u"child");
        EXPECT_TRUE(target.children->getPointer(0)->firstLocation);
        EXPECT_TRUE(*target.intList == *s.intList);
        EXPECT_EQ(target.ownerNumber, 7);
        EXPECT_EQ(target.indexNumber, 8u);
        EXPECT_EQ(target.readCursor, 1u);
    };
    StrStoreExW constructed(s);
    expectDeepCopy(constructed);
    StrStoreExW assigned = located(u"other", SpecificLocationW(9, 9, 9));
    assigned = s;
    expectDeepCopy(assigned);
}

TEST(StrStoreExW, AssignmentMovesAndReusesTheFirstLocation)
{
    StrStoreExW target = located(u"t", SpecificLocationW(1, 1, 1));
    SpecificLocationW* first = target.firstLocation.get();
    StrStoreExW plain;
    plain.setString(u"p");
    target = plain;
    EXPECT_FALSE(target.firstLocation);
    EXPECT_EQ(target.spareLocation.get(), first);
    EXPECT_FALSE(target.locationList);

    target = located(u"s", SpecificLocationW(4, 5, 6));
    // The object parked as the spare comes back into use, with the new values written into it.
    EXPECT_EQ(target.firstLocation.get(), first);
    EXPECT_EQ(target.firstLocation->column, 6);
    EXPECT_FALSE(target.spareLocation);

    StrStoreExW& same = target;
    target = same;
    EXPECT_EQ(str(target), u"s");
}

TEST(StrStoreExW, ExtraStringsAndClear)
{
    StrStoreExW s;
    s.setExtraString(3, StrStoreW(u"three"));
    s.setExtraString(3, StrStoreW(u"again"));
    s.setExtraString(-1, StrStoreW(u"never"));
    EXPECT_EQ(str(*s.getExtraString(3)), u"again");
    EXPECT_EQ(s.getExtraString(2), nullptr);
    EXPECT_EQ(s.getExtraString(1000), nullptr);
    EXPECT_TRUE(s.extraStrings->isFixedSize());

    s.setString(u"text");
    s.setLocation(0, SpecificLocationW(1, 1, 1));
    s.intList = std::make_unique<IntStoreW>(3, 1);
    s.ownerNumber = 1;
    s.ownerPointer = &s;
    s.readCursor = 2;
    s.indexNumber = 3;
    // clear(false) resets the text, locations, cursor and owner fields but keeps the integer list
    // and extra strings. clear(true) empties those as well.
    s.clear(false);
    EXPECT_EQ(str(s), u"");
    EXPECT_FALSE(s.hasLocationData());
    EXPECT_EQ(s.intList->getCount(), 3u);
    EXPECT_NE(s.getExtraString(3), nullptr);
    EXPECT_EQ(s.ownerNumber, 0);
    EXPECT_EQ(s.ownerPointer, nullptr);
    EXPECT_EQ(s.readCursor, 0u);
    EXPECT_EQ(s.indexNumber, 0u);
    s.clear(true);
    EXPECT_EQ(s.intList->getCount(), 0u);
    EXPECT_EQ(s.getExtraString(3), nullptr);

    StrStoreW lineColumn(u"at ");
    SpecificLocationW::appendLineColumn(lineColumn, SpecificLocationW(5, 3, 14));
    EXPECT_EQ(str(lineColumn), u"at 3:14");
}
