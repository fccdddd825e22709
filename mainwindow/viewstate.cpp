// UpdateViewState and the parts it applies: the bars and panels, full
// screen, the split view, the results window, the view buttons and the
// window's normal bounds.
#include "mainwindow/viewstate.h"

#include "app/commandqueue.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/dockbeside.h"
#include "mainwindow/docklayout.h"
#include "mainwindow/linecolours.h"
#include "mainwindow/menutree.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

namespace {

// Needs prg to be alive, so the handlers that may run during shutdown ask closing() first.
interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// The window states full screen remembers and gives back.
constexpr uint8_t StateNormal = 0;
constexpr uint8_t StateMinimized = 1;
constexpr uint8_t StateMaximized = 2;

// The results window's least height, and its greatest share of the editor-and-results area.
constexpr int LeastResultsHeight = 150;
constexpr double GreatestResultsShare = 0.85;

} // namespace

// Connects to the toolbars and panels at once, so the window must have made them before this
// object.
ViewState::ViewState(TZorpQEForm& window) : w(window), editViews(window.LMDEdit1, window.LMDEdit2)
{
    watchBars();
}

// True also when the program object or its run state is gone, so a caller that got false may use
// both.
bool ViewState::closing() const
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

// Returns 2 while closing, 1 for a minimised window, where the work stops after the edit views,
// and 0 otherwise, also when nothing was done because the view state was not ready.
int ViewState::update(int flags)
{
    // 1.
    if (closing()) return 2;
    volatileclass& state = *prg->runState;
    // Doubles as the guard against re-entry: an update() called from inside the later steps
    // returns here.
    if (!state.viewStateReady) return 0;
    // 2.
    if (w.shellPanels) w.shellPanels->applyRefreshOption();
    // 3.
    applyEditViews();
    // 4.
    if (flags & ViewUpdate::EditViewsOnly) {
        updateViewButtons();
        return 0;
    }
    // 5.
    if (w.isMinimized()) return 1;
    // 6-8. Drawing waits until the whole arrangement is made.
    w.setUpdatesEnabled(false);
    if (!(flags & ViewUpdate::KeepFileType))
        if (fileinfoclass* current = w.getCurrentFileInfo()) current->updateFileType();
    // From here until it is set again, barVisibilityChanged() and windowResized() ignore what the
    // update itself causes. No step may return early: the window would stay without drawing, and
    // later updates would be refused.
    state.viewStateReady = 0;
    // 9.
    if (!(flags & ViewUpdate::NoPlacement)) rebuildMenus(Rebuild::Placement);
    // 10-11.
    applyBars();
    updateStructurePanel();
    w.Shell1DockablePanelSPX->setVisible(ViewOption::Shell1Panel.isOn(settings()));
    w.Shell2DockablePanelSPX->setVisible(ViewOption::Shell2Panel.isOn(settings()));
    updateOpenDocumentsPanel();
    // 12-14.
    applyFullScreen();
    // Runs after the panels are set, because the ViewShell1 mark is read from the panel itself.
    updateViewButtons();
    applySplitView();
    // 15.
    updateBrowserPanel(flags);
    applyTopTabs();
    // 16.
    if (flags & ViewUpdate::RebuildAll) rebuildMenus(Rebuild::All);
    w.setUpdatesEnabled(true);
    state.viewStateReady = 1;
    return 0;
}

void ViewState::applyEditViews()
{
    editViews.apply();
}

void ViewState::applyBars()
{
    interfaceclass& s = settings();
    w.menuTree->toolBar("MainToolbarSPX")->setVisible(ViewOption::MainToolbar.isOn(s));
    w.menuTree->toolBar("FileToolbarSPX")->setVisible(ViewOption::FileToolbar.isOn(s));
    w.menuTree->toolBar("EditorToolbarSPX")->setVisible(ViewOption::EditorToolbar.isOn(s));
    // Beginner mode keeps the Message Window.
    const bool message = ViewOption::MessageWindow.isOn(s) || ViewOption::BeginnerMode.isOn(s);
    if (message) ViewOption::MessageWindow.set(s, true);
    w.MessagePanelSPX->setVisible(message);
}

void ViewState::applyFullScreen()
{
    interfaceclass& s = settings();
    volatileclass& state = *prg->runState;
    if (ViewOption::FullScreen.isOn(s)) {
        // Only on entry: in a later update the window is already full screen, and reading its
        // state again would overwrite the one to return to.
        if (state.fullScreenActive != 1)
            state.windowStateBeforeFullScreen =
                w.isMinimized() ? StateMinimized : w.isMaximized() ? StateMaximized : StateNormal;
        w.statusBar()->hide();
        SetActiveControlSafe(&w, w.currentEditView);
        if (state.fullScreenActive != 1) {
            state.fullScreenActive = 1;
            // showFullScreen() would also show a window that is still hidden; setting the state
            // alone makes its first show a full-screen one.
            if (w.isVisible()) w.showFullScreen();
            else w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
        }
        const bool results = ViewOption::KeepResultsInFullScreen.isOn(s) && ViewOption::ResultsWindow.isOn(s);
        showResultsPanel(results ? 1 : 0, 0);
        return;
    }
    // Only on leaving full screen, so that an ordinary update does not undo the user's maximising.
    // setWindowState() replaces the whole state, so the full-screen flag goes too.
    if (state.fullScreenActive == 1) {
        const Qt::WindowStates before = state.windowStateBeforeFullScreen == StateMaximized   ? Qt::WindowMaximized
                                        : state.windowStateBeforeFullScreen == StateMinimized ? Qt::WindowMinimized
                                                                                              : Qt::WindowNoState;
        w.setWindowState(before);
    }
    w.LinksPanel->setVisible(ViewOption::LinkInfoPanel.isOn(s));
    w.statusBar()->setVisible(ViewOption::StatusBar.isOn(s));
    showResultsPanel(ViewOption::ResultsWindow.isOn(s) ? 1 : 0, 0);
    state.fullScreenActive = 0;
}

void ViewState::applySplitView()
{
    interfaceclass& s = settings();
    QSplitter* splitter = w.LMDEditsSplitter;
    if (!ViewOption::SplitView.isOn(s)) {
        if (!w.LMDTabControl2->isHidden()) {
            w.LMDTabControl2->hide();
            SafeSetFocus(w.LMDEdit1);
            if (w.currentEditView == w.LMDEdit2) w.LMDEditEnter(w.LMDEdit1);
        }
        return;
    }
    // Qt names the direction in which the panes are lined up, so a horizontal dividing line needs
    // Qt::Vertical.
    const Qt::Orientation wanted = ViewOption::SplitHorizontally.isOn(s) ? Qt::Vertical : Qt::Horizontal;
    auto sizeFirstPane = [&] {
        const int whole = wanted == Qt::Vertical ? splitter->height() : splitter->width();
        // With 800 to share, a position of 0.5 and a handle of 5, the panes get 400 and 395.
        const int first = static_cast<int>(whole * s.editorSplitPosition);
        splitter->setSizes({first, std::max(0, whole - first - splitter->handleWidth())});
    };
    // The stored share is applied when the pane appears or the direction changes, not on each
    // update, so sizes the user dragged are kept.
    if (w.LMDTabControl2->isHidden()) {
        splitter->setOrientation(wanted);
        w.LMDTabControl2->show();
        sizeFirstPane();
    }
    if (splitter->orientation() != wanted) {
        splitter->setOrientation(wanted);
        sizeFirstPane();
    }
}

void ViewState::applyTopTabs()
{
    w.MainPageControl->tabBar()->setVisible(ViewOption::TopTabs.isOn(settings()));
}

// A negative `show` keeps the panel as it is. isHidden() tells the panel's own setting even before
// the window is on screen. A panel already shown is not resized unless ResultsAlways is given.
int ViewState::showResultsPanel(int show, int flags)
{
    QWidget* panel = w.ResultsPanel;
    const bool shown = !panel->isHidden();
    if (show < 0) show = shown ? 1 : 0;
    interfaceclass& s = settings();
    if (show == 0) {
        if (shown || (flags & ResultsAlways)) {
            // Taken before hiding, and only from a panel on screen, so the next show returns to
            // this height.
            if (panel->isVisible()) s.horzSplit1Position = panel->height();
            panel->hide();
        }
        return 0;
    }
    if (shown && !(flags & ResultsAlways)) return 0;
    panel->show();
    // Before the window is first shown its area has no height of its own yet:
    // the share is kept by the resize that comes with the first show.
    const bool laidOut = w.EditorAndResultsPanel->isVisible();
    int height = s.horzSplit1Position;
    const int greatest = static_cast<int>(GreatestResultsShare * w.EditorAndResultsPanel->height());
    // A stored 100 becomes 150; a stored 900 in an area 1000 high becomes 850. Without a layout
    // the upper limit is skipped, since the area's height means nothing yet.
    if (height < LeastResultsHeight) height = LeastResultsHeight;
    else if (laidOut && height > greatest) height = greatest;
    s.horzSplit1Position = height;
    QSplitter* splitter = w.EditorResultsSplitter;
    const int whole = laidOut ? splitter->height() - splitter->handleWidth() : w.height();
    // QSplitter scales the sizes to the space it has, so before the layout the window's height
    // serves as an estimate.
    splitter->setSizes({std::max(1, whole - height), height});
    volatileclass& state = *prg->runState;
    if (!shown && state.startupFinished)
        state.postCommand(u"-IFACETIPFLAGRESULTSMESSAGETAB", volatileclass::QueueWithoutDuplicate);
    return 0;
}

void ViewState::windowResized()
{
    if (closing() || !prg->runState->viewStateReady) return;
    // The height the user gave the results window, clamped again.
    if (w.ResultsPanel->isVisible()) settings().horzSplit1Position = w.ResultsPanel->height();
    // ResultsAlways is needed to get past the early return for a panel already shown. If the area
    // shrinks to 600, a height of 550 is cut to 510.
    showResultsPanel(-1, ResultsAlways);
}

// Returns true only when a hidden panel was shown, which the callers take as the cue for
// ShowDocumentResults(). Blocking the panel's signals keeps barVisibilityChanged() from running
// for a change the program made.
bool ViewState::showPanel(QDockWidget* panel, bool shown)
{
    const QSignalBlocker quiet(panel);
    if (!shown) {
        panel->hide();
        return false;
    }
    if (!panel->isHidden()) return false;
    panel->show();
    // The panel may stand in another host since the saved layout placed it.
    QMainWindow* host = w.dockLayout->hostOf(panel);
    if (!host || panel->isFloating()) return true;
    // resizeDocks() is for docked panels, hence the return above for floating ones. Each direction
    // is widened only if it falls short of LeastPanelSize.
    if (panel->width() < LeastPanelSize) host->resizeDocks({panel}, {LeastPanelSize}, Qt::Horizontal);
    if (panel->height() < LeastPanelSize) host->resizeDocks({panel}, {LeastPanelSize}, Qt::Vertical);
    return true;
}

void ViewState::updateStructurePanel()
{
    if (showPanel(w.StructureDockablePanelSPX, ViewOption::StructurePanel.isOn(settings())))
        w.ShowDocumentResults(nullptr, 0, 0);
}

void ViewState::updateOpenDocumentsPanel()
{
    if (showPanel(w.OpenDockablePanelSPX, ViewOption::OpenDocumentsPanel.isOn(settings())))
        w.ShowDocumentResults(nullptr, 0, 0);
}

void ViewState::updateBrowserPanel(int flags)
{
    w.browserPanel->updateBrowserPanel(flags);
}

// Goes on only when the result differs from the last one, since it then updates all documents. The
// highlighting needs the editor option and, with HighlightOnlyWithResults on, the results window
// too.
void ViewState::updateLineHighlighting()
{
    const bool active = (prg->editorOptions->optionFlags & MessageLineHighlightingOption) && !closing()
                        && !(ViewOption::HighlightOnlyWithResults.isOn(settings())
                             && !ViewOption::ResultsWindow.isOn(settings()));
    if (active == lineHighlighting) return;
    lineHighlighting = active;
    if (w.lineColours) w.lineColours->apply();
    updateAllDocuments(prg->runState->documents, 2);
    rebuildMenus(Rebuild::Repaint);
}

void ViewState::updateViewButtons()
{
    const interfaceclass& s = settings();
    MenuTree& tree = *w.menuTree;
    const bool split = ViewOption::SplitView.isOn(s);
    tree.action("ViewSplitView")->setChecked(split);
    QAction* horizontal = tree.action("ViewHorzSplit");
    tree.setEnabled(horizontal, split);
    horizontal->setChecked(ViewOption::SplitHorizontally.isOn(s));
    w.browserPlacement->UpdateBrowserButtons();
    tree.action("ViewGutter")->setChecked(ViewOption::Gutter.isOn(s));
    tree.action("ViewLineNumbers")->setChecked(ViewOption::LineNumbers.isOn(s));
    tree.action("ViewShell1")->setChecked(!w.Shell1DockablePanelSPX->isHidden());
    tree.action("ViewFullScreen")->setChecked(ViewOption::FullScreen.isOn(s));
    tree.action("ViewWordWrap")->setChecked(ViewOption::WordWrap.isOn(s));
    tree.action("ViewSpecialSymbols")->setChecked(ViewOption::SpecialSymbols.isOn(s));
    tree.action("ViewLineHighlighting")->setChecked(prg->editorOptions->optionFlags & MessageLineHighlightingOption);
}

// Keeps the bounds of the normal window, so a full-screen, maximised or minimised one is passed
// over and the earlier bounds stay. geometry() leaves out the window frame.
void ViewState::storeWindowPlacement()
{
    if (closing() || !prg->runState->startupFinished || !w.isVisible()) return;
    volatileclass& state = *prg->runState;
    if (state.fullScreenActive == 1 || w.isMinimized() || w.isMaximized() || w.isFullScreen()) return;
    const QRect bounds = w.geometry();
    state.normalBounds[0] = bounds.left();
    state.normalBounds[1] = bounds.top();
    state.normalBounds[2] = bounds.width();
    state.normalBounds[3] = bounds.height();
    state.normalBoundsValid = 1;
}

// Each bar listed here writes its closing back to its option. A bar left out would come back at
// the next update, since its option would still be on.
void ViewState::watchBars()
{
    // A bar counts as shown unless it was hidden itself: a panel hidden with
    // the window around it, or behind another panel's tab, keeps its option.
    auto watchBar = [this](QWidget* bar, uint32_t interfaceclass::*word, uint32_t bit) {
        // The signal's own argument is not used: a panel behind another tab reports false, yet it
        // is not hidden itself, so its option stays on.
        auto changed = [this, bar, word, bit] { barVisibilityChanged(word, bit, !bar->isHidden()); };
        if (auto* toolBar = qobject_cast<QToolBar*>(bar))
            connect(toolBar, &QToolBar::visibilityChanged, this, changed);
        else if (auto* panel = qobject_cast<QDockWidget*>(bar))
            connect(panel, &QDockWidget::visibilityChanged, this, changed);
    };
    watchBar(w.menuTree->toolBar("MainToolbarSPX"), ViewOption::MainToolbar.word, ViewOption::MainToolbar.bit);
    watchBar(w.menuTree->toolBar("FileToolbarSPX"), ViewOption::FileToolbar.word, ViewOption::FileToolbar.bit);
    watchBar(w.menuTree->toolBar("EditorToolbarSPX"), ViewOption::EditorToolbar.word, ViewOption::EditorToolbar.bit);
    watchBar(w.MessagePanelSPX, ViewOption::MessageWindow.word, ViewOption::MessageWindow.bit);
    watchBar(w.OpenDockablePanelSPX, ViewOption::OpenDocumentsPanel.word, ViewOption::OpenDocumentsPanel.bit);
    watchBar(w.StructureDockablePanelSPX, ViewOption::StructurePanel.word, ViewOption::StructurePanel.bit);
    watchBar(w.Shell1DockablePanelSPX, ViewOption::Shell1Panel.word, ViewOption::Shell1Panel.bit);
    watchBar(w.Shell2DockablePanelSPX, ViewOption::Shell2Panel.word, ViewOption::Shell2Panel.bit);
}

void ViewState::barVisibilityChanged(uint32_t interfaceclass::*word, uint32_t bit, bool visible)
{
    // What the window does itself (the view state being applied, the window
    // hidden or minimised) leaves the options alone.
    if (closing() || !prg->runState->viewStateReady || !w.isVisible() || w.isMinimized()) return;
    interfaceclass& s = settings();
    if (((s.*word & bit) != 0) == visible) return;
    // Closing the Message Window in beginner mode takes these two bits of flags3 from 0x820 to
    // 0x800; the update that follows sets 0x20 again and shows the panel.
    s.*word = visible ? s.*word | bit : s.*word & ~bit;
    update(0);
}
