/*
 * Checks a list of texts that carry optional integers, first in memory (adding, splitting,
 * joining, finding, sorting, compacting) and then as numbered values in the registry. In-memory
 * results are mostly compared as one text with "|" between entries. The registry tests save or
 * load through the fixture's settings object and read the raw values back separately, so the
 * stored form is checked as well as the round trip. They share one key and expect it to be empty
 * at the start, which makes the fixture's fresh state a precondition. The last test runs a writer
 * and a reader in two processes.
 */
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "platform/registry/registryhive.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registrylocation.h"
#include "platform/registry/registryvalue.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "support/freshconfighome.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using registry::Root;

namespace {

using List = ::StringArrayStoreW;

const char16_t* const kKey = u"Software\\Morvane\\Zorp v4\\Editor\\Reopen";

// The entries as one text, separated by "|".
std::u16string entries(const List& list)
{
    std::u16string out;
    // Reads through each pointer with no null check, so the list must not have deleted slots. An
    // empty list and a list with one empty entry both give an empty text; use getCount() to tell
    // them apart.
    for (unsigned i = 0; i < list.getCount(); ++i) {
        if (i) out += u'|';
        out += list.getPointer(i)->getText();
    }
    return out;
}

// Appends the texts (empty ones too) to the list and returns it.
List& fill(List& list, const std::vector<const char16_t*>& texts)
{
    // Appending keeps the given order, so the positions in a test's braces are the indexes it
    // checks later.
    for (const char16_t* t : texts) list.addStringEx2(t, List::WideText, nullptr, List::Append | List::AllowEmpty);
    return list;
}

// Named after the class under test, which the tests reach as ::StringArrayStoreW.
class StringArrayStoreW : public ::testing::Test {
protected:
    // The raw text values of the list's key, by name.
    std::u16string storedValue(const char16_t* name)
    {
        registry::Key key;
        registry::Value v;
        // A key that can't be opened and a value that isn't there give the same marker, so a test
        // can ask for a value before anything was saved.
        if (registry::Key::open(Root::CurrentUser, kKey, false, registry::Access::ReadOnly, key) !=
                registry::Status::Ok ||
            key.getValue(name, v) != registry::Status::Ok)
            return u"(missing)";
        // Numbers get a "#" to set them apart from texts. The cast makes the unsigned value
        // signed, so 0xFFFFFFFE reads as "#-2".
        if (auto n = registry::dwordOf(v)) return u"#" + formatInt(static_cast<std::int32_t>(*n));
        return registry::stringOf(v).value_or(u"(other)");
    }

    // Members are constructed in this order and destroyed in reverse, so settings exists only
    // while home does. Keep home first.
    FreshConfigHome home;
    JkRegistryExW settings{0};
};

TEST_F(StringArrayStoreW, AddingFollowsTheFlags)
{
    struct Step { const char16_t* text; unsigned flags; int result; const char16_t* after; };
    // 0x02 puts the text in front and removes an equal entry, ignoring case unless 0x04 is set:
    // "B" replaces "b", but "b" with 0x06 leaves "B" and pushes "c" off the end. 0x40 lets the
    // list grow past the maximum. An empty text is refused with 0, accepted but not added with
    // 0x100, and added with 0x200. In the last row nothing stands before the "(", and no entry is
    // replaced.
    const Step steps[] = {
        // A recent list: newest first, no duplicates, at most three.
        {u"a", 0x02, 1, u"a"},
        {u"b", 0x02, 1, u"b|a"},
        {u"c", 0x02, 1, u"c|b|a"},
        {u"d", 0x02, 1, u"d|c|b"},
        {u"B", 0x02, 1, u"B|d|c"},
        {u"b", 0x06, 1, u"b|B|d"},
        // Empty texts.
        {u"", 0, 0, u"b|B|d"},
        {u"", 0x100, 1, u"b|B|d"},
        {u"", 0x220, 1, u"b|B|d"},   // appended and cut again by the maximum
        {u"", 0x260, 1, u"b|B|d|"},
        // Refusing an existing entry, with or without case.
        {u"D", 0x80, 0, u"b|B|d|"},
        {u"D", 0xC4, 1, u"D|b|B|d|"},
        // Trimming, then the maximum applies again.
        {u" \t e \v", 0x400, 1, u"e|D|b"},
        // Compared up to the first "(": the new entry takes the replaced text.
        {u"page (2)", 0x0A, 1, u"page (2)|e|D"},
        {u"PAGE (3)", 0x1A, 1, u"page (2)|e|D"},
        {u"(x)", 0x0A, 1, u"(x)|page (2)|e"},
    };
    // One list goes through all the rows, so each row starts from the result of the row before.
    // Inserting or reordering a row changes what the later ones must expect.
    List list;
    list.maxCount = 3;
    for (const Step& s : steps) {
        // 99 is no valid position here, so the check for 0 below fails if the call leaves the
        // index unset.
        int index = 99;
        EXPECT_EQ(list.addStringEx2(s.text, List::WideText, &index, s.flags), s.result) << toUtf8(s.text);
        EXPECT_EQ(entries(list), s.after) << toUtf8(s.text) << " " << s.flags;
        // Left out are refused texts, appended ones, which don't land in front, and empty ones,
        // which may add nothing.
        if (s.result == 1 && !(s.flags & 0x20) && *s.text) {
            EXPECT_EQ(index, 0);
        }
    }
    // The list already holds its three entries, so "z" becomes the fourth and is cut at once. The
    // call still returns 1; only the index of -1 tells that the entry is gone.
    StrStoreW store(u"z");
    int index = 0;
    EXPECT_EQ(list.addStringEx2(&store, List::StoreText, &index, 0x20), 1);
    EXPECT_EQ(index, -1) << "appended behind the maximum";
    try {
        list.addStringEx2(u"x", 3, nullptr, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"StringArrayStoreW::addStringEx2(): bad ptrtype");
    }
}

TEST_F(StringArrayStoreW, SplitsAndJoins)
{
    struct Split { const char16_t* text; char16_t separator; int flags; const char16_t* expected; };
    // With 0 the empty pieces stay, also the one behind the last separator: "a," gives two
    // entries. In these rows 1 and 2 both leave empty pieces out.
    const Split splits[] = {
        {u"a,,b", u',', 0, u"a||b"},
        {u"a,,b", u',', 1, u"a|b"},
        {u",,a,,b", u',', 2, u"a|b"},
        {u"a,", u',', 0, u"a|"},
    };
    for (const Split& s : splits) {
        List list;
        list.maxCount = 1;   // splitting ignores the maximum
        list.addSplit(s.text, s.separator, s.flags);
        EXPECT_EQ(entries(list), s.expected) << toUtf8(s.text) << " " << s.flags;
    }
    List words;
    // Runs of spaces count as one separator and give no empty entries at the ends. A vertical tab
    // doesn't separate and stays in "\vx", although trimming with 0x400 removes it.
    words.addSplitAtSpaces(u" \t one\r\ntwo\fthree \vx  ");
    EXPECT_EQ(entries(words), u"one|two|three|\vx");

    struct Join { std::vector<const char16_t*> items; unsigned flags; const char16_t* expected; };
    // 4 puts quotes around the entries and "and" before the last, with a comma before it only from
    // three entries on. 1 gives a plain list, and 0x10 turns that into "or" but has no such effect
    // together with 4. 2 skips the first entry. With 0x20 the first entry stays bare and the
    // second is quoted.
    const Join joins[] = {
        {{u"a", u"b", u"c"}, 4, u"\"a\", \"b\", and \"c\""},
        {{u"a", u"b"}, 4, u"\"a\" and \"b\""},
        {{u"a"}, 4, u"\"a\""},
        {{u"a", u"b", u"c"}, 0x11, u"a, b, or c"},
        {{u"a", u"b", u"c"}, 0x14, u"\"a\", \"b\", and \"c\""},
        {{u"x y", u"z"}, 0x20, u"x y, \"z\""},
        {{u"first", u"a", u"b"}, 2 | 1, u"a, b"},
        {{}, 4, u""},
    };
    for (const Join& j : joins) {
        // The old text must vanish in every row, also when there is nothing to join.
        StrStoreW dest(u"old");
        List list;
        fill(list, j.items).joinAsList(dest, j.flags);
        EXPECT_EQ(dest, j.expected) << j.flags;
    }
    // Flag 8 keeps what the destination holds and joins behind it.
    StrStoreW dest(u"Files: ");
    List one;
    fill(one, {u"a"}).joinAsList(dest, 8 | 1);
    EXPECT_EQ(dest, u"Files: a");
}

TEST_F(StringArrayStoreW, Finding)
{
    List list;
    fill(list, {u"Alpha", u"beta", u"*.htm", u"alpha"});
    struct Case { const char16_t* text; unsigned flags; int expected; };
    // 4 looks for an entry that matches; without it the first entry that does not match is wanted,
    // so "ALPHA" with 0 skips "Alpha" and gives 1. 1 makes case count, so "ALPHA" with 1 already
    // differs from entry 0. 2 looks for an entry contained in the text, as "beta" in "xbetax".
    // Null matches nothing: -1 with 4, but entry 0 with 0.
    const Case cases[] = {
        {u"ALPHA", 4, 0},  {u"alpha", 5, 3},  {u"gamma", 4, -1}, {u"ALPHA", 0, 1},
        {u"ALPHA", 1, 0},  {u"xbetax", 6, 1}, {u"xBETAx", 7, -1}, {nullptr, 4, -1},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.indexOfString(c.text, c.flags), c.expected) << (c.text ? toUtf8(c.text) : "null") << c.flags;
        // The other method takes a string object, which can't stand for null, so the null rows go
        // through indexOfString() alone.
        if (c.text) {
            EXPECT_EQ(list.findContaining(StrStoreW(c.text), c.flags), c.expected);
        }
    }
    // Case counts here, so the result is entry 3 and not "Alpha" at 0. countNoCase() below counts
    // both.
    EXPECT_EQ(list.findString(u"alpha"), list.getPointer(3));
    EXPECT_EQ(list.findString(u"ALPHA"), nullptr);
    EXPECT_EQ(list.countNoCase(u"aLpHa"), 2);
    int index = -1;
    // The entries are the patterns and the argument is the name to test, with case ignored:
    // "INDEX.HTM" fits "*.htm" at index 2.
    EXPECT_EQ(list.findWildcardMatch(StrStoreW(u"INDEX.HTM"), &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.findWildcardMatch(StrStoreW(u"index.css"), &index), 0);
}

TEST_F(StringArrayStoreW, IntegersDuplicatesAndCopies)
{
    List list;
    fill(list, {u"b", u" a ", u"B", u"c", u"b"});
    // Setting integer 2 of entry 0 fills the places before it with -1. Reading past the end, or
    // from an entry that isn't there, gives -1 too, so a stored -1 can't be told from no value.
    list.setIntAt(0, 2, 7);
    EXPECT_EQ(list.getIntAt(0, 0), -1);
    EXPECT_EQ(list.getIntAt(0, 2), 7);
    EXPECT_EQ(list.getIntAt(0, 3), -1);
    EXPECT_EQ(list.getIntAt(9, 0), -1);
    list.setIntAt(9, 0, 1);   // no such entry: nothing happens

    List copy;
    copy.copyFrom(list, &StringArrayStoreObject::clone);
    EXPECT_TRUE(copy == list);
    // If the copy shared its integers with the original, both would change and still compare
    // equal.
    copy.setIntAt(0, 2, 8);
    EXPECT_FALSE(copy == list);
    // Back to equal first, so that the next difference comes from entry 1 alone.
    copy.setIntAt(0, 2, 7);
    copy.setIntAt(1, 0, 1);
    EXPECT_FALSE(copy == list) << "an empty list and a non-empty one differ";

    // With true case counts and only the second "b" goes; with false "B" goes as well. The first
    // of the equal entries stays, which is why entry 0 keeps its integer 7.
    EXPECT_EQ(list.removeDuplicates(true), 1);
    EXPECT_EQ(entries(list), u"b| a |B|c");
    EXPECT_EQ(list.removeDuplicates(false), 1);
    EXPECT_EQ(entries(list), u"b| a |c");
    EXPECT_EQ(list.getIntAt(0, 2), 7);
    list.trimAll();
    list.sortArray(&List::compareNoCase);
    EXPECT_EQ(entries(list), u"a|b|c");

    List appended;
    List more;
    fill(appended, {u"x"}).maxCount = 2;
    // The empty text is skipped and doesn't use up a place; "y" fills the second one and "z" finds
    // no room.
    appended.appendAll(fill(more, {u"", u"y", u"z"}));
    EXPECT_EQ(entries(appended), u"x|y");
}

TEST_F(StringArrayStoreW, CompactMovesEntriesTogether)
{
    List list;
    fill(list, {u"a", u"b", u"c"});
    list.replacePointer(nullptr, 1);   // fixed-size mode, b deleted
    const unsigned slots = list.getSlotCount();
    // With 0 the entries close up but the mode and the slots stay: "c" moves to 1 and slot 2
    // becomes null. With 1 the list also leaves fixed-size mode, and only then is entries() used.
    list.compact(0);
    EXPECT_TRUE(list.isFixedSize());
    EXPECT_EQ(list.getPointer(0)->view(), u"a");
    EXPECT_EQ(list.getPointer(1)->view(), u"c");
    EXPECT_EQ(list.getPointer(2), nullptr);
    EXPECT_EQ(list.getSlotCount(), slots);
    list.compact(1);
    EXPECT_FALSE(list.isFixedSize());
    EXPECT_EQ(entries(list), u"a|c");
}

TEST_F(StringArrayStoreW, StoredTextOfAnEntry)
{
    struct Case { const char16_t* stored; bool ok; const char16_t* text; std::vector<int> ints; };
    // The stored form is "::count,integers::text", with the prefix ending at the next "::", so
    // "a::b" stays whole. A count of 0, a count that doesn't fit ("::2,5::x" has one integer for
    // two) or one that is no number fails, yet the text behind the prefix is still taken, without
    // integers. A text without the prefix is taken as it is.
    const Case cases[] = {
        {u"::3,10,20,30::/home/a.txt", true, u"/home/a.txt", {10, 20, 30}},
        {u"::2,5::x", false, u"x", {}},
        {u"::1,7::a::b", true, u"a::b", {7}},
        {u"::1,-7::", true, u"", {-7}},
        {u"plain: text", true, u"plain: text", {}},
        {u"::0,1::y", false, u"y", {}},
        {u"::x::y", false, u"y", {}},
    };
    for (const Case& c : cases) {
        StringArrayStoreObject entry(u"old");
        EXPECT_EQ(entry.loadFromRegistry(c.stored), c.ok) << toUtf8(c.stored);
        EXPECT_EQ(entry, c.text) << toUtf8(c.stored);
        std::vector<int> ints;
        // The integer list may be null, which counts as empty here.
        for (unsigned i = 0; entry.ints && i < entry.ints->getCount(); ++i) ints.push_back((*entry.ints)[i]);
        EXPECT_EQ(ints, c.ints) << toUtf8(c.stored);
    }

    List list;
    fill(list, {u"/home/a.txt", u"b", u"c"});
    // Entry 0 gets 10 and -1, entry 1 nothing but -1. The first must keep its -1, since a real
    // value stands beside it.
    list.setIntAt(0, 0, 10);
    list.setIntAt(0, 1, -1);
    list.setIntAt(1, 1, -1);
    StrStoreW stored;
    ASSERT_TRUE(list.saveEntryToRegistry(stored, 0));
    EXPECT_EQ(stored, u"::2,10,-1::/home/a.txt");
    // Saving changes the entry: its integers are deleted, not just left out of the stored text.
    ASSERT_TRUE(list.saveEntryToRegistry(stored, 1));
    EXPECT_EQ(stored, u"b");
    EXPECT_EQ(list.getPointer(1)->ints, nullptr) << "a list of -1 values is dropped";
    EXPECT_FALSE(list.saveEntryToRegistry(stored, 3));
}

TEST_F(StringArrayStoreW, SavingAndLoadingNumberedValues)
{
    // Leaves String0 to String4 behind, so that the shorter save below has old values to remove.
    List longer;
    ASSERT_TRUE(fill(longer, {u"1", u"2", u"3", u"4", u"5"}).saveToRegistry(&settings, Root::CurrentUser, kKey, 5, 0));
    EXPECT_EQ(storedValue(u"String4"), u"5");

    std::u16string longPath = u"/" + std::u16string(5000, u'p');
    List list;
    fill(list, {longPath.c_str(), u"b"});
    list.setIntAt(1, 0, 3);
    list.version = 4;
    ASSERT_TRUE(list.saveToRegistry(&settings, Root::CurrentUser, kKey, 5, 0));
    // The integer of "b" goes into its text as a prefix. NumberOfStrings is missing because a
    // fixed number of 5 was passed; the tests that pass -2 find it stored.
    const std::pair<const char16_t*, std::u16string> expected[] = {
        {u"Version", u"#4"}, {u"FormatVersion", u"#1"}, {u"String0", longPath}, {u"String1", u"::1,3::b"},
        {u"String2", u"(missing)"}, {u"String4", u"(missing)"}, {u"NumberOfStrings", u"(missing)"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(storedValue(name), value) << toUtf8(name);

    List back;
    back.maxCount = 15;
    ASSERT_TRUE(back.loadFromRegistry(&settings, Root::CurrentUser, kKey, 15, 0));
    EXPECT_TRUE(back == list) << "the long value is not cut";
    EXPECT_EQ(back.version, 4);
    back.maxCount = 1;
    // -1 takes the limit from maxCount, so one of the two stored entries is loaded, replacing the
    // two from before.
    ASSERT_TRUE(back.loadFromRegistry(&settings, Root::CurrentUser, kKey, -1, 0));
    EXPECT_EQ(back.getCount(), 1u);
}

TEST_F(StringArrayStoreW, NumberOfStrings)
{
    // The key doesn't exist yet. Loading still succeeds, and must clear the list instead of
    // leaving "stale" in it.
    List back;
    fill(back, {u"stale"});
    ASSERT_TRUE(back.loadFromRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(back.getCount(), 0u);
    EXPECT_EQ(storedValue(u"NumberOfStrings"), u"#-2");
    EXPECT_EQ(storedValue(u"Version"), u"#0") << "written back";

    List three;
    List one;
    ASSERT_TRUE(fill(three, {u"a", u"b", u"c"}).saveToRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    // Saving fewer strings removes the numbered values of the longer list.
    ASSERT_TRUE(fill(one, {u"x"}).saveToRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(storedValue(u"NumberOfStrings"), u"#1");
    EXPECT_EQ(storedValue(u"String0"), u"x");
    EXPECT_EQ(storedValue(u"String1"), u"(missing)");
    EXPECT_EQ(storedValue(u"String2"), u"(missing)");
    back.maxCount = 0;   // the stored number wins over the maximum
    ASSERT_TRUE(back.loadFromRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(entries(back), u"x");
}

// A stored number far beyond the values there reads and clears only those.
TEST_F(StringArrayStoreW, HugeStoredNumberOfStrings)
{
    {
        // The block closes the key before the list reads it.
        registry::Key key;
        ASSERT_EQ(registry::Key::open(Root::CurrentUser, kKey, true, registry::Access::ReadWrite, key),
                  registry::Status::Ok);
        // Counting up to this number would take far too long, so the load has to go by the values
        // that exist. The gap at String1 adds no empty entry.
        key.setValue(u"NumberOfStrings", registry::makeDword(2000000000));
        key.setValue(u"String0", registry::makeString(u"a"));
        key.setValue(u"String2", registry::makeString(u"c"));
        // The leading zero makes this a different name from String2, so it must not show up as an
        // entry.
        key.setValue(u"String02", registry::makeString(u"not numbered"));
    }
    List back;
    EXPECT_TRUE(back.loadFromRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(entries(back), u"a|c");

    List one;
    ASSERT_TRUE(fill(one, {u"x"}).saveToRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(storedValue(u"NumberOfStrings"), u"#1");
    EXPECT_EQ(storedValue(u"String0"), u"x");
    EXPECT_EQ(storedValue(u"String2"), u"(missing)");
}

// A list pre-set below HKEY_USERS\.DEFAULT reaches a user who has none.
TEST_F(StringArrayStoreW, LoadingFallsBackToTheDefaultProfile)
{
    auto hive = registry::Hive::open(registry::defaultProfileHivePath(), registry::Hive::Mode::ReadWrite);
    ASSERT_TRUE(hive);
    registry::Key key;
    ASSERT_EQ(registry::Key::open(hive, Root::Users, std::u16string(u".DEFAULT\\") + kKey, true,
                                  registry::Access::ReadWrite, key),
              registry::Status::Ok);
    key.setValue(u"String0", registry::makeString(u"preset"));
    key.setValue(u"Version", registry::makeDword(3));

    List list;
    ASSERT_TRUE(list.loadFromRegistry(&settings, Root::CurrentUser, kKey, 2, 0));
    EXPECT_EQ(entries(list), u"preset");
    EXPECT_EQ(list.version, 3);
    // This reads the user's own key, so loading must have copied the version there from the
    // default profile.
    EXPECT_EQ(storedValue(u"Version"), u"#3");
}

TEST_F(StringArrayStoreW, MissingRegistryObject)
{
    List list;
    fill(list, {u"a"});
    // Without a registry object both calls return false, and the failed load leaves the entries
    // alone.
    EXPECT_FALSE(list.saveToRegistry(nullptr, Root::CurrentUser, kKey, -2, 0));
    EXPECT_FALSE(list.loadFromRegistry(nullptr, Root::CurrentUser, kKey, -2, 0));
    EXPECT_EQ(entries(list), u"a");
}

// One process saves lists of changing length while another loads them: every
// list loaded is one that was saved, whole.
TEST_F(StringArrayStoreW, SecondProcessNeverSeesAHalfWrittenList)
{
    constexpr int kRounds = 60;
    // Round r saves r % 7 + 1 entries "round r".
    auto listForRound = [](List& list, int round) -> List& {
        // Both text and length follow from the round number, so entries mixed from two saves can't
        // pass. Round 6 has seven entries and round 7 only one, which makes the list shrink as
        // well as grow.
        std::u16string text = u"round " + formatInt(round);
        for (int i = 0; i <= round % 7; ++i) list.addStringEx2(text.c_str(), List::WideText, nullptr, List::Append);
        return list;
    };
    // Saved before the fork, so the first load already finds a list.
    List first;
    ASSERT_TRUE(listForRound(first, 0).saveToRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child opens its own registry object instead of using the one inherited through the
        // fork.
        JkRegistryExW own(0);
        for (int round = 1; round <= kRounds; ++round)
            if (List list; !listForRound(list, round).saveToRegistry(&own, Root::CurrentUser, kKey, -2, 0)) _exit(1);
        // _exit() skips destructors and exit handlers, so the fixture and the test framework are
        // torn down in the parent alone.
        _exit(0);
    }
    int status = 0;
    bool done = false;
    int lastRound = 0;
    while (!done) {
        // Asked before loading, so one more load follows after the child has ended. That load must
        // see the last round, which the check after the loop relies on.
        done = waitpid(child, &status, WNOHANG) == child;
        List list;
        ASSERT_TRUE(list.loadFromRegistry(&settings, Root::CurrentUser, kKey, -2, 0));
        ASSERT_GT(list.getCount(), 0u);
        // Skips the six characters of "round " to get the number.
        int round = std::stoi(toUtf8(list.getPointer(0)->view().substr(6)));
        List expected;
        EXPECT_TRUE(list == listForRound(expected, round)) << round;
        // The same round may be read several times, but an older one must not come back.
        EXPECT_GE(round, lastRound);
        lastRound = round;
    }
    // The exit status has a meaning only if the child ended by itself; 1 would mean that one of
    // its saves failed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(lastRound, kRounds);
}

} // namespace
