// UpdateViewState and the parts it applies: word wrap at the margin line, the
// Message Window in beginner mode, the results window's height and key, full
// screen, the split view, the results pages and the window's normal bounds.
#include "mainwindowfixture.h"

#include "app/prgconfigclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

// Drives a whole main window through option bits, menu actions and key presses, then reads the
// outcome from the widgets and from the stored settings. The constructor makes the window and runs
// the idle passes, so a test body starts with start-up behind it. Tests that depend on layout,
// focus or keys call showWindow first. Options change in two ways: the test sets the bit and then
// calls UpdateViewState or RebuildMenus to apply it, or it triggers the menu action, which flips
// the bit and refreshes the window by itself.
class ViewState : public MainWindowFixture {
protected:
    ViewState()
    {
        makeWindow();
        idle(4);   // start-up finished
    }
    // The window on the screen with a size of its own, active for its keys.
    void showWindow(int width = 1000, int height = 800)
    {
        window->resize(width, height);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        // ASSERT_TRUE returns from this helper only. The test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    // The name has to be one the menu tree knows, because the action is used without a check.
    void trigger(const char* name) { window->menuTree->action(name)->trigger(); }
};

TEST_F(ViewState, WrappingAtTheMarginLineTurnsWordWrapOnToo)
{
    // The width leaves space to the right of the margin column, which the check for more than 1
    // below relies on.
    showWindow(1400);
    // Word wrap starts off, so that finding it on later can only come from the margin command.
    ViewOption::WordWrap.set(settings(), false);
    window->UpdateViewState(0);
    trigger("OptionsWrapAtMargin");
    EXPECT_TRUE(ViewOption::WrapAtMargin.isOn(settings()));
    EXPECT_TRUE(ViewOption::WordWrap.isOn(settings()));
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), QStringLiteral("Turning on word wrap too."));
    // Lines break at the margin's column: the view's right margin takes the rest.
    QsciScintilla* view = window->LMDEdit1;
    EXPECT_NE(view->wrapMode(), QsciScintilla::WrapNone);
    // This is the blank strip in pixels that Scintilla keeps at the right edge of the text. Making
    // it wider makes the lines break earlier, at the margin's column instead of the window's edge.
    const long wide = view->SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT);
    EXPECT_GT(wide, 1);
    // A narrower window leaves less to the right margin.
    window->resize(window->width() - 300, 800);
    QCoreApplication::processEvents();
    EXPECT_LT(view->SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT), wide);

    // The second trigger takes back the margin only. Word wrap stays on although the command had
    // turned it on, and the strip returns to 1, Scintilla's default.
    trigger("OptionsWrapAtMargin");
    EXPECT_FALSE(ViewOption::WrapAtMargin.isOn(settings()));
    EXPECT_TRUE(ViewOption::WordWrap.isOn(settings()));
    EXPECT_EQ(view->SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT), 1);
}

TEST_F(ViewState, TheEditViewsFollowTheirOptions)
{
    using Sci = QsciScintillaBase;
    // Each reader answers in the sense of its option. For CaretBoundToCharacters this means true
    // when virtual space is off, since virtual space is what lets the caret stand past the end of
    // a line.
    const struct {
        ViewOptionBit option;
        std::function<bool(QsciScintilla*)> on;
    } cases[] = {
        {ViewOption::BackspaceUnindents, [](QsciScintilla* v) { return v->backspaceUnindents(); }},
        {ViewOption::InsertTabs, [](QsciScintilla* v) { return v->indentationsUseTabs(); }},
        {ViewOption::AutoIndent, [](QsciScintilla* v) { return v->autoIndent(); }},
        {ViewOption::CaretLineHighlight, [](QsciScintilla* v) { return v->SendScintilla(Sci::SCI_GETCARETLINEVISIBLE) != 0; }},
        {ViewOption::CaretBoundToCharacters,
         [](QsciScintilla* v) { return v->SendScintilla(Sci::SCI_GETVIRTUALSPACEOPTIONS) == Sci::SCVS_NONE; }},
    };
    for (const auto& c : cases) {
        // Off comes before on, so each option goes through at least one real change, whatever
        // value it started with.
        for (bool on : {false, true}) {
            c.option.set(settings(), on);
            window->UpdateViewState(ViewUpdate::EditViewsOnly);
            // Both panes are read, because an option that reached only the first would show up
            // wrong as soon as the view is split.
            for (QsciScintilla* view : {window->LMDEdit1, window->LMDEdit2}) EXPECT_EQ(c.on(view), on) << c.option.bit;
        }
    }
    // The font refresh leaves the caret's line as its option says.
    ViewOption::CaretLineHighlight.set(settings(), false);
    // The loop left the option on and applied. Only the bit is cleared since, without
    // UpdateViewState, so the font refresh has to read the bit itself and must not switch the
    // highlight back on.
    window->RebuildMenus(Rebuild::Fonts);
    EXPECT_EQ(window->LMDEdit1->SendScintilla(Sci::SCI_GETCARETLINEVISIBLE), 0);
}

TEST_F(ViewState, ANewLineDropsTheBlanksLeftBehindUnlessKept)
{
    showWindow();
    QsciScintilla* view = window->LMDEdit1;
    for (bool keep : {true, false}) {
        // No view refresh follows, so the option has to take effect by the time Return is pressed.
        ViewOption::KeepTrailingBlanks.set(settings(), keep);
        view->setText(QString());
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("abc  \t "));
        QTest::keyClick(view, Qt::Key_Return);
        // text(0) includes the line end. With the option on, the two blanks, the tab and the last
        // blank stay before it; with it off, the line is cut back to "abc".
        EXPECT_EQ(view->text(0), keep ? QStringLiteral("abc  \t \n") : QStringLiteral("abc\n")) << keep;
    }
}

TEST_F(ViewState, BeginnerModeKeepsTheMessageWindow)
{
    ViewOption::BeginnerMode.set(settings(), true);
    // The two bits contradict each other on purpose. UpdateViewState settles this by writing the
    // Message Window bit back to on, not just by showing the panel.
    ViewOption::MessageWindow.set(settings(), false);
    window->UpdateViewState(0);
    EXPECT_TRUE(ViewOption::MessageWindow.isOn(settings()));
    EXPECT_FALSE(window->MessagePanelSPX->isHidden());

    ViewOption::BeginnerMode.set(settings(), false);
    // The bit has to be cleared again, because the beginner mode above has set it.
    ViewOption::MessageWindow.set(settings(), false);
    window->UpdateViewState(0);
    EXPECT_TRUE(window->MessagePanelSPX->isHidden());
}

TEST_F(ViewState, TheResultsHeightIsClampedBetween150AndMostOfTheArea)
{
    showWindow();
    const int area = window->EditorAndResultsPanel->height();
    // The cast cuts off the fraction: an area of 601 gives 510.85 and so 510. The test has to
    // round in the same way as the window, or the cases at the limit are off by one.
    const int most = static_cast<int>(0.85 * area);
    // The table needs an upper limit above its plain values. With a limit below 230, for example,
    // the case that expects 230 unchanged would be clamped.
    ASSERT_GT(most, 250);
    // The values lie on both sides of each limit: 149 rises to 150 and 150 stays, most stays and
    // most + 1 falls back to most.
    const struct {
        int stored;
        int expected;
    } cases[] = {{40, 150}, {149, 150}, {150, 150}, {230, 230}, {most, most}, {most + 1, most}, {5000, most}};
    for (const auto& c : cases) {
        // The height goes straight into the settings, as a stored value would. ShowResultsPanel
        // has to correct the setting as well as the panel.
        settings().horzSplit1Position = c.stored;
        // The leading :: reaches the ViewState of the headers. Inside a test body the plain name
        // means the fixture class.
        window->ShowResultsPanel(1, ::ViewState::ResultsAlways);
        QCoreApplication::processEvents();
        EXPECT_EQ(settings().horzSplit1Position, c.expected) << c.stored;
        // The editors keep a least height of their own.
        if (c.expected < 250) EXPECT_EQ(window->ResultsPanel->height(), c.expected) << c.stored;
    }
    // A smaller window takes the height down with it.
    window->resize(1000, 500);
    QCoreApplication::processEvents();
    // The last case left the height at its upper limit, so the smaller area forces it down. The
    // setting must end equal to the panel's real height.
    EXPECT_LE(settings().horzSplit1Position, static_cast<int>(0.85 * window->EditorAndResultsPanel->height()));
    EXPECT_EQ(settings().horzSplit1Position, window->ResultsPanel->height());
}

TEST_F(ViewState, F9HidesAndShowsTheResultsWindow)
{
    showWindow();
    ASSERT_FALSE(window->ResultsPanel->isHidden());
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(window->ResultsPanel->isHidden());
    EXPECT_FALSE(ViewOption::ResultsWindow.isOn(settings()));
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_FALSE(window->ResultsPanel->isHidden());
    // The popup's hide items show the key without taking it; they only hide.
    EXPECT_TRUE(window->menuTree->action("HideResultsWindow")->shortcut().isEmpty());
    trigger("HideResultsWindow");
    // A second trigger tells hiding from toggling: a toggle would bring the panel back.
    trigger("HideResultsWindow");
    EXPECT_TRUE(window->ResultsPanel->isHidden());
    // So does the close button of the results pages.
    trigger("ViewResults");
    window->ResultsPageControlClose();
    EXPECT_TRUE(window->ResultsPanel->isHidden());
}

TEST_F(ViewState, FullScreenEnteredTwiceGivesBackTheFirstState)
{
    showWindow();
    window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    // With the option off, the results window has to go in full screen and return afterwards.
    ViewOption::KeepResultsInFullScreen.set(settings(), false);
    trigger("ViewFullScreen");
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(state().fullScreenActive, 1);
    EXPECT_TRUE(window->statusBar()->isHidden());
    EXPECT_TRUE(window->ResultsPanel->isHidden()) << "kept only with its option";
    // Again while in full screen: the state remembered stays the first.
    window->UpdateViewState(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(state().windowStateBeforeFullScreen, 2);

    trigger("ViewFullScreen");
    QCoreApplication::processEvents();
    EXPECT_EQ(state().fullScreenActive, 0);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->statusBar()->isHidden());
    EXPECT_FALSE(window->ResultsPanel->isHidden());
}

TEST_F(ViewState, TheSplitViewSharesThePageAndTurns)
{
    showWindow();
    settings().editorSplitPosition = 0.25f;
    // The option speaks of the dividing line and Qt of the direction in which the panes are lined
    // up, so a horizontal split is a Qt::Vertical splitter.
    ViewOption::SplitHorizontally.set(settings(), true);
    trigger("ViewSplitView");
    QCoreApplication::processEvents();
    QSplitter* splitter = window->LMDEditsSplitter;
    EXPECT_FALSE(window->LMDTabControl2->isHidden());
    EXPECT_EQ(splitter->orientation(), Qt::Vertical) << "panes above each other";
    // The first pane gets a quarter of the splitter, give or take the handle and one pixel of
    // rounding. With a height of 400 and a handle of 5, anything from 94 to 106 passes.
    EXPECT_LE(std::abs(splitter->sizes().value(0) - splitter->height() / 4), splitter->handleWidth() + 1);

    // Turning the split keeps the share of 0.25 but applies it to the width.
    trigger("ViewHorzSplit");
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal) << "side by side";
    EXPECT_LE(std::abs(splitter->sizes().value(0) - splitter->width() / 4), splitter->handleWidth() + 1);

    // The second pane is made current before the split is closed. The current view has to move to
    // the first pane then, as commands would otherwise act on a hidden one.
    window->currentEditView = window->LMDEdit2;
    trigger("ViewSplitView");
    EXPECT_TRUE(window->LMDTabControl2->isHidden());
    EXPECT_EQ(window->currentEditView, window->LMDEdit1);
}

TEST_F(ViewState, AHiddenActiveResultsPageHandsOverToMessage)
{
    window->ResultsPageControl->setCurrentWidget(window->StylesSheet);
    // The page is switched off while it is the current one, so the refresh has to choose another.
    ViewOption::StylesPage.set(settings(), false);
    window->RebuildMenus(Rebuild::ResultsPages);
    EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->MessagesSheet);
}

TEST_F(ViewState, TheBoundsAfterAMoveAreStoredAtExit)
{
    showWindow(900, 700);
    window->setGeometry(57, 63, 900, 700);
    QCoreApplication::processEvents();
    idle(3);   // an idle pass records the normal bounds
    // The window is maximized after its bounds were recorded. The exit has to store those bounds
    // and not the size of the maximized window.
    window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QueryExit());
    EXPECT_EQ(settings().mainFormLeft, 57);
    EXPECT_EQ(settings().mainFormTop, 63);
    EXPECT_EQ(settings().mainFormWidth, 900);
    EXPECT_EQ(settings().mainFormHeight, 700);
}

TEST_F(ViewState, TheShellPanelsFollowTheirRefreshOptionAtOnce)
{
    showWindow();
    trigger("ViewShell1");
    const QList<QFileSystemModel*> models = window->Shell1DockablePanelSPX->findChildren<QFileSystemModel*>();
    ASSERT_EQ(models.size(), 2);
    for (bool dynamic : {true, false}) {
        // A set bit asks for watching, while the model's option is named for not watching. The
        // expected value below is therefore the inverse.
        if (dynamic) settings().flags2V45 |= 0x100u;
        else settings().flags2V45 &= ~0x100u;
        // As the options dialog leaves it: the view state applied, no F5.
        window->UpdateViewState(0);
        for (QFileSystemModel* model : models)
            EXPECT_EQ(model->testOption(QFileSystemModel::DontWatchForChanges), !dynamic) << dynamic;
    }
}

} // namespace
