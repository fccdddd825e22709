/*
 * Checks how the main window starts: what its constructor leaves behind, what the idle passes add,
 * and what happens when the engine cannot be loaded. Construction reads the stored settings and
 * loads the engine, so a test changes settings, program folder or command queue before it calls
 * makeWindow. Later stages run one at a time, one for each call of idle, and the tests step
 * through them by hand. Progress is read from the run state shared through the program object,
 * from the window's own tick counter and from global pointers to the forms.
 */
#include "mainwindowfixture.h"

#include "app/encodinglist.h"
#include "app/splashform.h"
#include "mainwindow/startupshutdown.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

namespace {

// Makes no window of its own, so that each test can prepare the settings first.
class MainWindowStartup : public MainWindowFixture {};

} // namespace

TEST_F(MainWindowStartup, BuiltShownAndBoundToTheEngine)
{
    TZorpQEForm& w = makeWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mainWindowServices, &w);
    EXPECT_EQ(ZorpQEForm, &w);
    // The building flag is already cleared when the constructor returns.
    EXPECT_FALSE(state().stateFlags & volatileclass::MainWindowBuilding);
    EXPECT_NE(state().engineModule, nullptr);
    // findChild searches the whole object tree by object name, so renaming one of these objects
    // fails here even when the member keeps its name.
    for (const char* name : {"EditorResultsSplitter", "MainPageControl", "LMDEditorsSheet", "LMDEditsSplitter",
                             "LMDTabControl1", "LMDTabControl2", "LMDEdit1", "LMDEdit2", "ResultsPageControl",
                             "MessagePanelSPX", "OpenDockablePanelSPX", "StructureDockablePanelSPX",
                             "LMDStructureEdit", "LMDStructureEdit2", "LMDScratchPad1Edit", "LMDScratchPad2Edit",
                             "StatusTextStatusBarLabel", "FileExit", "Timer1"})
        EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    QStringList pages;
    for (int i = 0; i < w.ResultsPageControl->count(); ++i) pages << w.ResultsPageControl->tabText(i);
    EXPECT_EQ(pages.join(','), QStringLiteral("Message,Line,Grouped,Accessibility,Styles,Links,Structure,Scratch"));
    EXPECT_TRUE(w.MessagesPanel->isVisible() && !w.ResultsListView->isVisible()) << "the placeholder shows until a validation";
    EXPECT_EQ(w.LMDStructureEdit->text(), QStringLiteral("Validate the document (F6) to see the structure."));
    EXPECT_EQ(w.MessagePanelSPX->windowTitle(), QStringLiteral("Message Window"));
    // The start-up tips wait in the queue for the first idle pass.
    ASSERT_EQ(state().commandQueue.getCount(), 1u);
    EXPECT_EQ(std::u16string(state().commandQueue.getPointer(0)->view()), u"-ShowStartupTips");
}

TEST_F(MainWindowStartup, SetUpAfterConstruction)
{
    TZorpQEForm& w = makeWindow();
    // Drops are switched off first, so the check below proves that PostCreateSetup itself switches
    // them on.
    w.setAcceptDrops(false);
    PostCreateSetup(w);
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_NE(FindEncoding(65001), nullptr);
    const int message = w.ResultsPageControl->indexOf(w.MessagesSheet);
    const int links = w.ResultsPageControl->indexOf(w.LinksSheet);
    const int line = w.ResultsPageControl->indexOf(w.LineSheet);
    EXPECT_FALSE(w.ResultsPageControl->tabIcon(message).isNull());
    EXPECT_FALSE(w.ResultsPageControl->tabIcon(links).isNull());
    EXPECT_TRUE(w.ResultsPageControl->tabIcon(line).isNull());
}

TEST_F(MainWindowStartup, SplitRatiosAndResultsHeight)
{
    struct Case {
        float stored, kept;
    };
    // Ratios outside 0.05 to 0.95 are replaced, not moved to the nearest limit: 0.04 becomes 0.1
    // and 0.96 becomes 0.9, while 0.05 and 0.95 themselves are kept.
    for (const Case& c : {Case{0.04f, 0.1f}, Case{0.96f, 0.9f}, Case{0.05f, 0.05f}, Case{0.95f, 0.95f},
                          Case{0.333f, 0.333f}}) {
        settings().structureSplitPosition = c.stored;
        settings().scratchPadSplitPosition = c.stored;
        // 90 is below the results panel's minimum height, so the checks at the end expect at least
        // 150 in spite of it.
        settings().horzSplit1Position = 90;
        makeWindow();
        EXPECT_FLOAT_EQ(settings().structureSplitPosition, c.kept) << c.stored;
        EXPECT_FLOAT_EQ(settings().scratchPadSplitPosition, c.kept) << c.stored;
        window->ResultsPageControl->setCurrentWidget(window->StructureSheet);
        window->StructureSplitter->show();   // as after a validation
        // The layout must run before the width is read, or the splitter would still have its size
        // from before it was shown.
        QCoreApplication::processEvents();
        const int pageWidth = window->StructureSplitter->width();
        // The share is cut to whole pixels and never falls below 50: at a width of 400, a ratio of
        // 0.1 gives 40 and so becomes 50; at 800 it gives 80.
        const int expected = std::max(50, static_cast<int>(pageWidth * c.kept));
        // A wide share is limited by the other view's own minimum.
        if (c.kept <= 0.5f) {
            EXPECT_EQ(window->StructureSplitter->sizes().value(0), expected) << c.stored << " of " << pageWidth;
        }
        EXPECT_GE(window->TagCountListView->minimumWidth(), 50);
        EXPECT_EQ(window->ResultsPanel->minimumHeight(), 150);
        EXPECT_GE(window->ResultsPanel->height(), 150);
        // The old window must go before the next round, because makeWindow builds the new one
        // before the assignment destroys the old, and two would exist at once.
        window.reset();
    }
}

TEST_F(MainWindowStartup, StagedTicksEndAtFifty)
{
    makeWindow();
    EXPECT_EQ(state().startupFinished, 0);
    // Pass 1 marks the start as finished, pass 2 opens the configuration and pass 3 makes the
    // image list; the checks between the passes pin that order.
    idle();
    EXPECT_EQ(state().startupFinished, 1);
    EXPECT_EQ(window->idleTickCount, 1);
    EXPECT_LT(state().configHandle, 0) << "the configuration waits for tick 2";
    EXPECT_EQ(window->SystemImageList, nullptr);
    idle();
    EXPECT_GE(state().configHandle, 0);
    EXPECT_EQ(window->SystemImageList, nullptr);
    idle();
    EXPECT_NE(window->SystemImageList, nullptr);
    const int32_t handle = state().configHandle;
    // With the three passes before, this makes 63, yet the counter stops at 50.
    idle(60);
    EXPECT_EQ(window->idleTickCount, 50);
    EXPECT_EQ(state().configHandle, handle) << "made once";
}

TEST_F(MainWindowStartup, FailingEngineNeverShowsTheWindow)
{
    const std::string folder = programFolderWith(configHome.folder(), ZORP_TEST_ENGINE_NOEXPORT, "libzorpvalidatorV140.so");
    setProgramFolder(folder);
    // A file waiting in the queue shows that a failed start discards its commands: the queue is
    // empty after the idle pass.
    state().commandQueue.addStringEx2(u"a.html", StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
    TZorpQEForm& w = makeWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(state().stateFlags & volatileclass::StartFailed);
    // The local count hides the fixture's member of the same name, hence this->boxes. It is taken
    // before the idle pass to show that the pass adds no box.
    const size_t boxes = this->boxes.shown.size();
    EXPECT_GE(boxes, 1u) << "the loader told why";
    idle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state().startupFinished, 0);
    EXPECT_EQ(state().commandQueue.getCount(), 0u);
    EXPECT_TRUE(state().stateFlags & volatileclass::QuitReceived);
    EXPECT_EQ(this->boxes.shown.size(), boxes) << "no further questions";
}

TEST_F(MainWindowStartup, SplashShowsWhileBuildingAndGoesAtTheFirstPass)
{
    // This bit asks for the splash form, and the constructor reads it, so it is set before the
    // window is made.
    settings().flags5 |= 0x100;
    makeWindow();
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_NE(SplashForm->StatusLabel->text(), QStringLiteral("Status")) << "it carried the start-up texts";
    idle();
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(MainWindowStartup, FixedNoticesOnePerFlag)
{
    TZorpQEForm& w = makeWindow();
    // Start-up may have shown boxes already, so the new ones are counted and indexed from here.
    const std::size_t before = boxes.shown.size();
    w.ShowNoMessagesNotice(0x1 | 0x2 | 0x10);
    ASSERT_EQ(boxes.shown.size(), before + 2);   // 0x2 names no notice
    // The notices come in the order of their bits: the one for 0x1 first, then the one for 0x10.
    EXPECT_EQ(boxes.shown[before].title, u"Zorp: No Messages");
    EXPECT_EQ(boxes.shown[before].content, u"There are no messages available.");
    EXPECT_EQ(boxes.shown[before + 1].instruction, u"HTML Tidy is not available in this DLL version.");
    EXPECT_EQ(boxes.shown[before + 1].icon, TaskIcon::Information);
}
