/*
 * Checks how posted command texts are queued and how ProcessCommandQueue works them off in passes.
 * The tests post texts, run one or more passes, then compare what is left in the queue with what
 * the recording main window and batch wizard noted. A pass can end early, so several tests run a
 * second one to see the rest handled. The last tests cover the splitting of file names, posts from
 * other threads, which arrive only when events are processed, and the lock that keeps a pass out.
 */
#include "programfixture.h"
#include "recordingbatchwizard.h"
#include "recordingmainwindow.h"

#include "app/commandqueue.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"

#include <QCoreApplication>
#include <QDir>

#include <thread>

namespace {

// Copies the texts, so the result stays valid when a later pass changes the list.
std::vector<std::u16string> queued(const StringArrayStoreW& list)
{
    std::vector<std::u16string> out;
    for (unsigned i = 0; i < list.getCount(); ++i) out.emplace_back(list.getPointer(i)->view());
    return out;
}

class CommandQueue : public ProgramFixture {
protected:
    // `main` is a member and so exists before makeProgram runs; state() may be used only after
    // makeProgram, as it reads through `program`.
    CommandQueue()
    {
        makeProgram();
        state().startupFinished = 1;
    }
    ~CommandQueue() override { delete tipForm; }
    volatileclass& state() { return *program->runState; }
    void post(const char16_t* text, int flags = 0) { state().postCommand(text, flags); }
    std::vector<std::u16string> queue() { return queued(state().commandQueue); }

    RecordingMainWindow main;
};

} // namespace

TEST_F(CommandQueue, FlagsPlaceTheText)
{
    struct Case {
        const char16_t* text;
        int flags;
        std::vector<std::u16string> expected;
    };
    // Each case starts from a, b, a. Without duplicates, "A" removes both "a" entries, since case
    // is ignored, and goes to the end; an empty text adds nothing.
    for (const Case& c : {Case{u"c", 0, {u"a", u"b", u"a", u"c"}},
                          Case{u"c", volatileclass::QueueAtFront, {u"c", u"a", u"b", u"a"}},
                          Case{u"A", volatileclass::QueueWithoutDuplicate, {u"b", u"A"}},
                          Case{u"", 0, {u"a", u"b", u"a"}}}) {
        state().commandQueue.clearArray();
        for (const char16_t* t : {u"a", u"b", u"a"}) post(t);
        post(c.text, c.flags);
        EXPECT_EQ(queue(), c.expected) << toUtf8(c.text) << c.flags;
    }
}

TEST_F(CommandQueue, TwoFileTimeChecksLeaveOneEntryAtTheEnd)
{
    // The second check removes this entry and is added behind x.html, so the check runs after the
    // file and not before it.
    post(u"-CheckForFileTimeChange", volatileclass::QueueWithoutDuplicate);
    post(u"x.html");
    post(u"-CheckForFileTimeChange", volatileclass::QueueWithoutDuplicate);
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"x.html", u"-CheckForFileTimeChange"}));
}

TEST_F(CommandQueue, WordsInOrderAndPassesEndingEarly)
{
    // "-BringToFront" is matched before the "-b" batch words; a word that
    // begins with "-Quit" ends the pass like "-Quit".
    post(u"-BringToFront");
    post(u"-PAUSE");
    post(u"-ShowStartupTips");
    post(u"-Quitxyz");
    post(u"-IFACETIPFLAGFULLSCREEN");
    // This pass takes "-BringToFront" and "-PAUSE" and ends there, which leaves three texts. The
    // next one shows the tips, ends at "-Quitxyz" and leaves the last text.
    ProcessCommandQueue();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-ShowStartupTips", u"-Quitxyz", u"-IFACETIPFLAGFULLSCREEN"}));
    EXPECT_TRUE(main.dialogs.empty()) << "-BringToFront is no batch word";
    ProcessCommandQueue();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-IFACETIPFLAGFULLSCREEN"}));
    EXPECT_TRUE(state().stateFlags & volatileclass::QuitReceived);
    EXPECT_TRUE(state().stateFlags & volatileclass::QuietStart);
    ASSERT_NE(tipForm, nullptr) << "the start-up tips ran before the quit";
}

TEST_F(CommandQueue, LaterWordsAreNeverFileNames)
{
    for (const char16_t* word : {u"-1", u"-2", u"-4", u"-6", u"-x", u"-CheckForUpdates2", u"-CheckForUpdates3",
                                 u"-CheckForFileTimeChange", u"-EditorOptionsOpenFileTypesPage"})
        post(word);
    // Set by hand, so that the pass can be seen to clear it.
    state().stateFlags |= volatileclass::UpdateCheckDue;
    post(u"-CheckForUpdates");
    ProcessCommandQueue();
    EXPECT_TRUE(queue().empty());
    EXPECT_FALSE(state().stateFlags & volatileclass::UpdateCheckDue);
    EXPECT_TRUE(main.dialogs.empty());
    EXPECT_EQ(main.fileTimeChecks, std::vector<int>{0x64});
    EXPECT_EQ(main.editorOptionsShown, (std::vector<int>{0, 1})) << "-4, then the File Types page";
}

TEST_F(CommandQueue, BatchWordsPickTheToolAndStart)
{
    struct Case {
        const char16_t* command;
        int tool;
        int started;
        std::vector<std::u16string> opened;
    };
    // The digit picks the tool and an X keeps the run from starting. "-b0" leaves the tool as it
    // is, while "-b" and "-bq" choose tool 1; "-b" without a list opens and starts nothing.
    for (const Case& c : {Case{u"-b5X \"/lists/my list.txt\"", 5, 0, {u"/lists/my list.txt"}},
                          Case{u"-b0 /lists/a.txt", 7, 1, {u"/lists/a.txt"}},
                          Case{u"-b", 1, 0, {}},
                          Case{u"-bq /lists/b.txt", 1, 1, {u"/lists/b.txt"}}}) {
        RecordingBatchWizard wizard;
        // A preset that differs from the tools the other cases choose, so "-b0" can be told from a
        // word that sets the tool.
        wizard.tool = 7;
        post(c.command);
        post(u"after");
        ProcessCommandQueue();
        EXPECT_EQ(wizard.tool, c.tool) << toUtf8(c.command);
        EXPECT_EQ(wizard.started, c.started) << toUtf8(c.command);
        EXPECT_EQ(wizard.opened, c.opened) << toUtf8(c.command);
        EXPECT_EQ(wizard.statusTexts.size(), 1u);
        // A started run ends the pass.
        EXPECT_EQ(queue().size(), c.started ? 1u : 0u) << toUtf8(c.command);
        // A started run has left "after" in the queue, which would otherwise run in the next case.
        state().commandQueue.clearArray();
    }
    EXPECT_TRUE(state().stateFlags & volatileclass::QuietStart);
}

TEST_F(CommandQueue, BatchRunsThatFailCountForTheExitStatus)
{
    struct Case {
        const char16_t* command;
        int openResult;
        bool startResult;
        int failures;
    };
    // A list that does not open counts as a failure even with X. A failing start counts only where
    // a start is tried: "-b7" gives 1, "-b5X" gives 0.
    for (const Case& c : {Case{u"-b /lists/a.lst", 0, true, 0}, Case{u"-b /lists/missing.lst", -1, true, 1},
                          Case{u"-b7 /lists/a.lst", 0, false, 1}, Case{u"-b5X /lists/missing.lst", -1, true, 1},
                          Case{u"-b5X /lists/a.lst", 0, false, 0}}) {
        RecordingBatchWizard wizard;
        wizard.openResult = c.openResult;
        wizard.startResult = c.startResult;
        state().batchCommandFailures = 0;
        post(c.command);
        ProcessCommandQueue();
        EXPECT_EQ(state().batchCommandFailures, c.failures) << toUtf8(c.command);
    }
}

TEST_F(CommandQueue, QuitGoesBehindQueuedRunsAndFiles)
{
    // The first instance's own "-Quit" waits ahead of a list handed over during its run.
    RecordingBatchWizard wizard;
    post(u"-Quit");
    // Inside the quoted name a doubled quote stands for one quote character. The "-Quit" behind
    // the name is no part of it and comes back as an entry of its own at the end of the queue.
    post(u"-b7 \"/lists/b \"\"q\"\".lst\" -Quit");
    post(u"-CheckForFileTimeChange");
    ProcessCommandQueue();
    EXPECT_EQ(wizard.opened, std::vector<std::u16string>{u"/lists/b \"q\".lst"});
    EXPECT_EQ(wizard.started, 1);
    EXPECT_FALSE(state().stateFlags & volatileclass::QuitReceived);
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-Quit", u"-CheckForFileTimeChange", u"-Quit"}));
    // The run is gone from the queue, so the leading "-Quit" now takes effect and ends the pass
    // before the file time check.
    ProcessCommandQueue();
    EXPECT_TRUE(state().stateFlags & volatileclass::QuitReceived);
    EXPECT_TRUE(main.fileTimeChecks.empty()) << "only runs and files go before the quit";

    // Files to open go first too.
    state().stateFlags &= ~volatileclass::QuitReceived;
    state().commandQueue.clearArray();
    post(u"-Quit");
    post(u"-o /docs/a.html");
    // Opening a file does not end the pass as a started run does, so one pass handles both texts.
    ProcessCommandQueue();
    EXPECT_TRUE(queue().empty());
    EXPECT_TRUE(state().stateFlags & volatileclass::QuitReceived);
}

TEST_F(CommandQueue, BatchMakesTheWizardWindowWithTheMaker)
{
    // Static, so the lambda below can set it without a capture.
    static RecordingBatchWizard* made = nullptr;
    post(u"-b1 /lists/a.txt");
    ProcessCommandQueue();   // no maker: nothing to show, nothing shown
    EXPECT_TRUE(main.noMessagesNotices.empty());
    batchWizardMaker = [](QWidget*) -> BatchWizardServices* { return made = new RecordingBatchWizard; };
    post(u"-b1 /lists/a.txt");
    ProcessCommandQueue();
    // Reset before the first assertion that can leave the test, so that no later test finds this
    // maker.
    batchWizardMaker = nullptr;
    ASSERT_NE(made, nullptr);
    // The maker handed out a bare pointer; from here the test owns the wizard and deletes it.
    std::unique_ptr<RecordingBatchWizard> window(made);
    // Made for a command: the given list, not the last one.
    EXPECT_EQ(window->opened, std::vector<std::u16string>{u"/lists/a.txt"});
    EXPECT_TRUE(window->asked);
    made = nullptr;
}

TEST_F(CommandQueue, BusyWizardHoldsCommands)
{
    RecordingBatchWizard wizard;
    post(u"a");
    wizard.held.addStringEx2(u"h", StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
    // While the wizard holds commands, a new post goes to its list and takes along what waits in
    // the queue: "a" moves behind "h", then "b" follows.
    post(u"b");
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(queued(wizard.held), (std::vector<std::u16string>{u"h", u"a", u"b"}));

    // While a job runs the queue waits untouched.
    wizard.held.clearArray();
    post(u"c");
    wizard.running = true;
    ProcessCommandQueue();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"c"}));
}

TEST_F(CommandQueue, LinkCheckProgressRefreshesAtQuarterSteps)
{
    std::vector<std::u16string> statuses;
    for (const char16_t* percent : {u"10", u"30", u"40", u"60", u"101"}) {
        std::u16string text = u"-LinkCheckMessage ";
        post((text + percent).c_str());
    }
    ProcessCommandQueue();
    ASSERT_EQ(main.statusTexts.size(), 5u);
    EXPECT_EQ(main.statusTexts[0].first, u"Checking links... 10%");
    EXPECT_EQ(main.statusTexts[4].first, u"Checking links... completed.");
    EXPECT_EQ(main.statusTexts[4].second, MainWindowServices::StatusGreen);

    std::vector<bool> refreshed;
    // A refresh is due when a new quarter is reached: 30 passes 25, 40 stays in the same quarter,
    // 60 passes 50, and 101 means completed. The lower 20 then starts a new count, in which 25 is
    // reached exactly.
    for (const char16_t* percent : {u"10", u"30", u"40", u"60", u"101", u"20", u"25"}) {
        StrStoreW status;
        refreshed.push_back(LinkCheckProgress(StrStoreW(percent), status));
    }
    EXPECT_EQ(refreshed, (std::vector<bool>{false, true, false, true, true, false, true}));
}

TEST_F(CommandQueue, FileNamesAreSplitAndMadeFull)
{
    const std::u16string cwd = fromUtf8(QDir::currentPath().toStdString());
    // Quotes keep blanks inside a name. Relative names get the current folder, web addresses stay
    // as written, and a file URL becomes a path with %20 decoded to a blank.
    std::vector<StrStoreW> names =
        CommandFileNames(u"\"a b.html\" sub/c.css HTTPS://example.org/x \"http://h/y z\" file:///tmp/q%20r.txt");
    std::vector<std::u16string> got;
    for (const StrStoreW& n : names) got.emplace_back(n.view());
    EXPECT_EQ(got, (std::vector<std::u16string>{cwd + u"/a b.html", cwd + u"/sub/c.css", u"HTTPS://example.org/x",
                                                 u"http://h/y z", u"/tmp/q r.txt"}));
}

TEST_F(CommandQueue, PostFromAnotherThreadIsHandedOver)
{
    std::thread worker([this] { post(u"-b /lists/from-thread.txt"); });
    worker.join();
    EXPECT_TRUE(queue().empty()) << "the worker never touches the list";
    // The text enters the list here, on the test's own thread, once its events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-b /lists/from-thread.txt"}));
}

TEST_F(CommandQueue, MessageWindowTextsAreDroppedWhileClosing)
{
    PostMessageWindowText(u"-LinkCheckMessage 50");
    QCoreApplication::processEvents();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-LinkCheckMessage 50"}));
    state().closing = 1;
    std::thread worker([] { PostMessageWindowText(u"-LinkCheckMessage 75"); });
    worker.join();
    QCoreApplication::processEvents();
    // The one entry is the text posted before closing; the later one was dropped.
    EXPECT_EQ(queue().size(), 1u);
}

TEST_F(CommandQueue, QueueLockHeldElsewhereWaits)
{
    post(u"-Quit");
    std::thread holder([this] {
        std::lock_guard lock(program->queueLock);
        // The pass runs on a third thread while the holder keeps the lock and waits in join. It
        // must therefore return without waiting for the lock, or neither thread would ever go on.
        std::thread([] { ProcessCommandQueue(); }).join();
    });
    holder.join();
    EXPECT_EQ(queue(), (std::vector<std::u16string>{u"-Quit"}));
    EXPECT_FALSE(state().stateFlags & volatileclass::QuitReceived);
    ProcessCommandQueue();
    EXPECT_TRUE(queue().empty());
    EXPECT_TRUE(state().stateFlags & volatileclass::QuitReceived);
}
