/*
 * Checks that validation jobs run from four threads give the same outcome as when run one after
 * another, and leave no handles behind. Small pages with known faults are generated by number, and
 * each run is boiled down to a summary that can be compared as a whole. The summaries from a
 * single thread come first and serve as the expected values.
 */
#include "tests/engine/enginefixture.h"

#include <atomic>
#include <thread>

namespace {

struct Summary {
    int32_t errors, warnings, messages, links;
    std::string firstText, title;
    bool operator==(const Summary&) const = default;
};

std::vector<std::string> pageNumber(int n)
{
    std::string s = std::to_string(n);
    std::vector<std::string> lines = {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>Page " + s + "</title></head>",
                                      "<body>"};
    // Page n gets n % 4 + 1 of these lines, each with an unclosed b element and an image: page 6
    // gets three.
    for (int i = 0; i <= n % 4; ++i) lines.push_back("<p><b>open " + s + "</p><img src=\"i" + s + ".png\">");
    lines.push_back("<a href=\"p" + s + ".html\">next</a></body></html>");
    return lines;
}

Summary summarise(int32_t cfg, int n)
{
    const auto& e = engine();
    int32_t result = runLines(cfg, 6, pageNumber(n));
    int32_t links = e.ZorpGetInteger4EZW(result, 23000, u"links");
    Summary s{e.ZorpGetIntegerEZ(result, 6000), e.ZorpGetIntegerEZ(result, 6001), e.ZorpGetIntegerEZ(result, 6003),
              e.ZorpGetInteger2EZ(result, 15008, links), text(e.ZorpGetString2W(result, 12001, 1)),
              text(e.ZorpGetString4W(result, 20000, e.ZorpGetInteger4EZW(result, 23000, u"documenttitletext"), 0))};
    // The texts were copied into the summary's strings above, so the result can be freed before
    // returning.
    e.ZorpFreeHandle(result, 0);
    return s;
}

} // namespace

TEST_F(EngineContract, ConcurrentJobsFromFourThreads)
{
    constexpr int documents = 8;
    constexpr int rounds = 6;
    std::vector<Summary> expected;
    for (int n = 0; n < documents; ++n) expected.push_back(summarise(cfg, n));

    // Counted after the single-threaded runs have freed their results, so any rise seen after the
    // join comes from the threads.
    int32_t handlesBefore = e.ZorpGetNumberOfHandles();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                // In any one round the threads work on four different pages, yet over the rounds
                // several threads meet the same page: page 3 is thread 3's in round 0 and thread
                // 0's in round 3.
                int n = (t + r) % documents;
                if (!(summarise(cfg, n) == expected[n])) ++mismatches;
                // Global and configuration texts are read from every thread at once.
                if (text(e.ZorpGetString6W(27000, 1)) != "Error" || text(e.ZorpGetString3W(17000)) != "14.0500" ||
                    text(e.ZorpGetString2W(cfg, 11000, 0)) != "Full")
                    ++mismatches;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), handlesBefore);
    // Agreement alone would also hold for empty summaries, so the expected values are checked
    // themselves: page 6 has three images and one anchor, hence four links.
    for (int n = 0; n < documents; ++n) {
        EXPECT_GT(expected[n].errors, 0);
        EXPECT_EQ(expected[n].links, n % 4 + 2);   // one image per paragraph line, and the anchor
    }
}
