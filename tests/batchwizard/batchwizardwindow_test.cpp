/*
 * Drives the batch wizard's window through its click handlers, menu updates and dropped files,
 * then reads back the target list, the selection, the status text and the recorded message boxes.
 * A test usually calls makeWindow first and changes the list or the options afterwards; what the
 * window must pick up while it is built is set before that call. Message boxes are answered from
 * boxes.answers, so an answer is queued before the call that opens its box, and boxes.last() or
 * boxes.shown then tells what was asked. The window, its list and the options are shared state, so
 * the steps within a test build on each other and their order matters.
 */
#include "wizardwindowfixture.h"

#include "app/commandqueue.h"
#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"
#include "batchwizard/batchprogressview.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlistfile.h"
#include "batchwizard/targetlistview.h"
#include "documents/openfromwebform.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class BatchWizardWindow : public WizardWindowFixture {
protected:
    // Replaces the selection with the given rows. The clear comes first because the Select flag
    // only adds to what is already selected. The Rows flag widens each index to its full row,
    // which selectedRows needs before it reports a row.
    void select(std::initializer_list<int> rows)
    {
        window->listView->clearSelection();
        for (int row : rows)
            window->listView->selectionModel()->select(window->model->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Gives the rows in the order of the selection model, which Qt doesn't promise to be
    // ascending. The tests compare it with one row or none; a comparison of several rows would
    // have to sort first.
    std::vector<int> selected() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : window->listView->selectionModel()->selectedRows()) rows.push_back(index.row());
        return rows;
    }
    // A list file with one file target.
    std::u16string listFile(const std::string& name)
    {
        // A separate list, so writing the file leaves the window's own list and its changed mark
        // alone. The target is just a path: file() without a text creates nothing on disk.
        BatchTargetList other;
        addTarget(&other, file("listed.html").c_str(), AddTargetFlags::File | AddTargetFlags::NoRow);
        const std::u16string path = fromUtf8(folder + "/" + name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(writeTargetListNodes(other, path.c_str()), 0);
        return path;
    }
};

// The progress view shows the lines in the editor's font, and stays read-only.
TEST_F(BatchWizardWindow, TheProgressViewTakesTheEditorFont)
{
    // Set before makeWindow, so the window finds this font while it is built.
    program->editorOptions->editorFont = QFont(QStringLiteral("Courier"), 15);
    makeWindow();
    EXPECT_EQ(window->progress->font().pointSize(), 15);
    EXPECT_TRUE(window->progress->isReadOnly());
}

TEST_F(BatchWizardWindow, DeleteOneManyAndAll)
{
    makeWindow();
    addFiles({"a.html", "b.html", "c.html", "d.html", "e.html"});
    window->pages->setCurrentWidget(window->targetSheet);
    // Nothing selected: the error box.
    window->TargetDeleteClick();
    EXPECT_EQ(boxes.last().instruction, u"Please select targets to delete.");

    // Here 100 confirms the deletion and 101 declines it. With five rows and row 4 deleted there
    // is no next row to select, so the selection moves up to row 3.
    boxes.answers.push_back({100});
    select({4});
    window->TargetDeleteClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Delete Selected Target?");
    EXPECT_EQ(list().getCount(), 4u);
    EXPECT_EQ(selected(), std::vector<int>{3});   // the new last row
    EXPECT_FALSE(isListUnchanged(list()));

    boxes.answers.push_back({101});   // "Do&n't Delete"
    select({0, 2});
    window->TargetDeleteClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Delete 2 Selected Targets?");
    EXPECT_EQ(list().getCount(), 4u);

    // The selection isn't set again: the declined deletion must have kept rows 0 and 2 selected.
    // Deleting both leaves 4 - 2 = 2 targets, and the selection goes to row 0, where the first
    // deleted row was.
    boxes.answers.push_back({100});
    window->TargetDeleteClick();
    EXPECT_EQ(list().getCount(), 2u);
    EXPECT_EQ(selected(), std::vector<int>{0});
    EXPECT_EQ(tabText(), u"Target List (2)");

    boxes.answers.push_back({100});
    select({0, 1});
    window->TargetDeleteClick();
    EXPECT_EQ(list().getCount(), 0u);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(tabText(), u"Target List (0)");
    EXPECT_EQ(statusText(), u"0 targets.");
}

TEST_F(BatchWizardWindow, SelectionFlagsAndTheirSort)
{
    makeWindow();
    addFiles({"a.html", "b.html"});
    // Adding the files may have marked the list changed, so the mark is reset to let the next
    // check judge applyToSelection alone.
    setListUnchanged(list(), true);
    select({0, 1});
    // The I flag is for folders only.
    window->applyToSelection(TBatchWizardForm::SetSubfolders);
    EXPECT_TRUE(isListUnchanged(list()));

    // Sorted by Flags (descending), a changed N flag moves its row; sorted
    // by Target it stays.
    options().sortMode = TargetSort::Flags;
    // The target is remembered by pointer because its row number is what changes: it starts at row
    // 1 and must be found at row 0 once its N flag sorts it first.
    BatchWizTargetClass* second = window->model->targetAt(1);
    select({1});
    window->applyToSelection(TBatchWizardForm::SetNever);
    EXPECT_FALSE(isListUnchanged(list()));
    EXPECT_EQ(window->model->targetAt(0), second);

    options().sortMode = TargetSort::Target | TargetSort::Ascending;
    // Setting sortMode alone moves no rows, so the view is sorted explicitly. By name b.html is
    // back at row 1, and it still carries the N flag set above; the pointer is therefore taken
    // only after the sort.
    sortTargetListView(-1, 0);
    BatchWizTargetClass* last = window->model->targetAt(1);
    select({1});
    window->applyToSelection(TBatchWizardForm::SetNever);   // already set: nothing changes
    window->applyToSelection(TBatchWizardForm::ClearNever);
    EXPECT_EQ(window->model->targetAt(1), last);
    EXPECT_EQ(window->model->rowAt(1)->texts[TargetListModel::FlagsColumn].contains(QLatin1Char('N')), false);
}

TEST_F(BatchWizardWindow, ASecondAddUrlOfOneAddressIsReported)
{
    makeWindow();
    const QString address = QStringLiteral("http://127.0.0.1/site/");
    int dialogs = 0;
    // The click handler runs a modal dialog and doesn't return until that closes. The timer is
    // therefore started first, and its callback runs inside the dialog's event loop, where it
    // fills in the address and presses OK.
    auto addUrl = [&] {
        QTimer::singleShot(0, window.get(), [&] {
            auto* form = dynamic_cast<TOpenFromWebForm*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test.
            ASSERT_NE(form, nullptr);
            ++dialogs;
            form->URLComboBox->setEditText(address);
            form->OKBtn->click();
        });
        window->TargetAddURLClick();
    };
    boxes.answers.push_back({101, false, {}});   // add the target without editing its properties
    addUrl();
    ASSERT_EQ(list().getCount(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Edit Properties?");

    addUrl();
    // Two dialogs prove that the second attempt also got as far as the OK button, so the duplicate
    // is found from the entered address and not before the dialog opens.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(list().getCount(), 1u);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, u"Zorp: Target Already Exists");
    EXPECT_EQ(boxes.shown[1].content, u"Can't add the target \"" + std::u16string(viewOf(address)) + u"\" because it already exists.");
}

TEST_F(BatchWizardWindow, DroppedListFileOpensAloneAndIsATargetWithAnother)
{
    makeWindow();
    // The upper-case extension checks that a list file is recognised whatever the case of its
    // extension.
    const std::u16string path = listFile("X.LST");
    window->dropFiles({path});
    EXPECT_EQ(list().getCount(), 1u);
    EXPECT_EQ(options().currentListFile.view(), path);
    EXPECT_TRUE(window->windowTitle().endsWith(toQString(path)));

    // Dropped together with another file, the list file is added as a plain target instead of
    // replacing the list: 1 + 2 = 3.
    window->dropFiles({path, file("other.html")});
    // The list is unchanged after the open: no question, two targets added.
    EXPECT_EQ(list().getCount(), 3u);
    EXPECT_EQ(statusText(), u"3 targets.");
}

TEST_F(BatchWizardWindow, TypedOptionsMarkTheListChangedAndReachTheOptionsOnSave)
{
    makeWindow();
    setListUnchanged(list(), true);
    // The edit at index 2 belongs to ExcludeStrings. Typing marks the list changed at once, but
    // the option stays empty until syncListOptions copies the edits over.
    QLineEdit* exclude = window->optionEdits[2];
    QTest::keyClicks(exclude, "old;");
    EXPECT_FALSE(isListUnchanged(list()));
    EXPECT_TRUE(currentListOptions->getString(batchwizclass2::ExcludeStrings).isEmpty());
    window->syncListOptions(TBatchWizardForm::OptionsFromEdits);
    EXPECT_EQ(currentListOptions->getString(batchwizclass2::ExcludeStrings).view(), u"old;");
}

// The toolbar's buttons keep their own captions through every change of
// their actions' states.
TEST_F(BatchWizardWindow, ToolbarCaptions)
{
    makeWindow();
    window->show();
    addFiles({"a.html"});
    // Both changes of state happen twice and the last one is back to not running, so a caption
    // lost on either change would show below.
    for (bool running : {true, false, true, false}) window->setRunningState(running);
    window->updateMenuState();
    const std::pair<const char*, const char*> captions[] = {
        {"FileNew", "New List"},          {"FileOpen", "Open List"},
        {"FileClose", "Close List"},      {"FileSave", "Save Current List"},
        {"OptionsWizard", "Batch Wizard Options"}, {"TargetProperties", "Target Properties"},
        {"TargetAdd", "Add Target"},      {"TargetDelete", "Delete"},
        {"ToolbarStart", "Start"},        {"FileStopProcessing", "Stop"},
        {"HelpContents", "Help Contents"},
    };
    for (const auto& [name, caption] : captions) {
        // A button is named after its action with Toolbar in front, so the action ToolbarStart has
        // the button ToolbarToolbarStart.
        auto* button = window->findChild<QToolButton*>(QStringLiteral("Toolbar") + QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QLatin1String(caption)) << name;
    }
    // The menus keep their own texts.
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("FileSave"))->text(), QStringLiteral("&Save List"));
}

// Until the user sizes the window it is as wide as its toolbar; a size of
// the user's stays.
TEST_F(BatchWizardWindow, TheFirstWidthFitsTheToolbarAndASavedOneStays)
{
    makeWindow();
    window->show();
    EXPECT_GE(window->width(), window->toolbar->sizeHint().width());
    EXPECT_GT(window->width(), 650);
    // The first window is destroyed before the position is stored, so the second one is built from
    // the stored string. The 700 in it is the width expected at the end.
    window.reset();
    prg->interfaceSettings->batchWizardFormPosition.setString(u"1,5,40,40,700,600,0,");
    makeWindow();
    window->show();
    EXPECT_EQ(window->width(), 700);
}

// A right click on the toolbar opens the docks' own popup with the View
// items; its Toolbar item hides the toolbar and clears the option.
TEST_F(BatchWizardWindow, TheDocksPopup)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(window->toolbar->isVisible());
    // A point just inside the toolbar's corner. The event needs it twice, in the toolbar's
    // coordinates and in those of the screen.
    const QPoint at = window->toolbar->rect().bottomRight() - QPoint(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, window->toolbar->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the popup must already be open on the
    // next line. A menu run with exec would block here.
    QApplication::sendEvent(window->toolbar, &click);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("BatchWizardDockPopupMenu"));
    QAction* toolbarItem = nullptr;
    // Hidden items are passed over; a second visible one fails the check inside the loop.
    for (QAction* item : popup->actions())
        if (item->isVisible()) {
            EXPECT_EQ(toolbarItem, nullptr) << "one visible item";
            toolbarItem = item;
        }
    ASSERT_NE(toolbarItem, nullptr);
    EXPECT_EQ(toolbarItem->text(), QStringLiteral("&Toolbar"));
    EXPECT_TRUE(toolbarItem->isChecked());
    // The item is checked, so triggering it switches it off.
    toolbarItem->trigger();
    popup->close();
    EXPECT_FALSE(window->toolbar->isVisible());
    EXPECT_FALSE(options().currentFlags40() & WizardFlags40::ShowToolbar);
}

// Showing the window shows the target count and the tool; coming to the
// front shows the tool.
TEST_F(BatchWizardWindow, ShowAndActivateRefreshTheCountAndTheTool)
{
    makeWindow();
    // Hidden first, so that the later show is a real change and not a call without effect.
    window->hide();
    addFiles({"a.html", "b.html"});
    // Overwrites the status text, so the count expected below can only come from showing the
    // window. The tool is likewise changed in the options alone, without telling the label.
    window->updateStatusBar(u"something else", BatchWizardServices::StatusText);
    options().tool = batchwizclass::ToolSpellCheck;
    window->show();
    EXPECT_EQ(statusText(), u"2 targets.");
    EXPECT_EQ(window->toolLabel->text(), QStringLiteral("Spell check"));

    // Another window has to take the activation first, otherwise activateWindow below would change
    // nothing. Activation arrives later through the event loop, hence the waits.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    options().tool = batchwizclass::ToolLinkCheck;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->toolLabel->text(), QStringLiteral("Link check"));
}

TEST_F(BatchWizardWindow, ChooserOnTheFirstIdlePassOnly)
{
    makeWindow();
    window->show();
    // Called directly in place of an idle pass. The second call must leave the number of boxes at
    // 1.
    window->updateMenuState();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"What would you like to do?");
    EXPECT_EQ(boxes.last().customButtons.size(), 5u);
    window->updateMenuState();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(BatchWizardWindow, ShowingMakesTheWindowAndReopensTheLastListOnce)
{
    options().lastOpenListFile.setString(listFile("last.lst").c_str());
    // The factory that ShowBatchWizard uses to build the window, which is why makeWindow isn't
    // called in this test.
    batchWizardMaker = [](QWidget* owner) -> BatchWizardServices* { return new TBatchWizardForm(owner); };
    ShowBatchWizard(nullptr, 0);
    ASSERT_NE(batchWizardServices, nullptr);
    // The fixture's pointer takes over the new window, so it is destroyed along with the fixture.
    window.reset(static_cast<TBatchWizardForm*>(batchWizardServices->widget()));
    EXPECT_EQ(list().getCount(), 1u);
    // The last list was already opened while the window was shown; asking for it again gives -2
    // and opens nothing.
    EXPECT_EQ(window->openTargetList(nullptr, nullptr, TBatchWizardForm::OpenLast), -2);
}

TEST_F(BatchWizardWindow, ChangedListIsAskedAboutAndCancelRefuses)
{
    makeWindow();
    addFiles({"a.html"});
    boxes.answers.push_back({TaskButton::Cancel});
    // A result of 1 tells the caller not to go on, and 0 that it may. The list isn't touched
    // between the two calls, so only the answer makes the difference.
    EXPECT_EQ(window->querySaveTargetList(), 1);
    EXPECT_EQ(boxes.last().title, u"Zorp: Save Batch Wizard Target List?");
    EXPECT_EQ(boxes.last().footer, u"Changes will be lost if not saved.");
    boxes.answers.push_back({101});   // "Do&n't Save"
    EXPECT_EQ(window->querySaveTargetList(), 0);
}

} // namespace
