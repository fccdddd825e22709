#include "programfixture.h"

#include "foundation/char16.h"
#include "platform/spell/spellchecker.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr auto Added = SpellChecker::WordList::Added;
constexpr auto Excluded = SpellChecker::WordList::Excluded;

class SpellCheckerWords : public ProgramFixture {
protected:
    SpellCheckerWords()
    {
        EXPECT_EQ(checker.addMainDictionary(u"en_US"), 0);
        checker.setWordListFile(Added, addedWordsFile);
    }
    static bool contains(const std::vector<std::u16string>& list, std::u16string_view word)
    {
        return std::find(list.begin(), list.end(), word) != list.end();
    }

    std::string addedWordsFile = configHome.folder() + "/data/Dictionary/AddedWords.txt";
    SpellChecker checker;
};

TEST_F(SpellCheckerWords, SuggestionsForAMisspelledWord)
{
    EXPECT_FALSE(checker.wordAcceptable(u"teh"));
    const std::vector<std::u16string> found = checker.suggestions(u"teh");
    EXPECT_TRUE(contains(found, u"the"));
    EXPECT_EQ(std::count(found.begin(), found.end(), u"the"), 1);
}

// Added words are accepted at once, by dictionaries loaded later too, and come
// back from the file in a checker of the next run; lines that are no word
// are left out.
TEST_F(SpellCheckerWords, AddedWordsAreKeptInTheUsersFile)
{
    EXPECT_TRUE(checker.loadWordList(Added)) << "no file yet";
    EXPECT_TRUE(checker.addWord(u"zorpish"));
    EXPECT_TRUE(checker.addWord(u"Grüßli"));
    for (const char16_t* bad : {u"", u"two words", u"line\nbreak", u"tab\there"}) EXPECT_FALSE(checker.addWord(bad));
    EXPECT_FALSE(checker.addWord(std::u16string(SpellChecker::MaxAddedWordLength + 1, u'a')));
    EXPECT_TRUE(checker.wordAcceptable(u"zorpish"));
    ASSERT_TRUE(checker.saveWordList(Added));

    std::ofstream(addedWordsFile, std::ios::app | std::ios::binary) << "with space\r\n\xff\xfe\nlast\r\n";
    SpellChecker next;
    next.setWordListFile(Added, addedWordsFile);
    ASSERT_TRUE(next.loadWordList(Added));
    EXPECT_EQ(next.wordList(Added), (std::vector<std::u16string>{u"zorpish", u"Grüßli", u"last"}));
    EXPECT_TRUE(next.wordAcceptable(u"zorpish")) << "without a dictionary";
    ASSERT_EQ(next.addMainDictionary(u"en_US"), 0);
    EXPECT_TRUE(next.wordAcceptable(u"Zorpish")) << "the dictionary knows it with a capital";
    EXPECT_FALSE(next.wordAcceptable(u"zorpesh"));
}

TEST_F(SpellCheckerWords, AWordIgnoredForTheRun)
{
    EXPECT_FALSE(checker.wordAcceptable(u"qwzx"));
    checker.ignoreAll(u"qwzx");
    EXPECT_TRUE(checker.wordAcceptable(u"qwzx"));
    EXPECT_TRUE(checker.wordList(Added).empty()) << "not an added word";
}

// A word taken off the added words is reported again, also by a dictionary
// that knows it only from the list, while the dictionary's own words stay;
// an excluded word is reported in all its capitalised forms, is never
// suggested, and both lists come back from their files.
TEST_F(SpellCheckerWords, TheUsersWordListsChangeWhatIsAccepted)
{
    checker.ignoreAll(u"qwzx");
    checker.setWordList(Added, {u"zorpish", u"blarg", u"the", u"two words", u"blarg"});
    EXPECT_EQ(checker.wordList(Added), (std::vector<std::u16string>{u"zorpish", u"blarg", u"the"}));
    EXPECT_TRUE(checker.wordAcceptable(u"Zorpish"));
    checker.setWordList(Added, {u"blarg"});
    EXPECT_FALSE(checker.wordAcceptable(u"zorpish"));
    EXPECT_FALSE(checker.wordAcceptable(u"Zorpish")) << "the dictionary forgot it";
    EXPECT_TRUE(checker.wordAcceptable(u"blarg"));
    EXPECT_TRUE(checker.wordAcceptable(u"the")) << "a word of the dictionary itself";
    EXPECT_TRUE(checker.wordAcceptable(u"qwzx")) << "ignored for the run still";
    EXPECT_TRUE(checker.addWord(u"zorpish"));
    EXPECT_TRUE(checker.wordAcceptable(u"Zorpish"));

    const std::string excludedFile = configHome.folder() + "/data/Dictionary/ExcludedWords.txt";
    checker.setWordListFile(Excluded, excludedFile);
    checker.setWordList(Excluded, {u"there", u"blarg"});
    for (const char16_t* word : {u"there", u"There", u"THERE", u"blarg"}) EXPECT_FALSE(checker.wordAcceptable(word));
    EXPECT_TRUE(checker.wordAcceptable(u"thereby"));
    const std::vector<std::u16string> found = checker.suggestions(u"thera");
    EXPECT_FALSE(contains(found, u"there"));
    EXPECT_FALSE(found.empty());

    ASSERT_TRUE(checker.saveWordList(Added));
    ASSERT_TRUE(checker.saveWordList(Excluded));
    SpellChecker next;
    next.setWordListFile(Added, addedWordsFile);
    next.setWordListFile(Excluded, excludedFile);
    ASSERT_TRUE(next.loadWordList(Added));
    ASSERT_TRUE(next.loadWordList(Excluded));
    EXPECT_EQ(next.wordList(Added), checker.wordList(Added));
    EXPECT_EQ(next.wordList(Excluded), (std::vector<std::u16string>{u"there", u"blarg"}));

    // A list that cannot be written says why and leaves the old file.
    std::string reason;
    checker.setWordListFile(Excluded, configHome.folder() + "/data/Dictionary/ExcludedWords.txt/inside");
    EXPECT_FALSE(checker.saveWordList(Excluded, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(next.loadWordList(Excluded));
}

// With the dual-capitals option a word such as "THe" is reported; without
// it the word counts as written with one capital.
TEST_F(SpellCheckerWords, DualCapitals)
{
    struct Case {
        const char16_t* word;
        bool reported;   // with the option
        bool withoutOption;
    };
    const Case cases[] = {
        {u"THe", true, false}, {u"HOuse", true, false}, {u"XQzv", true, true},
        {u"THE", false, false}, {u"The", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.word));
        checker.setOptions(SpellChecker::DualCaps);
        EXPECT_EQ(!checker.wordAcceptable(c.word), c.reported);
        checker.setOptions(0);
        EXPECT_EQ(!checker.wordAcceptable(c.word), c.withoutOption);
    }
}

} // namespace
