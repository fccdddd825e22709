// RebuildMenus: each bit refreshes its part of the window from the options;
// the full refresh takes every part but the run-time menus, and the bits that
// name no part refresh nothing.
#include "mainwindowfixture.h"
#include "tests/app/recordingbatchwizard.h"

#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "documents/resulttreeview.h"
#include "mainwindow/menutree.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The fixture makes a main window, lets its start-up work run out, and only then swaps
// ValidateDropDown::modeReader for a counting reader. Each test changes settings first, which
// alters nothing on screen by itself, then calls RebuildMenus with chosen bits and reads the
// widgets back. The reader hook is shared by the whole program, so the destructor puts the
// previous one back. Shown gathers the visible results of several options, so that a single
// comparison proves that nothing moved.
class RebuildMenus : public MainWindowFixture {
protected:
    RebuildMenus()
    {
        makeWindow();
        idle(4);   // start-up finished
        // Saved after start-up, so reads made while the window was coming up go to the previous
        // reader and are not counted.
        previousReader = ValidateDropDown::modeReader;
        // The lambda holds this, so it must not stay installed longer than the fixture lives.
        ValidateDropDown::modeReader = [this] {
            ++modeReads;
            return ValidationModes{};
        };
    }
    // Runs before the members and the base class are destroyed, so the hook has let go of this by
    // then.
    ~RebuildMenus() override { ValidateDropDown::modeReader = previousReader; }

    // What the parts of the window show of the options changed below.
    struct Shown {
        bool tagsMenu;
        QKeySequence boldKey;
        int orderColumnWidth;
        bool toolbarMovable;
        bool stylesTab;
        int resultsFontSize;
        // Compares member by member, so a field added to Shown takes part without further work.
        bool operator==(const Shown&) const = default;
    };
    Shown shown()
    {
        // The values fill Shown by position. Three of them are bools, so two exchanged lines would
        // still compile and only mislead the tests.
        return {window->menuTree->action("TagsMenu")->isVisible(),
                window->menuTree->action("TagsBold")->shortcut(),
                window->LinksListView->columnWidth(0),
                window->menuTree->toolBar("MainToolbarSPX")->isMovable(),
                window->ResultsPageControl->isTabVisible(window->ResultsPageControl->indexOf(window->StylesSheet)),
                window->ResultsPageControl->font().pointSize()};
    }

    std::function<ValidationModes()> previousReader;
    int modeReads = 0;
};

TEST_F(RebuildMenus, TheFullRefreshTakesEveryPartButTheRunTimeMenus)
{
    // Taken before the options change, as the state that the bits without a part must leave alone.
    const Shown before = shown();
    ViewOption::TagsMenu.set(settings(), false);
    ViewOption::StrongAndEmKeys.set(settings(), false);
    ViewOption::LinksOrderColumn.set(settings(), false);
    ViewOption::ToolbarsLocked.set(settings(), true);
    ViewOption::StylesPage.set(settings(), false);
    settings().resultsWindowFontName = u"Segoe UI";
    // Cleared so that a build of the templates menu would show as the bit being set again.
    state().stateFlags &= ~volatileclass::TemplatesMenuBuilt;
    modeReads = 0;

    // Bits that name no part.
    for (unsigned bit : {0x40u, 0x200u, 0x400u, 0x1000u, 0x8000u, 0x2000000u}) {
        EXPECT_EQ(window->RebuildMenus(bit), 0);
        // The options already differ from what the window shows, so a refresh set off by mistake
        // would break this equality.
        EXPECT_EQ(shown(), before) << std::hex << bit;
    }

    EXPECT_EQ(window->RebuildMenus(Rebuild::All), 0);
    const Shown after = shown();
    EXPECT_FALSE(after.tagsMenu);
    // With StrongAndEmKeys off, Ctrl+B belongs to TagsBold.
    EXPECT_EQ(after.boldKey, QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(after.orderColumnWidth, 0);
    EXPECT_FALSE(after.toolbarMovable);
    EXPECT_FALSE(after.stylesTab);
    // Nine points is the size that goes with Segoe UI, set above.
    EXPECT_EQ(after.resultsFontSize, 9);
    // Neither the Validate drop-down nor the templates.
    EXPECT_EQ(modeReads, 0);
    EXPECT_FALSE(state().stateFlags & volatileclass::TemplatesMenuBuilt);
    // Asking for the two parts by their own bits proves that the counter and the flag do react,
    // which gives the zero and the cleared bit above their meaning.
    window->RebuildMenus(Rebuild::ValidateMenu | Rebuild::Templates);
    EXPECT_EQ(modeReads, 1);
    EXPECT_TRUE(state().stateFlags & volatileclass::TemplatesMenuBuilt);
}

// Goes from false to true on one window, so the second pass must also take the keys away from
// TagsBold and TagsItalic. Left on both actions, Ctrl+B would be ambiguous in Qt and trigger
// neither.
TEST_F(RebuildMenus, BoldAndItalicKeysGoToStrongAndEmByOption)
{
    MenuTree& tree = *window->menuTree;
    const QKeySequence bold(Qt::CTRL | Qt::Key_B), italic(Qt::CTRL | Qt::Key_I);
    for (bool strongAndEm : {false, true}) {
        ViewOption::StrongAndEmKeys.set(settings(), strongAndEm);
        window->RebuildMenus(Rebuild::BoldItalicKeys);
        EXPECT_EQ(tree.action("TagsTextSTRONG")->shortcut(), strongAndEm ? bold : QKeySequence());
        EXPECT_EQ(tree.action("TagsTextEM")->shortcut(), strongAndEm ? italic : QKeySequence());
        EXPECT_EQ(tree.action("TagsBold")->shortcut(), strongAndEm ? QKeySequence() : bold);
        EXPECT_EQ(tree.action("TagsItalic")->shortcut(), strongAndEm ? QKeySequence() : italic);
    }
}

// The batch wizard's progress view takes the editor's font with the edit views.
TEST_F(RebuildMenus, TheEditorFontReachesTheBatchWizardProgressView)
{
    struct WizardWithProgress : RecordingBatchWizard {
        QWidget* progressView() override { return &progress; }
        QsciScintilla progress;
    } wizard;
    // The size set here is 15, and the wizard's view is then compared with LMDEdit1 itself, so
    // both must have taken the same font.
    program->editorOptions->editorFont = QFont(QStringLiteral("Courier"), 15);
    window->RebuildMenus(Rebuild::Fonts);
    EXPECT_EQ(window->LMDEdit1->font().pointSize(), 15);
    EXPECT_EQ(wizard.progress.font(), window->LMDEdit1->font());
}

// The font name is compared without regard to case: "segoe ui" gives 9 points and 19px rows just
// as "Segoe UI" does, while Tahoma gives 8 points and 18px.
TEST_F(RebuildMenus, SegoeUiGivesTheResultsALargerFontAndTallerRows)
{
    const struct {
        const char16_t* font;
        int size;
        const char* rows;
    } cases[] = {{u"Segoe UI", 9, "19px"}, {u"segoe ui", 9, "19px"}, {u"Tahoma", 8, "18px"}, {u"", 8, "18px"}};
    for (const auto& c : cases) {
        settings().resultsWindowFontName = c.font;
        window->RebuildMenus(Rebuild::ResultsFont);
        EXPECT_EQ(window->ResultsPageControl->font().pointSize(), c.size);
        // The casts give the braced list one element type, which the loop needs in order to deduce
        // it.
        for (QTreeView* tree : {static_cast<QTreeView*>(window->ResultsTreeViewNew),
                                static_cast<QTreeView*>(window->AccessibilityTreeView),
                                static_cast<QTreeView*>(window->StyleMessagesTreeView)})
            EXPECT_TRUE(tree->styleSheet().contains(QLatin1String(c.rows)));
    }
}

TEST_F(RebuildMenus, HiddenLinksColumnsHaveNoWidthAndComeBackAtTheirDefaults)
{
    const struct {
        ViewOptionBit option;
        int column;
        int width;
    } columns[] = {{ViewOption::LinksOrderColumn, 0, 50},        {ViewOption::LinksLinkColumn, 1, 150},
                   {ViewOption::LinksAbsoluteUrlColumn, 2, 200}, {ViewOption::LinksTypeColumn, 4, 100},
                   {ViewOption::LinksBytesColumn, 5, 60},        {ViewOption::LinksContentTypeColumn, 6, 150},
                   {ViewOption::LinksCommentColumn, 7, 600}};
    // All the options are turned off before the one rebuild, so a single call must deal with every
    // listed column.
    for (const auto& c : columns) c.option.set(settings(), false);
    window->RebuildMenus(Rebuild::LinksColumns);
    for (const auto& c : columns) EXPECT_EQ(window->LinksListView->columnWidth(c.column), 0) << c.column;
    // Column 3 is missing from the table because no option hides it.
    EXPECT_GT(window->LinksListView->columnWidth(3), 0) << "Status always shows";
    // The columns stand at width 0 now, so the widths must come from the defaults and not from the
    // list: column 7 goes from 0 back to 600.
    for (const auto& c : columns) c.option.set(settings(), true);
    window->RebuildMenus(Rebuild::LinksColumns);
    for (const auto& c : columns) EXPECT_EQ(window->LinksListView->columnWidth(c.column), c.width) << c.column;
}

// The test opens nothing itself, so the 1 in the caption is the document the window already holds.
TEST_F(RebuildMenus, TheOpenDocumentsPanelCountsTheDocuments)
{
    window->RebuildMenus(Rebuild::OpenDocumentsCaption);
    EXPECT_EQ(window->OpenDockablePanelSPX->windowTitle(), QStringLiteral("(1) Open Documents"));
}

TEST_F(RebuildMenus, NothingWhileTheProgramCloses)
{
    state().closing = 1;
    ViewOption::TagsMenu.set(settings(), false);
    // While closing is set the result is 2 instead of 0, and the action stays visible although its
    // option is off.
    EXPECT_EQ(window->RebuildMenus(Rebuild::All), 2);
    EXPECT_EQ(window->UpdateViewState(0), 2);
    EXPECT_TRUE(window->menuTree->action("TagsMenu")->isVisible());
    // Put back before the fixture takes the window down.
    state().closing = 0;
}

} // namespace
