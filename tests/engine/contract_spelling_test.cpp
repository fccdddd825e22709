/*
 * Runs job kind 9, the spelling check, on small documents and compares its messages, places and
 * counts with expected ones, using a fake spell service with a known dictionary. The fixture fills
 * the fake's shared state and registers the service with the engine before each test, then
 * withdraws it afterwards and checks that word splitting was ended as often as it was started. The
 * tests read a run's outcome through its result handle and free that handle. One test takes away
 * the service or its dictionary, and another lets four threads use the same fake at once.
 */
#include "tests/engine/enginefixture.h"
#include "tests/engine/fakespellservice.h"

#include <thread>

namespace {

class SpellJob : public EngineContract {
protected:
    void SetUp() override
    {
        EngineContract::SetUp();
        auto& s = FakeSpelling::state();
        s.dictionary = {u"the", u"cat", u"sat", u"on", u"mat", u"a", u"is", u"next", u"first", u"line", u"end"};
        // The fake's state is shared by the tests, and the refusal test leaves this count at 0, so
        // it is set again for each test.
        s.dictionaries = 1;
        ASSERT_EQ(e.ZorpSetPointer(30002, reinterpret_cast<void*>(&FakeSpelling::service)), 0);
    }
    void TearDown() override
    {
        e.ZorpSetPointer(30002, nullptr);
        EXPECT_EQ(FakeSpelling::state().splitting.load(), 0) << "every start of word splitting was ended";
        EngineContract::TearDown();
    }
};

// The misspellings in the style, script, comment, class and title attribute must give no message;
// only the ones in text content may. "cat, cat" is no repeated word, because a comma stands
// between the two.
const std::vector<std::string> page = {
    "<!DOCTYPE html>",
    "<html lang=\"en\"><head><title>The cat</title>",
    "<style>p { colr: red; }</style><script>var wrongg = 1;</script></head>",
    "<body><p class=\"speling\">The cat sat on the the mat.</p>",
    "<!-- commnt --><p>A caf&eacute; is a plase.</p>",
    "<p title=\"tyop\">cat, cat Mispeled <a href=\"next.html\">next</a></p></body></html>",
};

struct Expected {
    int32_t line, character, length;
    std::string text;
};

// The size assertion keeps the indexing below in range, but it leaves only this helper: the
// calling test goes on. The result handle stays the caller's to free.
void expectMessages(int32_t result, const std::vector<Expected>& expected)
{
    auto messages = messagesOf(result);
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(messages[i].type, 2) << i;
        EXPECT_EQ(messages[i].category, "Spelling") << i;
        EXPECT_EQ(messages[i].line, expected[i].line) << expected[i].text;
        EXPECT_EQ(messages[i].character, expected[i].character) << expected[i].text;
        EXPECT_EQ(messages[i].length, expected[i].length) << expected[i].text;
        EXPECT_EQ(messages[i].text, expected[i].text);
    }
}

} // namespace

TEST_F(SpellJob, TextContentIsCheckedWithPlaces)
{
    int32_t result = runLines(cfg, 9, page);
    ASSERT_GE(result, 0);
    expectMessages(result, {
                               {4, 45, 3, "Repeated word: \"the\""},
                               {5, 21, 11, "Possible misspelling: \"caf\u00e9\""},   // "caf&eacute;"
                               {5, 38, 5, "Possible misspelling: \"plase\""},
                               {6, 26, 8, "Possible misspelling: \"Mispeled\""},
                           });
    // Three misspellings and one repeated word, all of type 2, make four warnings and four
    // messages in total.
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6009), 3);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6020), 1);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), 4);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6003), 4);
    EXPECT_EQ(e.ZorpGetInteger2EZ(result, 15008, e.ZorpGetInteger4EZW(result, 23000, u"links")), 1);
    EXPECT_EQ(e.ZorpGetFlag(result, 3001, 0x2), 0);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(SpellJob, PlainTextAndTheRepeatedWordSwitch)
{
    // A text document has no markup and no references.
    int32_t result = runLines(cfg, 9, {"first line", "teh &amp; end end"}, "notes.txt");
    expectMessages(result, {{2, 1, 3, "Possible misspelling: \"teh\""},
                            {2, 6, 3, "Possible misspelling: \"amp\""},
                            {2, 15, 3, "Repeated word: \"end\""}});
    e.ZorpFreeHandle(result, 0);

    // With this bit cleared the count of repeated words reads -1 rather than 0, and the page's
    // total falls from four messages to three.
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1035, 0x20, 0), 0);
    result = runLines(cfg, 9, page);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6020), -1);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6009), 3);
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6003), 3);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(SpellJob, RefusedWithoutASpellChecker)
{
    struct Case {
        const char* what;
        bool registered;
        int32_t dictionaries;
    } cases[] = {{"no service", false, 1}, {"no dictionary", true, 0}};
    for (const auto& c : cases) {
        FakeSpelling::state().dictionaries = c.dictionaries;
        e.ZorpSetPointer(30002, c.registered ? reinterpret_cast<void*>(&FakeSpelling::service) : nullptr);
        int32_t job = -1;
        // A refused run returns -10 in place of a result handle. The reason is read from the job
        // handle, which the caller then has to free.
        EXPECT_EQ(runLines(cfg, 9, page, "page.html", &job), -10) << c.what;
        EXPECT_NE(text(e.ZorpGetStringW(job, 8007)).find("spelling cannot be checked"), std::string::npos) << c.what;
        e.ZorpFreeHandle(job, 0);
    }
}

TEST_F(SpellJob, OneDocumentAtATimeReachesTheService)
{
    int32_t expected = -1;
    {
        int32_t result = runLines(cfg, 9, page);
        // A run on one thread gives the count that the 40 concurrent runs below must repeat.
        expected = e.ZorpGetIntegerEZ(result, 6009);
        e.ZorpFreeHandle(result, 0);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int r = 0; r < 10; ++r) {
                int32_t result = runLines(cfg, 9, page);
                if (e.ZorpGetIntegerEZ(result, 6009) != expected) ++wrong;
                e.ZorpFreeHandle(result, 0);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(FakeSpelling::state().overlapped.load());
}
