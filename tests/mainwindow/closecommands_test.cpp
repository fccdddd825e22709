// Closing documents: the question about unsaved changes, closing all,
// Close Complete, the middle click on a tab and the blank placeholder.
#include "documentcommandsfixture.h"

#include "tests/documents/validatefile.h"

#include "documents/tabinfoclass.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// Runs the window's closing commands on small files and checks the return code, the bytes on disk
// and the remaining tabs together. Answers to the question box are queued before a command runs,
// because the box is answered inside the call. The boxes that appeared are then read from the
// shared record, which has to be cleared before a new count. The button numbers follow the box's
// custom button row: Save, Don't Save, Save All.
constexpr int SaveButton = TaskButton::FirstCustom;
constexpr int DontSaveButton = TaskButton::FirstCustom + 1;
constexpr int SaveAllButton = TaskButton::FirstCustom + 2;

class CloseCommands : public DocumentCommandsFixture {
protected:
    QTabBar* row() const { return window->LMDTabBar1; }
    DocumentList& list() const { return *program->runState->documents; }
    bool isOpen(const std::string& name) const { return window->FindOpenDocument(file16(name).c_str()) != nullptr; }
    // The file holds "old" and the editor "new", unsaved. The bytes on disk therefore tell the
    // outcome: "new" means the document was saved, "old" that it was discarded or left alone.
    fileinfoclass* changed(const std::string& name)
    {
        fileinfoclass* document = openDocument(name, "old");
        document->editDocument->setText(u"new");
        return document;
    }
    // Each tab shows the document of its list place, in both panes.
    void expectTabsFollowTheList() const
    {
        // The count is asserted first because the loop uses the tab number as a list index. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(static_cast<unsigned>(row()->count()), list().getCount());
        for (int i = 0; i < row()->count(); ++i) {
            EXPECT_EQ(getTabDocument(window->LMDTabBar1, i), list().getPointer(static_cast<unsigned>(i)));
            EXPECT_EQ(getTabDocument(window->LMDTabBar2, i), list().getPointer(static_cast<unsigned>(i)));
        }
    }
};

}  // namespace

TEST_F(CloseCommands, CloseAsksAboutUnsavedChanges)
{
    struct Case {
        int answer;
        int result;
        bool open;
        std::string bytes;
    };
    // A result of 0 means closed and 1 means cancelled. Don't Save and Cancel both leave "old" on
    // disk, so only the open state and the result tell them apart.
    const Case cases[] = {
        {SaveButton, 0, false, "new"},
        {DontSaveButton, 0, false, "old"},
        {TaskButton::Cancel, 1, true, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        boxes.shown.clear();
        fileinfoclass* document = changed("c.html");
        answerBoxes({c.answer});
        EXPECT_EQ(window->CloseFileTab(row(), document, TZorpQEForm::CloseOffersCancel), c.result);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const TaskDialogRequest& box = boxes.last();
        EXPECT_EQ(box.title, u"Zorp: Save Changes?");
        // A match at position 0 makes this a test of how the text begins; the rest of the
        // instruction is not compared.
        EXPECT_EQ(box.instruction.rfind(u"Save changes to ", 0), 0u);
        EXPECT_EQ(box.customButtons, (std::vector<std::u16string>{u"&Save", u"Do&n't Save"}));
        EXPECT_EQ(box.commonButtons, (std::vector<int>{TaskButton::Cancel}));
        EXPECT_EQ(isOpen("c.html"), c.open);
        EXPECT_EQ(readBytes(file("c.html")), c.bytes);
        if (!c.open) EXPECT_EQ(statusText(), u"Closed \"" + file16("c.html") + u"\".");
        // Only the Cancel round leaves the document open, so its pointer is still good here.
        // Discarding closes it without another question.
        if (c.open) window->CloseFileTab(row(), document, TZorpQEForm::CloseDiscard);
    }
    // Without the flag there is no Cancel; an unchanged document closes unasked.
    boxes.shown.clear();
    fileinfoclass* document = changed("d.html");
    answerBoxes({DontSaveButton});
    EXPECT_EQ(window->CloseFileTab(row(), document, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.last().commonButtons.empty());
    // The count stays at 1 from the close before, which shows that the unchanged document raised
    // no box.
    EXPECT_EQ(window->CloseFileTab(row(), openDocument("e.html", "e"), 0), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // No document gives -2, distinct from closed (0) and cancelled (1).
    EXPECT_EQ(window->CloseFileTab(row(), nullptr, 0), -2);
}

TEST_F(CloseCommands, SaveAllInCloseAllSavesTheFollowingDocumentsUnasked)
{
    changed("a.html");
    changed("b.html");
    changed("c.html");
    // One answer is queued for three changed documents, so a second question would show up in the
    // box count.
    answerBoxes({SaveAllButton});
    EXPECT_EQ(window->CloseALLFiles(0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Save", u"Do&n't Save", u"Save &All"}));
    for (const char* name : {"a.html", "b.html", "c.html"}) {
        EXPECT_EQ(readBytes(file(name)), "new") << name;
        EXPECT_FALSE(isOpen(name)) << name;
    }
    // The pane keeps a blank placeholder.
    ASSERT_EQ(row()->count(), 1);
    EXPECT_TRUE(getTabDocument(row(), 0)->flags & fileinfoclass::Provisional);
}

TEST_F(CloseCommands, CancelStopsCloseAllAndAskOnlyKeepsTheDocuments)
{
    changed("a.html");
    changed("b.html");
    changed("c.html");
    // The answers are used from the last document backwards: c.html is discarded, b.html gets the
    // Cancel, and a.html is never reached. Documents closed before the Cancel stay closed.
    answerBoxes({DontSaveButton, TaskButton::Cancel});
    EXPECT_EQ(window->CloseALLFiles(0), 1);
    EXPECT_FALSE(isOpen("c.html"));
    EXPECT_TRUE(isOpen("b.html"));
    EXPECT_TRUE(isOpen("a.html"));

    // Ask and save only, as the exit's first pass does: nothing is closed.
    boxes.shown.clear();
    // a.html and b.html are still changed after the cancelled run, so a single Save All has two
    // files to write.
    answerBoxes({SaveAllButton});
    EXPECT_EQ(window->CloseALLFiles(TZorpQEForm::CloseAllAskOnly | TZorpQEForm::CloseAllKeepTabs), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(isOpen("b.html"));
    EXPECT_TRUE(isOpen("a.html"));
    EXPECT_EQ(readBytes(file("a.html")), "new");
    EXPECT_EQ(readBytes(file("b.html")), "new");
}

// Both Close Complete tests need a page that validates with no messages. Markup that draws a
// message would stop the first test at its assertion on the result, before the command runs.
const std::string CleanPage = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head>"
                              "<body><p>x</p></body></html>\n";

TEST_F(CloseCommands, CloseCompleteClosesTheValidatedDocumentsWithoutMessages)
{
    const std::string& clean = CleanPage;
    fileinfoclass* kept = openDocument("plain.html", clean);
    fileinfoclass* bad = openDocument("bad.html", "<p>x");
    fileinfoclass* good = openDocument("good.html", clean);
    // Only good.html and bad.html receive a validation result. plain.html has the same text as
    // good.html but no result, so it stays open and is not counted as validated.
    good->setHandle(validateFile(file("good.html")), 0);
    bad->setHandle(validateFile(file("bad.html")), 0);
    ASSERT_EQ(good->getInteger(0x1000), 0);
    ASSERT_GT(bad->getInteger(0x1000), 0);
    // The current document is one that the command leaves open, so it must still be current
    // afterwards.
    makeCurrent(kept);
    window->FileCloseCompleteClick();
    EXPECT_FALSE(isOpen("good.html"));
    EXPECT_TRUE(isOpen("bad.html"));
    EXPECT_EQ(window->getCurrentFileInfo(), kept);
    EXPECT_EQ(statusText(), u"1 document closed. 2 documents validated.");
    expectTabsFollowTheList();

    // Only bad.html still has a result, so the second run validates one and closes none. The
    // wording follows each number separately: "0 documents", but "1 document".
    window->FileCloseCompleteClick();
    EXPECT_EQ(statusText(), u"0 documents closed. 1 document validated.");
}

// The current document closed by Close Complete: the caption and the status
// field name the document shown in its place.
TEST_F(CloseCommands, AfterCloseCompleteTheCaptionAndStatusFollowTheDocumentShown)
{
    fileinfoclass* good = openDocument("good.html", CleanPage);
    changed("changed.html");
    good->setHandle(validateFile(file("good.html")), 0);
    // The document about to be closed has to be the current one, otherwise the caption would not
    // have to change.
    makeCurrent(good);
    ASSERT_TRUE(window->windowTitle().contains(QStringLiteral("good.html")));
    // The closing document is unchanged and the remaining one changed, so a status field that was
    // not renewed would show the wrong word.
    ASSERT_EQ(window->DocModifiedStatusBarLabel->text(), QStringLiteral("UNCHANGED"));
    window->FileCloseCompleteClick();
    EXPECT_FALSE(isOpen("good.html"));
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("good.html"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("changed.html"))) << window->windowTitle().toStdString();
    EXPECT_EQ(window->DocModifiedStatusBarLabel->text(), QStringLiteral("CHANGED"));
}

TEST_F(CloseCommands, TheListPlaceIsTheTabPlaceAfterOpenCloseOpen)
{
    openDocument("a.html", "a");
    fileinfoclass* b = openDocument("b.html", "b");
    openDocument("c.html", "c");
    expectTabsFollowTheList();
    // Closing the middle document makes the later one move up: a, b, c becomes a, c, and d.html
    // then takes place 2. A list that kept a gap would no longer match the tabs.
    EXPECT_EQ(window->CloseFileTab(row(), b, 0), 0);
    expectTabsFollowTheList();
    openDocument("d.html", "d");
    expectTabsFollowTheList();
    EXPECT_EQ(getTabDocument(row(), 2)->path.view(), file16("d.html"));
}

TEST_F(CloseCommands, TheMiddleButtonClosesTheTabUnderTheMouse)
{
    openDocument("a.html", "a");
    openDocument("b.html", "b");
    openDocument("c.html", "c");
    // Place 1 is b.html, since the blank placeholder gave way to a.html at place 0.
    const QPoint at = window->LMDTabBar1->tabPlace(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, row()->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    // The event is delivered before the call returns, so the result can be checked at once. No
    // release is sent: the press alone closes the tab.
    QApplication::sendEvent(row(), &press);
    EXPECT_FALSE(isOpen("b.html"));
    EXPECT_TRUE(isOpen("a.html"));
    EXPECT_TRUE(isOpen("c.html"));
}

TEST_F(CloseCommands, TheBlankPlaceholderGivesWayUnlessWrittenIn)
{
    ASSERT_EQ(row()->count(), 1);
    fileinfoclass* blank = getTabDocument(row(), 0);
    ASSERT_TRUE(blank->flags & fileinfoclass::Provisional);
    // The first file takes over the placeholder's tab, so the count stays at 1 instead of rising
    // to 2.
    fileinfoclass* a = openDocument("a.html", "a");
    ASSERT_EQ(row()->count(), 1);
    EXPECT_EQ(getTabDocument(row(), 0), a);

    EXPECT_EQ(window->CloseALLFiles(0), 0);
    // The pointer is fetched again because the earlier placeholder was replaced when a.html
    // opened.
    blank = getTabDocument(row(), 0);
    ASSERT_TRUE(blank->flags & fileinfoclass::Provisional);
    // Text in the placeholder makes it a real document: the next file gets a second tab, and the
    // provisional mark is gone.
    blank->editDocument->setText(u"typed");
    openDocument("b.html", "b");
    ASSERT_EQ(row()->count(), 2);
    EXPECT_EQ(getTabDocument(row(), 0), blank);
    EXPECT_FALSE(blank->flags & fileinfoclass::Provisional);
}

TEST_F(CloseCommands, TheOpenDocumentsPopupSavesAndClosesTheSelectedRow)
{
    changed("a.html");
    openDocument("b.html", "b");
    QTreeWidget* list = window->OpenedListView;
    QTreeWidgetItem* rowA = nullptr;
    // Rows are matched by the path in column 3, so the test does not depend on the order of the
    // list.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(3) == QString::fromStdU16String(file16("a.html"))) rowA = list->topLevelItem(i);
    ASSERT_NE(rowA, nullptr);
    // Both popup actions work on the selected row, so it is set before either is triggered.
    list->setCurrentItem(rowA);
    window->OpenedSave->trigger();
    EXPECT_EQ(readBytes(file("a.html")), "new");
    EXPECT_TRUE(boxes.shown.empty());
    // The save has just removed the unsaved changes, so this close needs no queued answer.
    window->OpenedClose->trigger();
    EXPECT_FALSE(isOpen("a.html"));
    EXPECT_TRUE(isOpen("b.html"));
}
