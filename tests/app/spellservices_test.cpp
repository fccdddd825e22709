/*
 * Drives the spell services through SpellCheckService, where a number selects the request, and
 * DictionaryNameService, mostly against a checker that the fixture registers. Splitting is a
 * sequence of calls: request 8 or 72 starts on a text, 32 fetches the next word, and 128 and 256
 * read the counts for it, until an empty word marks the end. The tests expect this splitting state
 * to be separate for each thread, while the registered checker is shared. Dictionary requests are
 * judged by later answers, by the recorded message boxes or by a second checker that loads what
 * was saved.
 */
#include "enginefolders.h"
#include "programfixture.h"
#include "tests/support/registryvalues.h"

#include "app/enginebinding.h"
#include "app/registrykeys.h"
#include "app/commandqueue.h"
#include "app/spellservices.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "platform/registry/registryvalue.h"
#include "platform/spell/spellchecker.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The answer to request 32 is an integer that carries a pointer: null when no split is running, an
// empty string at the end of the text.
const char16_t* wordOf(intptr_t answer)
{
    return reinterpret_cast<const char16_t*>(answer);
}

// One split word with the counts the service answers after it.
struct Split {
    std::u16string word;
    // Characters passed since the previous word that belong to no word, white space left out:
    // after "AT&T" the rest ", 42." gives 4, not 5.
    int32_t otherCharacters;
    // Lags one word behind: in "well-known fact" the hyphen is counted here with "fact", though it
    // stands before "known".
    int32_t joinersBefore;
    bool operator==(const Split&) const = default;
};

// GoogleTest finds this by argument lookup, so a failed comparison prints entries such as "known"
// 1/0 instead of raw bytes.
void PrintTo(const Split& s, std::ostream* os)
{
    *os << '"' << toUtf8(s.word) << "\" " << s.otherCharacters << '/' << s.joinersBefore;
}

// Splits the text through the service (request 8 or 72), up to the empty word.
std::vector<Split> split(const char16_t* text, int32_t startRequest)
{
    std::vector<Split> words;
    EXPECT_EQ(SpellCheckService(text, startRequest), 1);
    for (;;) {
        const char16_t* word = wordOf(SpellCheckService(nullptr, 32));
        // Null means that no split is running. Leaving here keeps the null from being copied into
        // a string and the loop from running on.
        if (!word) {
            ADD_FAILURE() << "null word after a start";
            break;
        }
        // Braced initialisers are evaluated left to right, so the word is copied before requests
        // 128 and 256 are made for it.
        words.push_back({word, static_cast<int32_t>(SpellCheckService(nullptr, 128)),
                         static_cast<int32_t>(SpellCheckService(nullptr, 256))});
        // The empty word is stored before the loop ends, because its counts cover the characters
        // after the last real word.
        if (!*word) break;
    }
    return words;
}

// Drops the closing empty entry, for tests that care about the words and not the counts.
std::vector<std::u16string> wordsOnly(const std::vector<Split>& splits)
{
    std::vector<std::u16string> words;
    for (const Split& s : splits)
        if (!s.word.empty()) words.push_back(s.word);
    return words;
}

class SpellServices : public ProgramFixture {
protected:
    // Runs before the checker member is destroyed, so the services are not left with a pointer to
    // a dead object and the next test starts without a checker.
    ~SpellServices() override { RegisterSpellChecker(nullptr); }

    // Registration is left to each test, since some need the services without a checker. The
    // reference allows setting up in the same expression.
    SpellChecker& registerChecker()
    {
        RegisterSpellChecker(&checker);
        return checker;
    }

    SpellChecker checker;
};

TEST_F(SpellServices, WithoutASpellChecker)
{
    for (int32_t request : {1, 2, 4, 512, 1024, 2048, 8192, 3, 64})
        EXPECT_EQ(SpellCheckService(u"en_US", request), 0) << request;
    // Removal answers -1 here, the same answer as for a name that is not in the list.
    EXPECT_EQ(SpellCheckService(u"en_US", 4096), -1);
    EXPECT_EQ(DictionaryNameService(1, 0), nullptr);
    EXPECT_EQ(DictionaryNameService(2, 0), nullptr);
    // The loop above asked for en_US with request 2048, yet a failed load is reported in a box
    // only when a checker is registered.
    EXPECT_TRUE(boxes.shown.empty());

    // The splitter needs no spell checker; before a start (and after an end)
    // there is no word, not even an empty one.
    std::thread([] {
        // A new thread has no split of its own yet, whatever earlier tests left on the main
        // thread.
        EXPECT_EQ(wordOf(SpellCheckService(nullptr, 32)), nullptr);
        EXPECT_EQ(SpellCheckService(u"two words", 8), 1);
        EXPECT_EQ(std::u16string(wordOf(SpellCheckService(nullptr, 32))), u"two");
        EXPECT_EQ(SpellCheckService(nullptr, 16), 0);
        EXPECT_EQ(wordOf(SpellCheckService(nullptr, 32)), nullptr);
    }).join();
}

TEST_F(SpellServices, SplittingWithoutIgnoreRules)
{
    struct Case {
        const char16_t* text;
        // 72 is 8 plus 64, and the 64 turns the counting on. With 8 alone the words are the same
        // but both counts stay 0.
        int32_t startRequest;
        std::vector<Split> expected;
    };
    const Case cases[] = {
        // The joiners met while one word was found show as "joiners before"
        // once the next word is asked for.
        {u"well-known fact", 72, {{u"well", 0, 0}, {u"known", 1, 0}, {u"fact", 0, 1}, {u"", 0, 0}}},
        {u"well-known fact", 8, {{u"well", 0, 0}, {u"known", 0, 0}, {u"fact", 0, 0}, {u"", 0, 0}}},
        {u"a__b c", 72, {{u"a", 0, 0}, {u"b", 2, 0}, {u"c", 0, 2}, {u"", 0, 0}}},
        {u"AT&T, 42.", 72, {{u"AT", 0, 0}, {u"T", 1, 0}, {u"", 4, 0}}},
        {u"don't 'quote' Größe", 72, {{u"don't", 0, 0}, {u"quote", 1, 0}, {u"Größe", 1, 0}, {u"", 0, 0}}},
        {u"x -\ty", 72, {{u"x", 0, 0}, {u"y", 1, 0}, {u"", 0, 0}}},
        {u"", 72, {{u"", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text) + (c.startRequest == 8 ? " without counting" : ""));
        EXPECT_EQ(split(c.text, c.startRequest), c.expected);
    }
}

TEST_F(SpellServices, SplittingSkipsWhatTheIgnoreRulesName)
{
    // The checker's default options bring in the ignore rules; they drop "abc123" and "7th" whole
    // instead of splitting off their letters.
    registerChecker();
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> words;
    };
    const Case cases[] = {
        {u"<p class=\"intro\">Fish &amp; chips&#x21;</p>", {u"Fish", u"chips"}},
        {u"see http://example.com/page or www.example.org and mail@example.com now", {u"see", u"or", u"and", u"now"}},
        {u"abc123 7th test", {u"test"}},
        {u"a < b and AT&T", {u"a", u"b", u"and", u"AT", u"T"}},
        // A tag runs to the first ">" behind its "<"; without one, no "<" starts a tag.
        {u"<a <b>c</b> d", {u"c", u"d"}},
        {u"x<y and <z words", {u"x", u"y", u"and", u"z", u"words"}},
        // A run of non-white characters is an address as a whole, or none of its words is.
        {u"one.two.three@example.com four five.six", {u"four", u"five", u"six"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(wordsOnly(split(c.text, 72)), c.words);
    }
    // With no options set, markup is plain text again and digits merely end a word, so "abc123"
    // yields "abc".
    checker.setOptions(0);
    EXPECT_EQ(wordsOnly(split(u"<b>abc123</b>", 8)), (std::vector<std::u16string>{u"b", u"abc", u"b"}));
}

TEST_F(SpellServices, IgnoreAfterCheck)
{
    registerChecker();
    struct Case {
        const char16_t* word;
        intptr_t ignored;
    };
    const Case defaults[] = {
        {u"abc1", 1}, {u"www.example.com", 1}, {u"mail@example.com", 1}, {u"<b>", 1},
        {u"&amp;", 1}, {u"NASA", 0},           {u"word", 0},             {u"", 0},
    };
    for (const Case& c : defaults) EXPECT_EQ(SpellCheckService(c.word, 4), c.ignored) << toUtf8(c.word);
    // Setting options replaces the whole set: "NASA" is now ignored, while "abc1", ignored by
    // default, no longer is.
    checker.setOptions(SpellChecker::IgnoreUpperCase);
    EXPECT_EQ(SpellCheckService(u"NASA", 4), 1);
    EXPECT_EQ(SpellCheckService(u"abc1", 4), 0);
}

TEST_F(SpellServices, EnglishAndGermanDictionaries)
{
    registerChecker();
    EXPECT_EQ(SpellCheckService(nullptr, 512), 0);
    EXPECT_EQ(SpellCheckService(u"house", 1), 0) << "no main dictionary accepts anything";
    EXPECT_EQ(SpellCheckService(u"en_US", 2048), 0);
    EXPECT_EQ(SpellCheckService(u"house", 1), 1);
    EXPECT_EQ(SpellCheckService(u"hosue", 1), 0);
    // Adding a listed name answers its existing index, and the count below stays at 1.
    EXPECT_EQ(SpellCheckService(u"en_US", 2048), 0) << "already in the list";
    EXPECT_EQ(SpellCheckService(nullptr, 1024), 1);

    // Request 512 empties the list, so German is tested alone and "yesterday" must fail.
    EXPECT_EQ(SpellCheckService(nullptr, 512), 0);
    EXPECT_EQ(SpellCheckService(nullptr, 1024), 0);
    EXPECT_EQ(SpellCheckService(u"de_DE", 2048), 0);
    EXPECT_EQ(SpellCheckService(u"Größe", 1), 1);
    EXPECT_EQ(SpellCheckService(u"yesterday", 1), 0);

    // The answer is the index of the new entry, 1 behind de_DE at 0.
    EXPECT_EQ(SpellCheckService(u"en_US", 2048), 1);
    EXPECT_EQ(SpellCheckService(nullptr, 1024), 2);
    EXPECT_EQ(std::u16string(DictionaryNameService(1, 0)), u"de_DE");
    EXPECT_EQ(std::u16string(DictionaryNameService(1, 1)), u"en_US");
    EXPECT_EQ(std::u16string(DictionaryNameService(1, 2)), u"") << "past the end: empty";
    EXPECT_EQ(DictionaryNameService(2, 0), nullptr);
    EXPECT_EQ(SpellCheckService(u"en_US", 8192), 1);
    EXPECT_EQ(SpellCheckService(u"fr_FR", 8192), 0);

    EXPECT_EQ(SpellCheckService(u"fr_FR", 4096), -1);
    EXPECT_EQ(SpellCheckService(nullptr, 1024), 2) << "removing an absent name changes nothing";
    // Removal moves later entries up: en_US goes from index 1 to 0, so indexes taken earlier no
    // longer hold. The words of de_DE are refused at once.
    EXPECT_EQ(SpellCheckService(u"de_DE", 4096), 0);
    EXPECT_EQ(std::u16string(DictionaryNameService(1, 0)), u"en_US");
    EXPECT_EQ(SpellCheckService(u"Größe", 1), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SpellServices, AMissingDictionaryIsNotAddedAndNamed)
{
    const std::string folder = configHome.folder() + "/Dictionary";
    registerChecker().setDictionaryFolders({folder});
    // Names with path parts count as missing too; joined to /usr/share/hunspell, the second would
    // lead back into that same folder.
    for (const char16_t* name : {u"xx_YY", u"../hunspell/en_US", u".."}) {
        SCOPED_TRACE(toUtf8(name));
        boxes.shown.clear();
        EXPECT_EQ(SpellCheckService(name, 2048), -1);
        EXPECT_EQ(SpellCheckService(nullptr, 1024), 0);
        // Each failed load must show exactly one box, which is why the list is cleared for every
        // name. Stopping here also keeps last() from being called on an empty list.
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::u16string& content = boxes.last().content;
        EXPECT_NE(content.find(u'"' + std::u16string(name) + u'"'), std::u16string::npos) << toUtf8(content);
        EXPECT_NE(content.find(fromUtf8(folder)), std::u16string::npos);
        EXPECT_NE(content.find(u"/usr/share/hunspell"), std::u16string::npos);
    }
}

// A dictionary of the checker's own folder, in ISO-8859-1, comes before the
// system's; words reach it in its encoding.
TEST_F(SpellServices, OwnFoldersFirstAndTheDictionaryEncoding)
{
    const std::string folder = configHome.folder() + "/Dictionary";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/en_US.aff", std::ios::binary) << "SET ISO8859-1\nTRY esianrtolcdugmphbyfvk\n";
    // The literal is broken before the "e" because a hex escape takes every hex digit that follows
    // and would swallow it. The bytes f6 and df are "ö" and "ß" in ISO-8859-1.
    std::ofstream(folder + "/en_US.dic", std::ios::binary) << "2\nGr\xf6\xdf" "e\nzorp\n";
    registerChecker().setDictionaryFolders({folder});
    ASSERT_EQ(SpellCheckService(u"en_US", 2048), 0);
    EXPECT_EQ(SpellCheckService(u"Größe", 1), 1);
    EXPECT_EQ(SpellCheckService(u"zorp", 1), 1);
    EXPECT_EQ(SpellCheckService(u"house", 1), 0) << "the system's en_US is not the one loaded";
    EXPECT_EQ(SpellCheckService(u"Ωmega", 1), 0) << "a word the encoding cannot hold";
}

TEST_F(SpellServices, SetUpSavesTheConfigurationAndSignalsTheChange)
{
    makeProgram();
    registerChecker();
    int setUps = 0;
    int changes = 0;
    // Stands in for the user's choices during request 2. It makes three changes, but the change is
    // to be signalled once, after the set-up.
    checker.setupHook = [&] {
        ++setUps;
        checker.setOptions(SpellChecker::IgnoreUpperCase);
        checker.addMainDictionary(u"de_DE");
        checker.addMainDictionary(u"en_US");
    };
    checker.configurationChanged = [&] { ++changes; };
    EXPECT_EQ(SpellCheckService(nullptr, 2), 0);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(changes, 1);

    // A second checker shares no memory with the first, so what it loads must have been stored by
    // request 2, including the order of the dictionaries.
    SpellChecker fresh;
    std::vector<std::u16string> missing;
    ASSERT_TRUE(fresh.loadConfiguration(DictionaryRegistryKey, &missing));
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(fresh.options(), SpellChecker::IgnoreUpperCase);
    ASSERT_EQ(fresh.mainDictionaryCount(), 2);
    EXPECT_EQ(fresh.mainDictionaryName(0), u"de_DE");
    EXPECT_EQ(fresh.mainDictionaryName(1), u"en_US");

    // A stored dictionary that is not there any more is left out and named.
    storeValue(DictionaryRegistryKey, u"MainDictionaries", registry::makeString(u"xx_YY,en_US"));
    ASSERT_TRUE(fresh.loadConfiguration(DictionaryRegistryKey, &missing));
    EXPECT_EQ(missing, std::vector<std::u16string>{u"xx_YY"});
    // Loading replaces the earlier list of two instead of adding to it.
    ASSERT_EQ(fresh.mainDictionaryCount(), 1);
    EXPECT_EQ(fresh.mainDictionaryName(0), u"en_US");
}

TEST_F(SpellServices, TwoThreadsSplitTheirOwnTexts)
{
    registerChecker();
    ASSERT_EQ(SpellCheckService(u"en_US", 2048), 0);
    // Each thread counts into its own integer, which is read only after the join, so the counters
    // need no lock.
    auto run = [](const char16_t* text, std::vector<std::u16string> expected, int& failures) {
        for (int i = 0; i < 300; ++i) {
            // Starts anew without ending the previous split through request 16; the new text must
            // simply take its place.
            SpellCheckService(text, 72);
            std::vector<std::u16string> words;
            while (const char16_t* word = wordOf(SpellCheckService(nullptr, 32))) {
                if (!*word) break;
                // Checking a word between two fetches must not disturb the split, nor the word
                // that is copied next.
                if (SpellCheckService(word, 1) != 1) ++failures;
                words.emplace_back(word);
            }
            if (words != expected) ++failures;
        }
    };
    int failuresA = 0;
    int failuresB = 0;
    // std::thread copies its arguments, so the counter has to be passed through std::ref to reach
    // the caller's variable.
    std::thread a(run, u"the quick brown fox jumps over the lazy dog",
                  std::vector<std::u16string>{u"the", u"quick", u"brown", u"fox", u"jumps", u"over", u"the", u"lazy",
                                              u"dog"},
                  std::ref(failuresA));
    std::thread b(run, u"<p>every house has a green door</p>",
                  std::vector<std::u16string>{u"every", u"house", u"has", u"a", u"green", u"door"},
                  std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
}

// Binding the engine registers both services with it.
TEST_F(SpellServices, RegisteredWithTheEngine)
{
    makeProgram();
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
    // Static because the replacement must convert to a plain function pointer and so cannot
    // capture. It outlives the test, hence the clearing.
    static std::vector<std::pair<int32_t, void*>> registered;
    registered.clear();
    const auto engineSetPointer = zorpDll.ZorpSetPointer;
    zorpDll.ZorpSetPointer = [](int32_t id, void* function) -> int32_t {
        registered.emplace_back(id, function);
        return 0;
    };
    // The engine stays loaded from the first call, so binding again sends its registrations to the
    // recording function. An EXPECT rather than an ASSERT lets the pointer be restored even when
    // this fails.
    EXPECT_EQ(prg->runState->loadDLL(nullptr, volatileclass::KeepLoadedEngine), 0);
    zorpDll.ZorpSetPointer = engineSetPointer;
    // The comparison covers ids, functions and order, so adding, dropping or moving a registration
    // fails here.
    EXPECT_EQ(registered, (std::vector<std::pair<int32_t, void*>>{
                              {30002, reinterpret_cast<void*>(&SpellCheckService)},
                              {30003, reinterpret_cast<void*>(&DictionaryNameService)},
                              {30004, reinterpret_cast<void*>(&PostMessageWindowText)}}));
}

}  // namespace
