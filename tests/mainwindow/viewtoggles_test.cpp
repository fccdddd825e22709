// The View commands: each flips its option bit, the widget or edit-view
// setting it stands for follows, and the window refreshes as much as the
// command asks (the edit views only, the whole view state, or one part).
#include "mainwindowfixture.h"

#include "app/prgconfigclass.h"
#include "documents/documenttabbar.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <functional>

namespace {

// A table drives the tests here: a row names a menu item, the settings word and bit it flips, how
// much of the window it refreshes and, where there is one, a reader for the visible effect. The
// accessors return references through prg, so they work on the live settings and may be called
// only once prg and its settings exist. One test triggers every row twice, and another changes
// bits directly and compares the rows with the check marks. The remaining tests cover the commands
// for whole groups, the hide items and the commands that wait for start-up.
uint32_t& flags40() { return prg->interfaceSettings->flags40; }
uint32_t& flags2V45() { return prg->interfaceSettings->flags2V45; }
uint32_t& flags3() { return prg->interfaceSettings->flags3; }
uint32_t& flags4() { return prg->interfaceSettings->flags4; }
uint32_t& flags5() { return prg->interfaceSettings->flags5; }
uint32_t& editorOptions() { return prg->editorOptions->optionFlags; }

enum class Refresh { EditViews, View, Part };

// The word is kept as a function and not as a reference, because the table is built before any
// test runs and the settings are looked up only when a test calls it. The refresh value decides
// what the LinksPanel must show after the command.
struct ToggleCase {
    const char* item;
    uint32_t& (*word)();
    uint32_t bit;
    Refresh refresh;
    // What shows the option on the window; null: the bit alone is read where it is used.
    std::function<bool(TZorpQEForm&)> shown;
};

QToolBar* bar(TZorpQEForm& w, const char* name)
{
    return w.menuTree->toolBar(name);
}

// The readers return true when the option is on, so a reader for a panel negates isHidden and the
// one for locked toolbars negates isMovable. isHidden reports a widget's own state and so also
// works while the main window is not on the screen; isVisible would be false for its children
// then.
const ToggleCase toggleCases[] = {
    {"ViewLineNumbers", flags40, 0x80, Refresh::EditViews, [](TZorpQEForm& w) { return w.LMDEdit1->marginWidth(0) > 0; }},
    {"ViewRightMargin", flags40, 0x200, Refresh::EditViews,
     [](TZorpQEForm& w) { return w.LMDEdit2->edgeMode() == QsciScintilla::EdgeLine; }},
    {"ViewSpecialSymbols", flags2V45, 0x8, Refresh::EditViews,
     [](TZorpQEForm& w) { return w.LMDEdit1->whitespaceVisibility() == QsciScintilla::WsVisible; }},
    {"ViewWrapBookmark", flags3, 0x100, Refresh::EditViews,
     [](TZorpQEForm& w) { return w.LMDEdit1->SendScintilla(QsciScintillaBase::SCI_GETWRAPVISUALFLAGS) != 0; }},
    {"ViewFoldBar", flags4, 0x400, Refresh::EditViews,
     [](TZorpQEForm& w) { return w.LMDEdit2->folding() != QsciScintilla::NoFoldStyle; }},
    {"ViewBookmarkGutter", flags4, 0x800, Refresh::EditViews, [](TZorpQEForm& w) { return w.LMDEdit1->marginWidth(1) > 0; }},
    {"ViewWordWrap", flags40, 0x2, Refresh::View,
     [](TZorpQEForm& w) { return w.LMDEdit1->wrapMode() != QsciScintilla::WrapNone; }},
    {"ViewSplitView", flags40, 0x8000, Refresh::View, [](TZorpQEForm& w) { return !w.LMDTabControl2->isHidden(); }},
    {"ViewStatusBar", flags40, 0x8, Refresh::View, [](TZorpQEForm& w) { return !w.statusBar()->isHidden(); }},
    {"ViewToolbarsMain", flags40, 0x4, Refresh::View, [](TZorpQEForm& w) { return !bar(w, "MainToolbarSPX")->isHidden(); }},
    {"ViewToolbarsFile", flags3, 0x4000, Refresh::View, [](TZorpQEForm& w) { return !bar(w, "FileToolbarSPX")->isHidden(); }},
    {"ViewToolbarsEditor", flags2V45, 0x8000000, Refresh::View,
     [](TZorpQEForm& w) { return !bar(w, "EditorToolbarSPX")->isHidden(); }},
    {"ViewEditorMainTabs", flags4, 0x2000000, Refresh::View,
     [](TZorpQEForm& w) { return !w.MainPageControl->tabBar()->isHidden(); }},
    {"ViewResults", flags40, 0x400, Refresh::View, [](TZorpQEForm& w) { return !w.ResultsPanel->isHidden(); }},
    {"ViewShell1", flags4, 0x1000000, Refresh::View, [](TZorpQEForm& w) { return !w.Shell1DockablePanelSPX->isHidden(); }},
    {"ViewShell2", flags4, 0x10, Refresh::View, [](TZorpQEForm& w) { return !w.Shell2DockablePanelSPX->isHidden(); }},
    {"ViewOpenDocuments", flags3, 0x8000000, Refresh::Part,
     [](TZorpQEForm& w) { return !w.OpenDockablePanelSPX->isHidden(); }},
    {"ViewToolbarsLockToolbars", flags4, 0x4, Refresh::Part,
     [](TZorpQEForm& w) { return !bar(w, "MainToolbarSPX")->isMovable(); }},
    {"ViewMenusDragAndDrop", flags4, 0x1, Refresh::Part,
     [](TZorpQEForm& w) { return w.menuTree->action("DragAndDropMenu")->isVisible(); }},
    {"ViewMenusTag", flags4, 0x8000000, Refresh::Part,
     [](TZorpQEForm& w) { return w.menuTree->action("TagsMenu")->isVisible(); }},
    {"ViewLineHighlighting", editorOptions, 0x20000000, Refresh::Part,
     [](TZorpQEForm& w) { return w.lineHighlightingActive(); }},
    {"ViewMultiLineTabs", flags5, 0x4000, Refresh::Part,
     [](TZorpQEForm& w) { return w.LMDTabBar1->wrapping() && w.LMDTabBar2->wrapping(); }},
    {"ViewMenusDynamicHelp", flags5, 0x1000, Refresh::Part, nullptr},
};

class ViewToggles : public MainWindowFixture {
protected:
    ViewToggles()
    {
        makeWindow();
        idle(4);   // start-up finished
    }
    void trigger(const char* name)
    {
        QAction* item = window->menuTree->action(name);
        ASSERT_NE(item, nullptr) << name;
        // Qt ignores a trigger on a disabled action without a word. The check makes this show as a
        // failure of its own instead of a bit that did not flip.
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
};

TEST_F(ViewToggles, EachFlipsItsBitAndTheWindowFollows)
{
    for (const ToggleCase& toggle : toggleCases) {
        SCOPED_TRACE(toggle.item);
        // The two rounds see the option both on and off, and the second flips the bit back, so the
        // next row starts from the same settings.
        for (int round = 0; round < 2; ++round) {
            // A change behind the window's back shows whether the whole view state was applied.
            ViewOption::LinkInfoPanel.set(settings(), !ViewOption::LinkInfoPanel.isOn(settings()));
            // This is what the panel shows now, which may differ from its option, as the option
            // was just changed without a refresh.
            const bool linksPanelBefore = !window->LinksPanel->isHidden();
            // The word is read after the LinkInfoPanel change, so that change cannot appear in the
            // comparison below.
            const uint32_t before = toggle.word();
            trigger(toggle.item);
            // The XOR leaves exactly the bits that changed. For ViewLineNumbers, 0x408 becoming
            // 0x488 gives 0x80; a second changed bit in the same word would make the result
            // differ.
            EXPECT_EQ(toggle.word() ^ before, toggle.bit) << "round " << round;
            const bool on = toggle.word() & toggle.bit;
            if (toggle.shown) EXPECT_EQ(toggle.shown(*window), on) << "round " << round;
            const bool wholeView = toggle.refresh == Refresh::View;
            // After a full refresh the panel agrees with its changed option. After a smaller one
            // it must still look as before, which shows that the command did not apply the whole
            // view state.
            EXPECT_EQ(!window->LinksPanel->isHidden(),
                      wholeView ? ViewOption::LinkInfoPanel.isOn(settings()) : linksPanelBefore)
                << "round " << round;
        }
    }
}

TEST_F(ViewToggles, AllAndNoneSetAndClearTheirBits)
{
    // 0xC00 joins 0x400 and 0x800, the bits of the fold bar and the bookmark gutter in the table,
    // and 0x80 is the one for line numbers. They start cleared, so the command has to set all
    // three.
    flags4() &= ~0xC00u;
    flags40() &= ~0x80u;
    trigger("ViewAllGutterBars");
    EXPECT_EQ(flags4() & 0xC00u, 0xC00u);
    EXPECT_TRUE(flags40() & 0x80u);
    EXPECT_GT(window->LMDEdit1->marginWidth(0), 0);

    trigger("ViewToolbarsNone");
    for (const char* name : {"MainToolbarSPX", "FileToolbarSPX", "EditorToolbarSPX"})
        EXPECT_TRUE(bar(*window, name)->isHidden()) << name;
    // The second call shows that None clears the bits and does not flip them.
    trigger("ViewToolbarsNone");
    EXPECT_FALSE(ViewOption::MainToolbar.isOn(settings()));
    trigger("ViewToolbarsAll");
    for (const char* name : {"MainToolbarSPX", "FileToolbarSPX", "EditorToolbarSPX"})
        EXPECT_FALSE(bar(*window, name)->isHidden()) << name;

    // The popups' hide items only hide.
    for (int round = 0; round < 2; ++round) {
        trigger("HideStatusBar");
        EXPECT_TRUE(window->statusBar()->isHidden());
        EXPECT_FALSE(ViewOption::StatusBar.isOn(settings()));
    }
}

TEST_F(ViewToggles, CheckMarksFollowTheBitsWhenTheMenusOpen)
{
    // The bits change without a command, so the check marks are out of date until the menus are
    // about to open. Five rows are affected: line numbers and split view here, the Tags menu and
    // the second shell panel next, then dynamic help.
    flags40() ^= 0x80u | 0x8000u;
    flags4() ^= 0x8000000u | 0x10u;
    flags5() ^= 0x1000u;
    // Sending the signal by hand runs the menus' updating without putting them on the screen.
    for (const char* name :
         {"MainViewSubmenu", "ViewEditorSubmenu", "ViewGutterBars", "ViewToolbars", "ViewWindows", "ViewMenus"})
        emit window->menuTree->menu(name)->aboutToShow();
    for (const ToggleCase& toggle : toggleCases) {
        QAction* item = window->menuTree->action(toggle.item);
        // An item that is not checkable has no mark to compare and is passed over.
        if (item->isCheckable()) EXPECT_EQ(item->isChecked(), (toggle.word() & toggle.bit) != 0) << toggle.item;
    }
    // The horizontal split is offered with the split view only.
    EXPECT_EQ(window->menuTree->action("ViewHorzSplit")->isEnabled(), (flags40() & 0x8000u) != 0);
}

TEST_F(ViewToggles, SomeWaitForTheEndOfStartUp)
{
    // The old window has to go before the flag is cleared, so that the new one goes through its
    // start-up from the beginning. No idle pass follows makeWindow, which leaves the start-up
    // unfinished.
    window.reset();
    state().startupFinished = 0;
    makeWindow();
    // The word is read after the window is made, so only the commands can account for a
    // difference.
    const uint32_t before = flags40();
    for (const char* name : {"ViewWordWrap", "ViewFullScreen", "ViewResults"}) window->menuTree->action(name)->trigger();
    // Word wrap and the results window have their bits, 0x2 and 0x400, in this word. An unchanged
    // word means that neither command got through.
    EXPECT_EQ(flags40(), before);
    // The others do not wait.
    window->menuTree->action("ViewSplitView")->trigger();
    // Only the split view's bit differs from the value read at the start, so the earlier commands
    // were dropped and not merely put off until this one.
    EXPECT_EQ(flags40(), before ^ 0x8000u);
}

} // namespace
