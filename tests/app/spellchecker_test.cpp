#include "programfixture.h"

#include "foundation/char16.h"
#include "platform/spell/spellchecker.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SpellCheckerWords : public ProgramFixture {
protected:
    SpellCheckerWords()
    {
        EXPECT_EQ(checker.addMainDictionary(u"en_US"), 0);
        checker.setAddedWordsFile(addedWordsFile);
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
    EXPECT_TRUE(checker.loadAddedWords()) << "no file yet";
    EXPECT_TRUE(checker.addWord(u"zorpish"));
    EXPECT_TRUE(checker.addWord(u"Grüßli"));
    for (const char16_t* bad : {u"", u"two words", u"line\nbreak", u"tab\there"}) EXPECT_FALSE(checker.addWord(bad));
    EXPECT_FALSE(checker.addWord(std::u16string(SpellChecker::MaxAddedWordLength + 1, u'a')));
    EXPECT_TRUE(checker.wordAcceptable(u"zorpish"));
    ASSERT_TRUE(checker.saveAddedWords());

    std::ofstream(addedWordsFile, std::ios::app | std::ios::binary) << "with space\r\n\xff\xfe\nlast\r\n";
    SpellChecker next;
    next.setAddedWordsFile(addedWordsFile);
    ASSERT_TRUE(next.loadAddedWords());
    EXPECT_EQ(next.addedWords(), (std::vector<std::u16string>{u"zorpish", u"Grüßli", u"last"}));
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
    EXPECT_TRUE(checker.addedWords().empty()) << "not an added word";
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
