// The main phase of a run: the passes over the temporary list, the work queue
// with its throttles, pause and stop of both threads, followed targets and
// the target limit.
#include "batchjobfixture.h"

#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"

#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

class BatchMainPhase : public BatchJobFixture {
protected:
    BatchMainPhase() { setVerbose(true); }

    // A page linking to the pages named (relative addresses).
    std::u16string page(const std::string& name, const std::vector<std::string>& links)
    {
        std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>" + name + "</title></head><body>\n";
        for (const std::string& link : links) html += "<p><a href=\"" + link + "\">" + link + "</a></p>\n";
        html += "</body></html>\n";
        return file("site/" + name, html.c_str());
    }
    BatchWizTargetClass* followingTarget(const std::u16string& text, int32_t depth)
    {
        BatchWizTargetClass* added = target(text, BatchWizTargetClass::File);
        added->flags |= BatchWizTargetClass::FollowLinks;
        added->depthLimit = depth;
        return added;
    }
    // The texts of the targets the work thread took, in the order taken.
    std::vector<std::u16string> recordWork()
    {
        std::lock_guard lock(workLock);
        return worked;
    }
    void recordTargets(std::function<void(BatchWizTargetClass&)> also = {})
    {
        runTestHook = [this, also](RunHookPoint point, BatchWizTargetClass& target) {
            if (point != RunHookPoint::TargetWork) return;
            {
                std::lock_guard lock(workLock);
                worked.emplace_back(target.text.view());
            }
            if (also) also(target);
        };
    }

    std::mutex workLock;
    std::vector<std::u16string> worked;
};

// Folders without files to validate are set aside as done, and the phase
// ends as soon as the work thread finds the queue empty.
TEST_F(BatchMainPhase, FoldersSetAsideEndThePhase)
{
    file("one/readme.txt", "x");
    file("two/notes.txt", "y");
    folderTarget("one", false);
    folderTarget("two", true);
    run();
    EXPECT_TRUE(window.has(u"Processing targets..."));
    EXPECT_TRUE(window.has(u"0 targets validated, 0 target reports generated."));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// A pause while the work thread is busy with a target: the work thread says
// so once that target is done, then the control thread; Resume continues both.
TEST_F(BatchMainPhase, PauseDuringALongTarget)
{
    file("a.html");
    file("b.html");
    target(path16("a.html"), BatchWizTargetClass::File);
    target(path16("b.html"), BatchWizTargetClass::File);
    recordTargets([this](BatchWizTargetClass&) {
        // The window's Pause arrives while the first target is worked on.
        if (recordWork().size() == 1) window.control.fetch_or(ControlBits::Pause);
    });
    run(0, {}, [this] {
        if (window.has(u"Control thread paused.")) window.control.fetch_and(~ControlBits::Pause);
    });
    const int work = window.find(u"DLL work thread paused with ");
    const int control = window.find(u"Control thread paused.");
    ASSERT_GE(work, 0);
    EXPECT_LT(work, control);
    EXPECT_EQ(recordWork().size(), 2u);
    EXPECT_TRUE(window.has(u"2 targets validated, 2 target reports generated."));
}

// Stop during a pass empties the queue: no further target is taken, and the
// run ends with the abort line; nothing is merged into the window's list.
TEST_F(BatchMainPhase, StopDuringAPass)
{
    std::vector<BatchWizTargetClass*> targets;
    for (int i = 0; i < 5; ++i) targets.push_back(target(file("p" + std::to_string(i) + ".html"), BatchWizTargetClass::File));
    recordTargets([this](BatchWizTargetClass& target) {
        window.control.fetch_or(ControlBits::Stop);
        TargetRun::runOf(&target)->stopProcessing();
    });
    run();
    EXPECT_EQ(recordWork().size(), 1u);
    EXPECT_TRUE(window.has(u"1 target validated, 1 target report generated."));
    EXPECT_TRUE(window.has(BatchWizardJobClass::AbortLine));
    for (BatchWizTargetClass* target : targets) EXPECT_EQ(target->errors, -1);
}

// Over 300 queued targets the feeder takes one break, until 275 remain.
TEST_F(BatchMainPhase, ThrottleAt300Targets)
{
    for (int i = 0; i < 305; ++i) target(file("many/p" + std::to_string(i) + ".html"), BatchWizTargetClass::File);
    std::atomic<int> lowest{1000};
    std::atomic<bool> broke{false};
    recordTargets([&](BatchWizTargetClass& target) {
        BatchWizardJobClass* job = TargetRun::runOf(&target);
        // The first target waits until the feeder has queued all it can.
        if (recordWork().size() == 1)
            while (job->queuedCount.load() <= 300 && !job->stopped()) std::this_thread::yield();
        if (broke.load()) lowest = std::min(lowest.load(), job->queuedCount.load());
    });
    std::vector<int> shown;
    std::vector<std::pair<int, int>> counts;
    window.onUpdate = [&](const BatchProgressUpdate&) {
        if (window.find(u"Taking a break because over 300 jobs") >= 0) broke = true;
        BatchRun::MainPhaseProgress main;
        if (window.job && window.job->mainPhaseProgress(main)) {
            shown.push_back(main.percent);
            counts.emplace_back(main.done, main.total);
        }
    };
    run();
    EXPECT_EQ(window.count(u"Taking a break because over 300 jobs (301) to work on in the job queue."), 1);
    EXPECT_EQ(recordWork().size(), 305u);
    EXPECT_LE(lowest.load(), 275);
    // The window's bar during the main phase: from 15 up to at most 95, with
    // the targets done of all 305.
    ASSERT_FALSE(shown.empty());
    for (const auto& [done, total] : counts) {
        EXPECT_EQ(total, 305);
        EXPECT_LE(done, total);
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.front(), 15);
    EXPECT_LE(shown.back(), 95);
}

// _JOB.linkcheck: forced to 0 for the document tools whatever a user
// function set; for the link-check tool 1.
TEST_F(BatchMainPhase, LinkCheckOnlyForTheValidatorTools)
{
    target(file("a.html"), BatchWizTargetClass::File);
    functions("function onBeforeMainStart() { $_JOB.linkcheck = 1; }\n"
              "function onFinishedMainProcessing() { ProgressMessage('linkcheck ' + $_JOB.linkcheck); }\n");
    options().tool = batchwizclass::ToolLowercase;
    run();
    EXPECT_TRUE(window.has(u"linkcheck 0"));

    window.lines.clear();
    functions("function onFinishedMainProcessing() { ProgressMessage('linkcheck ' + $_JOB.linkcheck); }\n");
    options().tool = batchwizclass::ToolLinkCheck;
    run();
    EXPECT_TRUE(window.has(u"linkcheck 1"));
}

// The target limit stops the move of followed targets after three of five.
TEST_F(BatchMainPhase, TargetLimitStopsFollowedTargets)
{
    options().targetLimit = 4;
    for (int i = 1; i <= 5; ++i) page("c" + std::to_string(i) + ".html", {});
    followingTarget(page("index.html", {"c1.html", "c2.html", "c3.html", "c4.html", "c5.html"}), -1);
    recordTargets();
    run();
    EXPECT_TRUE(window.has(u"Added 5 new link targets to follow."));
    EXPECT_TRUE(window.has(u"Following 3 of 5 new targets from last pass."));
    EXPECT_TRUE(window.has(u"No more new targets will be added for processing because maximum number of targets (4) "
                           u"has been reached."));
    EXPECT_EQ(recordWork().size(), 4u);
}

// An exception in a pass of the control thread: the work thread is stopped
// and waited for before the run goes, and the run still completes.
TEST_F(BatchMainPhase, ExceptionInAPassLeavesNoThread)
{
    for (int i = 0; i < 3; ++i) target(file("p" + std::to_string(i) + ".html"), BatchWizTargetClass::File);
    runTestHook = [](RunHookPoint point, BatchWizTargetClass&) {
        if (point == RunHookPoint::PassTarget) throw Exception(u"injected");
    };
    run();
    EXPECT_GE(window.find(u"*** An exception occurred (2011061703): Exception: injected"), 0);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// A crawl of a generated site to depth 3 takes the same targets however the
// work on each target is delayed: no followed target is lost at the end of
// a pass.
TEST_F(BatchMainPhase, CrawlGivesTheSameTargetsEveryRun)
{
    constexpr int Pages = 50;
    auto name = [](int i) { return "p" + std::to_string(i) + ".html"; };
    for (int i = 1; i < Pages; ++i) {
        std::vector<std::string> links{"p0.html", name((i - 1) / 3)};
        for (int child = 3 * i + 1; child <= 3 * i + 3 && child < Pages; ++child) links.push_back(name(child));
        page(name(i), links);
    }
    BatchWizTargetClass* start = followingTarget(page(name(0), {name(1), name(2), name(3)}), 3);
    std::mt19937 random(47);
    std::set<std::u16string> expected;
    for (int i = 0; i <= 39; ++i) expected.insert(path16("site/" + name(i)));
    for (int round = 0; round < 8; ++round) {
        {
            std::lock_guard lock(workLock);
            worked.clear();
        }
        std::uniform_int_distribution<int> delay(0, 3);
        const int seed = static_cast<int>(random());
        std::mt19937 workRandom(seed);
        std::mutex randomLock;
        recordTargets([&](BatchWizTargetClass&) {
            int wait = 0;
            {
                std::lock_guard lock(randomLock);
                wait = delay(workRandom);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        });
        start->flags |= BatchWizTargetClass::Process;
        run();
        const std::vector<std::u16string> taken = recordWork();
        EXPECT_EQ(std::set<std::u16string>(taken.begin(), taken.end()), expected) << "round " << round;
        EXPECT_EQ(taken.size(), expected.size()) << "round " << round;
    }
}

// The run's waits for another thread (a queued target, a thread's end, the
// link checker going idle) end when that happens, not after their whole
// step; the step is still what the observer sees.
TEST(BatchRunWaits, AWaitEndsWhenWhatItWaitsForHappens)
{
    std::vector<int> seen;
    runWaitObserver = [&seen](int milliseconds) { seen.push_back(milliseconds); };
    std::atomic<bool> happened{false};
    std::thread other([&happened] { happened = true; });
    runWaitUntil(600000, [&happened] { return happened.load(); });
    other.join();
    runWaitObserver = nullptr;
    EXPECT_EQ(seen, std::vector<int>{600000});
}

} // namespace
