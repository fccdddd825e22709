// The five-minute timer: what each tick writes, and the one automatic update
// check of a run, queued at the twelfth tick only when it is due, wanted,
// allowed and the start was not quiet.
#include "documentcommandsfixture.h"
#include "tests/app/recordingbatchwizard.h"

#include "app/prgconfigclass.h"
#include "documents/openfromwebform.h"
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"

#include <QTimer>

#include <algorithm>

namespace {

// The tests read these two keys directly, and delete the first, so both must match the places the
// tick writes to.
constexpr const char16_t* LastOpenFilesKey = u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles";
constexpr const char16_t* RecentFilesKey = u"Software\\Morvane\\Zorp v4\\Editor\\Reopen";

class FiveMinuteTick : public DocumentCommandsFixture {
protected:
    // A count instead of a yes or no, so that a check queued twice would be noticed.
    int queuedChecks() const { return program->runState->commandQueue.countNoCase(u"-CheckForUpdates"); }
    // The entries of the list the key holds.
    unsigned storedCount(const char16_t* key)
    {
        // A new list is loaded from the registry each time, so the count shows what was stored and
        // not what the window holds in memory. A missing key counts as 0.
        StringArrayStoreW list;
        list.maxCount = 50;
        list.loadFromRegistry(program->folders.registry.get(), registry::Root::CurrentUser, key, -1, 0);
        return list.getCount();
    }
};

TEST_F(FiveMinuteTick, TheTimerRunsEveryFiveMinutesOnceStartUpFinished)
{
    ASSERT_NE(window->FiveMinuteTimer, nullptr);
    EXPECT_TRUE(window->FiveMinuteTimer->isActive());
    // In milliseconds: 5 * 60 * 1000 = 300000.
    EXPECT_EQ(window->FiveMinuteTimer->interval(), 300000);
}

TEST_F(FiveMinuteTick, TheUpdateCheckIsQueuedOnlyAtTheTwelfthTickWhenDueAllowedAndNotQuiet)
{
    struct Case {
        const char* name;
        bool due, wanted, quiet, dialogShown;
        int queued;
    };
    // The first row meets all the conditions, and each further row breaks exactly one, so a
    // failure points to the condition that is not respected.
    const Case cases[] = {
        {"due and allowed", true, true, false, false, 1},
        {"not due", false, true, false, false, 0},
        {"not wanted", true, false, false, false, 0},
        {"quiet start", true, true, true, false, 0},
        {"open from the web showing", true, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().commandQueue.clearArray();
        // The window is shared by all the rows and ends each of them at tick 30, so without this
        // reset no later row would reach the twelfth tick again.
        window->fiveMinuteTickCount = 0;
        auto set = [](auto& word, auto bit, bool on) { word = on ? word | bit : word & ~bit; };
        set(state().stateFlags, volatileclass::UpdateCheckDue, c.due);
        set(state().stateFlags, volatileclass::QuietStart, c.quiet);
        set(options().optionFlags, 0x8000000u, c.wanted);
        // Destroyed at the end of its row, so the form cannot hold back the check in a row added
        // after it.
        std::unique_ptr<TOpenFromWebForm> form;
        if (c.dialogShown) {
            form = std::make_unique<TOpenFromWebForm>(window.get());
            form->show();
        }
        // The handler is called directly, so the hour of 12 * 5 minutes takes no real time.
        for (int tick = 1; tick <= 11; ++tick) window->FiveMinuteTimerTimer();
        EXPECT_EQ(queuedChecks(), 0) << "before the twelfth tick";
        window->FiveMinuteTimerTimer();
        EXPECT_EQ(queuedChecks(), c.queued);
        state().commandQueue.clearArray();
        // The range includes tick 24, so a check that came back every twelve ticks would be
        // caught.
        for (int tick = 13; tick <= 30; ++tick) window->FiveMinuteTimerTimer();
        EXPECT_EQ(queuedChecks(), 0) << "later ticks only save";
    }
}

TEST_F(FiveMinuteTick, EachTickWritesTheListsAndTheOpenFilesOnlyWhenChanged)
{
    window->AddToRecentFiles(u"/x/recent.html", 0, false);
    makeCurrent(openDocument("one.html", "1"));
    window->FiveMinuteTimerTimer();
    EXPECT_EQ(storedCount(RecentFilesKey), 1u);
    ASSERT_EQ(storedCount(LastOpenFilesKey), 1u);

    // The same documents: the key is not written again.
    JkRegistryExW& registry = *program->folders.registry;
    // The documents are unchanged, so a second write could not be seen in the content. With the
    // key deleted, a count of 0 proves that the tick left it alone.
    ASSERT_TRUE(registry.deleteKey(LastOpenFilesKey));
    window->FiveMinuteTimerTimer();
    EXPECT_EQ(storedCount(LastOpenFilesKey), 0u);

    // Another document: it is.
    openDocument("two.html", "2");
    window->FiveMinuteTimerTimer();
    // The whole list is written again, not just the new document, so the deleted entry for
    // one.html is back as well.
    EXPECT_EQ(storedCount(LastOpenFilesKey), 2u);

    // The batch wizard's recent lists, once its window exists.
    RecordingBatchWizard wizard;
    window->FiveMinuteTimerTimer();
    // The wizard was created after the earlier ticks, so this single call comes from the last one.
    EXPECT_EQ(std::count(wizard.calls.begin(), wizard.calls.end(), "saveRecentLists"), 1);
}

} // namespace
