// The progress channel of a run: levels, replacement, the hand-over, the
// abort line and the important messages.
#include "batchjobfixture.h"

#include <atomic>
#include <thread>

namespace {

using namespace ProgressFlags;

class BatchProgress : public BatchJobFixture {
protected:
    // Runs the writer on a thread of its own, as a run's thread writes, while
    // the main thread answers the hand-overs.
    void onRunThread(const std::function<void()>& writer)
    {
        std::atomic<bool> done{false};
        std::thread thread([&] {
            writer();
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
        thread.join();
    }
};

// A level-2 line is shown only while Verbose is on, as the option stands at
// that line: switched on during the run, later level-2 lines appear.
TEST_F(BatchProgress, VerboseIsReadAtEachLine)
{
    functions("function onFunctionsLoad() { ProgressMessage('hidden', 0, 2);"
              "  for ($i = 0; $i < 30; $i++) { ProgressMessage('filler'); } }\n"
              "function onBeforeMainStart() { ProgressMessage('shown', 0, 2); ProgressMessage('never', 0, 4); }\n");
    window.onUpdate = [&](const BatchProgressUpdate&) { setVerbose(true); };
    // The deletion of old report files hands its line over at once.
    options().flags2 &= ~WizardFlags2::AutoDeleteReportFiles;
    run();
    EXPECT_FALSE(window.has(u"hidden"));
    EXPECT_TRUE(window.has(u"shown"));
    EXPECT_FALSE(window.has(u"never"));
    EXPECT_EQ(window.lines[static_cast<std::size_t>(window.find(u"shown"))].flags, User);
    // With Verbose on from then on, the level-3 lines of the end show too.
    EXPECT_TRUE(window.has(u"Deleting the temporary list of targets and cleaning up..."));
}

// Percentage lines (0x19) that wait together leave the last one; a
// replaceable line after another line is queued.
TEST_F(BatchProgress, ReplaceablePercentageLinesLeaveOne)
{
    BatchWizardJobClass job(&window);
    onRunThread([&] {
        job.addProgressMessage(1, u"Links: 10% complete", ReplaceablePercentage);
        job.addProgressMessage(1, u"Links: 20% Complete", ReplaceablePercentage);
        job.addProgressMessage(1, u"checked", Ordinary);
        job.addProgressMessage(1, u"Links: 30% complete", ReplaceablePercentage);
        job.addProgressMessage(1, u"ordinary 5% complete", Ordinary);
        job.addProgressMessage(1, u"Links: 40% complete", ReplaceablePercentage);
        job.flushProgressMessages(true);
    });
    EXPECT_EQ(window.texts(), (std::vector<std::u16string>{u"Links: 20% Complete", u"checked", u"Links: 30% complete",
                                                           u"ordinary 5% complete", u"Links: 40% complete"}));
    EXPECT_TRUE(window.offThread == false);
}

// Lines 1 to 29 wait for the window's timer; the 30th hands over at once,
// and so does a line with 0x80.
TEST_F(BatchProgress, ThirtiethWaitingLineHandsOver)
{
    BatchWizardJobClass job(&window);
    auto write = [&](int n) {
        onRunThread([&] {
            for (int i = 1; i <= n; ++i) job.addProgressMessage(1, formatInt(i).c_str(), Ordinary);
        });
    };
    write(29);
    EXPECT_EQ(window.updates, 0);
    EXPECT_TRUE(job.takeProgress());   // the timer's take-out
    EXPECT_EQ(window.updateSizes, (std::vector<int>{29}));
    EXPECT_TRUE(job.takeProgress());   // nothing waits: nothing handed over
    EXPECT_EQ(window.updates, 1);

    write(30);
    EXPECT_EQ(window.updateSizes, (std::vector<int>{29, 30}));
    EXPECT_EQ(window.lines.back().text, u"30");

    onRunThread([&] {
        job.addProgressMessage(1, u"a", Ordinary);
        job.addProgressMessage(1, u"now", OrdinaryNow);
    });
    EXPECT_EQ(window.updateSizes, (std::vector<int>{29, 30, 2}));

    // The timer never waits for the lock: busy, it lets the tick pass.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        std::lock_guard lock(job.progressLock);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    EXPECT_FALSE(job.takeProgress());
    release = true;
    holder.join();
}

// However often a run asks for it, the abort line is written once.
TEST_F(BatchProgress, AbortLineOnce)
{
    BatchWizardJobClass job(&window);
    onRunThread([&] {
        for (int i = 0; i < 3; ++i) job.addProgressMessage(1, nullptr, Abort);
        job.addProgressMessage(1, u"ignored text", Abort | Ordinary);
        job.addProgressMessage(1, nullptr, Ordinary);   // no text, no line
        job.flushProgressMessages(true);
    });
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0].text, BatchWizardJobClass::AbortLine);
    EXPECT_EQ(window.lines[0].flags, Error);

    // A stopped run asks for it in several places and shows it once.
    RunWindow& w = window;
    w.lines.clear();
    folderTarget("site", true);
    file("site/a.html");
    functions("function onFunctionsLoad() { for ($i = 0; $i < 30; $i++) { ProgressMessage('filler'); } }\n");
    window.onUpdate = [&](const BatchProgressUpdate&) { window.control.fetch_or(ControlBits::Stop); };
    run();
    EXPECT_EQ(window.count(BatchWizardJobClass::AbortLine), 1);
}

// A run without important lines ends with the "no important messages"
// block; with some, they are repeated in order with the count of errors.
TEST_F(BatchProgress, ImportantMessagesRepeated)
{
    run();
    const int block = window.find(u"No important messages or errors were generated for this job.");
    ASSERT_GT(block, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(block) - 1].text, u"-----------");
    EXPECT_EQ(window.lines[static_cast<std::size_t>(block) + 1].text, u"-----------");

    window.lines.clear();
    options().defaultCssFile.setString(path16("missing.css").c_str());
    functions("function onBeforeMainStart() { ProgressMessage('watch this', 1024); ProgressMessage('user error', 2);"
              " ProgressMessage('not again', 66); }\n");
    run();
    const std::u16string missing = u"External CSS file \"" + path16("missing.css") +
                                   u"\" cannot be accessed. Does it exist? Falling back to using the internal default "
                                   u"CSS instead.";
    const int repeat = window.find(u"Error messages: ");
    ASSERT_GT(repeat, 0);
    const std::vector<std::u16string> texts = window.texts();
    EXPECT_EQ(std::vector<std::u16string>(texts.begin() + repeat, texts.begin() + repeat + 7),
              (std::vector<std::u16string>{u"Error messages: 2 (out of 3 important messages)",
                                           u"The following is a repeat of the 3 important messages and errors that "
                                           u"were generated:",
                                           u"1: " + missing, u"2: User: watch this", u"3: User: user error",
                                           u"The above is a repeat of 3 important messages and errors that were "
                                           u"generated.",
                                           u"-----------"}));
    EXPECT_EQ(window.lines[static_cast<std::size_t>(repeat)].flags, Error | NotImportant);
}

// Without a window the lines still leave the cache and the important ones
// are recorded: errors and 0x400 lines, not those with 0x40.
TEST_F(BatchProgress, ImportantLinesRecordedWithoutWindow)
{
    BatchWizardJobClass job(nullptr);
    std::thread writer([&] {
        job.addProgressMessage(1, u"plain", Ordinary);
        job.addProgressMessage(1, u"an error", ErrorLine);
        job.addProgressMessage(1, u"important", ImportantLine);
        job.addProgressMessage(1, u"kept out", Error | NotImportant);
        job.addProgressMessage(1, u"from a function", Error | User);
        for (int i = 0; i < 40; ++i) job.addProgressMessage(1, u"filler", Ordinary);
        job.flushProgressMessages(true);
    });
    writer.join();
    int errors = 0;
    const std::vector<StrStoreW> texts = job.importantMessages.copy(errors);
    std::vector<std::u16string> recorded;
    for (const StrStoreW& text : texts) recorded.emplace_back(text.view());
    EXPECT_EQ(recorded, (std::vector<std::u16string>{u"an error", u"important", u"User: from a function"}));
    EXPECT_EQ(errors, 2);
    // Its own control word: nothing of a window is touched.
    job.controlBits().fetch_or(ControlBits::Stop);
    EXPECT_TRUE(job.stopped());
}

} // namespace
