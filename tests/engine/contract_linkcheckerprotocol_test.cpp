#include "tests/engine/linkcheckfixture.h"

#include <atomic>

namespace {

class LinkCheckerProtocol : public LinkCheckContract {
protected:
    // "/slow" waits at the gate; "/ok/..." answers at once.
    void startServer()
    {
        server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
            gate.wait();
            res.set_content("late", "text/plain");
        });
        server.server().Get(R"(/ok/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        server.start();
    }
};

} // namespace

TEST_F(LinkCheckerProtocol, EntriesOnePerUrlAndRefusals)
{
    int32_t first = registerLink("http://127.0.0.1:1/a", "A/1");
    ASSERT_GE(first, 0);
    EXPECT_EQ(registerLink("http://127.0.0.1:1/a", "A/2"), first) << "one entry per URL";
    EXPECT_NE(registerLink("HTTPS://127.0.0.1:1/b"), first);
    EXPECT_GE(registerLink("file:///tmp/x.html"), 0);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16001), 3);
    for (const char16_t* refused : {u"ftp://127.0.0.1/x", u"mailto:a@b.example", u"javascript:void(0)", u"",
                                    u"relative/page.html", u"http://", u"http://127.0.0.1/a\r\nX: y"})
        EXPECT_LT(e.ZorpSetString3W(17009, refused), 0) << text(refused);
    EXPECT_LT(e.ZorpSetString3W(17009, nullptr), 0);
    std::u16string longUrl = u"http://127.0.0.1/" + std::u16string(9000, u'a');
    EXPECT_LT(e.ZorpSetString3W(17009, longUrl.c_str()), 0);

    EXPECT_EQ(e.ZorpSetString7W(28002, first + 100, u"x"), -1) << "unknown entry";
    EXPECT_EQ(e.ZorpSetString7W(28005, first, u"x"), -1) << "unknown id";
    EXPECT_EQ(e.ZorpSetString7W(28002, first, u"Agent\r\nX-Injected: 1"), -1) << "a header line break";
    EXPECT_EQ(e.ZorpSetString7W(28001, first, nullptr), 0);
    EXPECT_EQ(e.ZorpSetString7W(28004, first, u"html manifest"), 0);
    EXPECT_EQ(e.ZorpSetFlag6(39001, first, 0x800, 0), -1);
    EXPECT_EQ(e.ZorpSetFlag6(39000, -1, 0x800, 0), -1);

    // Unknown URLs and entries not checked yet read as not checked.
    int32_t out = -5;
    EXPECT_EQ(e.ZorpGetInteger5W(25003, u"http://127.0.0.1:1/a", &out), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(e.ZorpGetInteger5W(25003, u"http://elsewhere.example/", &out), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(e.ZorpGetInteger5W(25007, u"http://elsewhere.example/", &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(e.ZorpGetString5W(24000, u"http://elsewhere.example/"), nullptr);
    EXPECT_EQ(e.ZorpGetInteger5W(25003, u"http://127.0.0.1:1/a", nullptr), -1);
}

TEST_F(LinkCheckerProtocol, ProgressReachesOneHundredAndOneAndCountsAgree)
{
    startServer();
    constexpr int links = 40;
    for (int i = 0; i < links; ++i) ASSERT_GE(registerLink(server.url("/ok/" + std::to_string(i))), 0);
    // An entry whose registration never completed is not checked.
    int32_t unfinished = e.ZorpSetString3W(17009, u16(server.url("/ok/unfinished")).c_str());
    ASSERT_GE(unfinished, 0);
    checkAll();
    std::vector<std::string> messages = ProgressRecorder::instance().messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "-LinkCheckMessage 101");
    EXPECT_LE(messages.size(), 102u) << "progress is posted when the percentage moves";
    int last = -1;
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        int percent = std::stoi(messages[i].substr(std::string("-LinkCheckMessage ").size()));
        EXPECT_GT(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0);
    int32_t listed = -1, checked = -1;
    EXPECT_EQ(e.ZorpGetInteger3(16001, &listed), 0);
    EXPECT_EQ(e.ZorpGetInteger3(16012, &checked), 0);
    EXPECT_EQ(listed, links + 1);
    EXPECT_EQ(checked, links);
    EXPECT_EQ(resultOf(server.url("/ok/unfinished")).status, 1);

    // A later run, started as the window starts it (its message window and
    // message number), checks only what is new: the cache keeps the rest.
    e.ZorpSetFlag6(39000, unfinished, 0x800, 0);
    ProgressRecorder::instance().clear();
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 7);
    e.ZorpSetStringW(job, 8002, u"4711");
    e.ZorpSetStringW(job, 8002, u"32769");
    EXPECT_GE(e.ZorpRunJob(0, cfg, job, 0), 0);
    e.ZorpFreeHandle(job, 0);
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), links + 1);
    EXPECT_EQ(resultOf(server.url("/ok/unfinished")).status, 2);
}

TEST_F(LinkCheckerProtocol, StopAndForceStopEndTheRunAndClearTheirBits)
{
    startServer();
    for (uint32_t bit : {0x1u, 0x40u}) {
        SCOPED_TRACE(bit);
        e.ZorpSetInteger3(16001, 0);
        e.ZorpSetInteger(cfg, 4022, 60000);   // only the stop ends the slow request
        ASSERT_GE(registerLink(server.url("/slow")), 0);
        for (int i = 0; i < 5; ++i) registerLink(server.url("/ok/" + std::to_string(i)));
        e.ZorpSetInteger(cfg, 4021, 1);
        e.ZorpSetInteger(cfg, 4020, 1);   // the slow link holds the only thread
        ProgressRecorder::instance().clear();
        ASSERT_GE(startRun(), 0);
        ASSERT_TRUE(gate.waitForArrivals(bit == 0x1 ? 1 : 2));
        EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 1);
        ASSERT_EQ(e.ZorpSetFlag2(26000, bit, 1), 0);
        EXPECT_TRUE(ProgressRecorder::instance().waitForEnd()) << "the request in flight was not cancelled";
        EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0);
        EXPECT_EQ(e.ZorpGetFlag2(26000, 0x41), 0) << "the stop bits stay set";
        EXPECT_EQ(resultOf(server.url("/slow")).status, 1) << "a cancelled check is no result";
        EXPECT_LT(e.ZorpGetInteger3EZ(16012), 6);
    }
    // Stop bits set while nothing runs do not stop the next run.
    e.ZorpSetFlag2(26000, 0x1, 1);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x1), 0);
}

TEST_F(LinkCheckerProtocol, NewEntriesDuringARunAreTakenAndNoSecondCheckerStarts)
{
    startServer();
    e.ZorpSetInteger(cfg, 4020, 2);
    e.ZorpSetInteger(cfg, 4022, 60000);
    registerLink(server.url("/slow"));
    ASSERT_GE(startRun(), 0);
    ASSERT_TRUE(gate.waitForArrivals(1));
    ASSERT_GT(e.ZorpGetInteger3EZ(16002), 0);
    // As the program does while threads run: register, and a second start.
    ASSERT_GE(registerLink(server.url("/ok/late")), 0);
    ASSERT_GE(startRun(), 0);
    EXPECT_LE(e.ZorpGetInteger3EZ(16002), 2);
    gate.open();
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
    EXPECT_EQ(ProgressRecorder::instance().messages().back(), "-LinkCheckMessage 101");
    EXPECT_EQ(resultOf(server.url("/slow")).status, 2);
    EXPECT_EQ(resultOf(server.url("/ok/late")).status, 2);
}

// When every link is answered the run's end is told and its threads, idle,
// wait a while for more: links handed over then are taken without a new
// start, and their answer tells the end again.
TEST_F(LinkCheckerProtocol, LinksHandedOverAfterTheEndAreTakenByTheWaitingThreads)
{
    startServer();
    e.ZorpSetInteger(cfg, 4020, 1);
    e.ZorpSetInteger(cfg, 4024, 600000);   // the thread waits longer than the test
    e.ZorpSetInteger(cfg, 4022, 60000);
    ASSERT_GE(registerLink(server.url("/ok/first")), 0);
    ASSERT_GE(startRun(), 0);
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0) << "a thread waiting for links is idle";
    EXPECT_EQ(resultOf(server.url("/ok/first")).status, 2);

    ASSERT_GE(registerLink(server.url("/slow")), 0);
    ASSERT_TRUE(gate.waitForArrivals(1)) << "the waiting thread took the link";
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 1);
    gate.open();
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd(2));
    EXPECT_EQ(ProgressRecorder::instance().messages().back(), "-LinkCheckMessage 101");
    EXPECT_EQ(resultOf(server.url("/slow")).status, 2);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0);
    EXPECT_EQ(e.ZorpSetFlag2(26000, 0x40, 1), 0) << "a stop sends the waiting thread away";
}

// The program frees neither a kind-7 job nor its result: the engine frees both
// when the run ends, also those of a start that joined a running run, and a
// refused start's job at once. A caller that frees the job itself loses
// nothing else. A long session of checks leaves the handle count as it was.
TEST_F(LinkCheckerProtocol, StartsLeaveNoHandlesBehind)
{
    startServer();
    auto startAsTheProgram = [&] {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, 7);
        e.ZorpSetStringW(job, 8002, u"4711");
        e.ZorpSetStringW(job, 8002, u"32769");
        return e.ZorpRunJob(0, cfg, job, 0);
    };
    const int32_t before = e.ZorpGetNumberOfHandles();
    // The run's end may already have been told for a link that the threads
    // waiting for links took before the start; the start's end follows.
    auto handlesBack = [&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (e.ZorpGetNumberOfHandles() != before && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        return e.ZorpGetNumberOfHandles() == before;
    };
    for (int i = 0; i < 20; ++i) {
        registerLink(server.url("/ok/" + std::to_string(i)));
        ProgressRecorder::instance().clear();
        ASSERT_GE(i % 2 ? startAsTheProgram() : startRun(), 0);
        ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
        ASSERT_TRUE(handlesBack()) << "start " << i;
    }

    e.ZorpSetInteger(cfg, 4022, 60000);
    registerLink(server.url("/slow"));
    ProgressRecorder::instance().clear();
    ASSERT_GE(startAsTheProgram(), 0);
    ASSERT_TRUE(gate.waitForArrivals(1));
    registerLink(server.url("/ok/late"));
    ASSERT_GE(startAsTheProgram(), 0);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), before + 4) << "two jobs and their results, kept while the run goes on";
    gate.open();
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
    EXPECT_TRUE(handlesBack());
    EXPECT_EQ(resultOf(server.url("/ok/late")).status, 2);

    e.ZorpSetFlag(cfg, 1004, 0x20000, 1);   // offline: refused
    EXPECT_EQ(startAsTheProgram(), -10);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), before);
}

TEST_F(LinkCheckerProtocol, ResetEmptiesTheListAndAsksForEveryLinkAgain)
{
    startServer();
    registerLink(server.url("/ok/1"));
    registerLink(server.url("/nothere"));
    checkAll();
    ASSERT_EQ(resultOf(server.url("/ok/1")).status, 2);
    ASSERT_EQ(resultOf(server.url("/nothere")).status, 3);
    EXPECT_EQ(e.ZorpSetInteger3(16001, 5), -1);
    ASSERT_EQ(e.ZorpSetInteger3(16001, 0), 0);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16001), 0);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), 0);
    EXPECT_EQ(resultOf(server.url("/ok/1")).status, 1);
    EXPECT_EQ(resultOf(server.url("/ok/1")).text, "<null>");
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x200), 1);
    e.ZorpSetFlag2(26000, 0x200, 0);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x200), 0);
    registerLink(server.url("/ok/1"));
    checkAll();
    EXPECT_EQ(resultOf(server.url("/ok/1")).status, 2);
}

TEST_F(LinkCheckerProtocol, ManyThreadsPollWhileTheCheckerRuns)
{
    startServer();
    for (int i = 0; i < 200; ++i) registerLink(server.url("/ok/" + std::to_string(i)));
    std::atomic<bool> done{false};
    std::atomic<int> badAnswers{0};
    std::atomic<long> polls{0};
    std::vector<std::thread> pollers;
    for (int t = 0; t < 6; ++t) {
        pollers.emplace_back([&, t] {
            std::u16string url = u16(server.url("/ok/" + std::to_string(t)));
            while (!done) {
                int32_t out = 0;
                if (e.ZorpGetInteger3EZ(16002) < 0 || e.ZorpGetInteger3EZ(16001) != 200) ++badAnswers;
                if (e.ZorpGetInteger3(16012, &out) != 0 || out < 0 || out > 200) ++badAnswers;
                if (e.ZorpGetInteger5W(25003, url.c_str(), &out) != 0 || out < 1 || out > 4) ++badAnswers;
                e.ZorpGetString5W(24000, url.c_str());
                e.ZorpGetFlag2(26000, 0);
                ++polls;
            }
        });
    }
    checkAll();
    done = true;
    for (auto& p : pollers) p.join();
    EXPECT_EQ(badAnswers.load(), 0);
    EXPECT_GT(polls.load(), 0);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), 200);
}
