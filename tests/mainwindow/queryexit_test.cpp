// The exit sequence of the main window's close.
#include "mainwindowfixture.h"
#include "tests/support/filebytes.h"
#include "tests/support/registryvalues.h"

#include "app/enginebinding.h"
#include "app/enginefolders.h"
#include "app/quitsignals.h"
#include "app/recordingbatchwizard.h"
#include "app/registrykeys.h"
#include "foundation/stringarraystorew.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/startupshutdown.h"
#include "platform/editdoc/editdocument.h"
#include "platform/registry/registryvalue.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QLabel>
#include <QMenuBar>

namespace {

class ExitSequence : public MainWindowFixture {
protected:
    ~ExitSequence() override { linkCheckerExitWait() = LinkCheckerExitWait{}; }

    bool settingsSaved() { return registry::dwordOf(storedValue(InterfaceRegistryKey, u"MainFormLeft")).has_value(); }

    // The link checker keeps `threads` active until the force question is
    // answered Yes; the waits are counted, not timed.
    void linkCheckerStaysBusy()
    {
        linkCheckerExitWait().intervalMs = 0;
        linkCheckerExitWait().activeThreads = [this] {
            ++threadQueries;
            return forced || threadQueries > 5000 ? 0 : 1;   // a wait without end fails, not hangs
        };
    }
    // A document opened from the file `page` (written "old") whose text was then changed to "new".
    fileinfoclass* openChangedDocument(const std::string& page)
    {
        writeBytes(page, "old");
        fileinfoclass* document = openFromFile(page);
        if (document) document->editDocument->setText(u"new");
        return document;
    }
    int threadQueries = 0;
    bool forced = false;
};

bool isForceQuestion(const TaskDialogRequest& r)
{
    return r.instruction == u"Do you want to force a shutdown?";
}

}  // namespace

TEST_F(ExitSequence, WithoutAnEngineClosesAndSavesNothing)
{
    // No engine at all, and an engine refused for a missing export (loaded,
    // but never to be called).
    for (const char* engine : {"", ZORP_TEST_ENGINE_NOEXPORT}) {
        program.reset();
        makeProgram();
        setProgramFolder(programFolderWith(configHome.folder(), engine, "libzorpvalidatorV140.so"));
        makeWindow();
        ASSERT_TRUE(state().stateFlags & volatileclass::StartFailed) << engine;
        boxes.shown.clear();
        EXPECT_TRUE(QueryExit()) << engine;
        EXPECT_TRUE(boxes.shown.empty()) << engine;
        EXPECT_EQ(state().closing, 0) << engine;
        EXPECT_FALSE(settingsSaved()) << engine;
        window.reset();
    }
}

TEST_F(ExitSequence, WithAnEngineSavesAndReleases)
{
    makeWindow();
    idle(3);
    window->showMaximized();
    state().normalBounds[0] = 17;
    state().normalBounds[1] = 18;
    state().normalBounds[2] = 600;
    state().normalBounds[3] = 500;
    state().normalBoundsValid = 1;
    ASSERT_FALSE(settingsSaved());
    // An open document with a file is reopened at the next start.
    const std::string page = configHome.folder() + "/open.html";
    writeBytes(page, "<p>open</p>\n");
    const std::u16string pageName = fromUtf8(page);
    AddNewFileTabParmClass parm;
    parm.name = pageName.c_str();
    parm.flags = AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::NotRecent;
    ASSERT_EQ(window->AddNewFileTab(&parm), 0);

    EXPECT_TRUE(window->close());
    EXPECT_EQ(state().closing, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorp - Exiting..."));
    EXPECT_FALSE(window->menuBar()->isEnabled());
    // Maximised: the normal bounds are stored.
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"MainFormLeft")), 17u);
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"MainFormWidth")), 600u);
    EXPECT_TRUE(settings().flags40 & 0x4000);
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"HorzSplit1Position")),
              static_cast<uint32_t>(window->ResultsPanel->height()));
    StringArrayStoreW reopened;
    ASSERT_TRUE(reopened.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser,
                                          u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles", -2, 0));
    ASSERT_EQ(reopened.getCount(), 1u);
    EXPECT_EQ(reopened.getPointer(0)->view(), pageName);
}

TEST_F(ExitSequence, ForceQuestionAfter25AndEvery300Waits)
{
    makeWindow();
    linkCheckerStaysBusy();
    std::vector<int> askedAfter;
    // No, No, then Yes: the sequence stops waiting though the threads go on.
    boxes.answers = {{TaskButton::No, false, {}}, {TaskButton::No, false, {}}, {TaskButton::Yes, false, {}}};
    boxes.onShow = [&](const TaskDialogRequest& r) {
        if (isForceQuestion(r)) askedAfter.push_back(threadQueries - 1);   // the first query comes before any wait
        if (askedAfter.size() > 3) forced = true;                          // a fault: end the test
    };
    EXPECT_TRUE(QueryExit());
    EXPECT_EQ(askedAfter, (std::vector<int>{25, 300, 600}));
    EXPECT_TRUE(settingsSaved());
}

TEST_F(ExitSequence, CloseWhileTheSequenceAsksIsRefused)
{
    makeWindow();
    linkCheckerStaysBusy();
    bool nestedResult = true, nestedClose = true;
    int closingDuringQuestion = 0;
    boxes.onShow = [&](const TaskDialogRequest& r) {
        if (!isForceQuestion(r)) return;
        // A queued "-Quit" or Timer1 asks for a close meanwhile.
        state().stateFlags |= volatileclass::QuitReceived;
        nestedResult = QueryExit();
        nestedClose = window->close();
        closingDuringQuestion = state().closing;
        forced = true;
    };
    boxes.answers = {{TaskButton::Yes, false, {}}};
    EXPECT_TRUE(QueryExit());
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(nestedClose);
    EXPECT_EQ(closingDuringQuestion, 1) << "the outer sequence was at its wait, past the closing flag";
    EXPECT_TRUE(settingsSaved()) << "the outer sequence ran to its end";
}

TEST_F(ExitSequence, BusyBatchWizardRefusesTheClose)
{
    makeWindow();
    RecordingBatchWizard wizard;
    wizard.running = true;
    // A quit request waits for the run (the deferred close tries again).
    state().stateFlags |= volatileclass::QuitReceived;
    boxes.shown.clear();
    EXPECT_FALSE(QueryExit());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(),
              QStringLiteral("Quit signal received--waiting for Batch Wizard to finish before exiting..."));
    // A close by the user is refused with a box.
    state().stateFlags &= ~volatileclass::QuitReceived;
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Zorp: The Batch Wizard is still processing.");
    EXPECT_EQ(state().closing, 0);
    EXPECT_FALSE(settingsSaved());
    wizard.running = false;
    EXPECT_TRUE(QueryExit());
}

TEST_F(ExitSequence, TheBatchWizardListIsAskedAboutThenTheWindowGoes)
{
    makeWindow();
    idle(3);
    RecordingBatchWizard wizard;
    wizard.querySaveResult = 1;   // cancelled
    EXPECT_FALSE(QueryExit());
    EXPECT_EQ(wizard.calls, std::vector<std::string>{"querySaveTargetList"});
    EXPECT_EQ(state().closing, 0);
    wizard.querySaveResult = 0;
    wizard.calls.clear();
    EXPECT_TRUE(QueryExit());
    EXPECT_EQ(wizard.calls, (std::vector<std::string>{"querySaveTargetList", "hideWizard", "saveRecentLists",
                                                      "storePlacements", "deleteWizard"}));
}

TEST_F(ExitSequence, AModifiedDocumentIsAskedAboutAndCancelRefuses)
{
    makeWindow();
    idle(3);
    const std::string page = configHome.folder() + "/changed.html";
    const std::u16string pageName = fromUtf8(page);
    fileinfoclass* document = openChangedDocument(page);
    ASSERT_NE(document, nullptr);

    boxes.answers.push_back({TaskButton::Cancel, false, {}});
    EXPECT_FALSE(window->close());
    EXPECT_EQ(state().closing, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Save Changes?");
    EXPECT_EQ(window->FindOpenDocument(pageName.c_str()), document);

    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readBytes(page), "new");
    EXPECT_EQ(state().closing, 1);
}

// A quit signal: a batch run is stopped and waited for, and then the program
// closes without a question; a modified document's changes are lost.
TEST_F(ExitSequence, AQuitSignalStopsTheRunAndAsksNothing)
{
    makeWindow();
    idle(3);
    const std::string page = configHome.folder() + "/changed.html";
    ASSERT_NE(openChangedDocument(page), nullptr);
    RecordingBatchWizard wizard;
    wizard.running = true;
    boxes.shown.clear();

    QuitOnSignal();
    EXPECT_EQ(wizard.stops, 1);
    EXPECT_FALSE(window->close()) << "the stopped run is waited for";
    wizard.running = false;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(readBytes(page), "old");
    EXPECT_TRUE(settingsSaved());
}
