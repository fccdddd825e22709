// Undo and redo with major changes, the clipboard on a combo box, the
// numbered bookmarks, folding and Go to Line.
#include "documentcommandsfixture.h"

#include "app/editviewcaret.h"
#include "documents/openedlist.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "editortools/gotolineform.h"
#include "mainwindow/bookmarkcommands.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/editviewcommands.h"
#include "mainwindow/menutree.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int Yes = 6;
constexpr int No = 7;

class EditCommandsTest : public DocumentCommandsFixture {
protected:
    QsciScintilla& view() { return *window->LMDEdit1; }
    // A tool changed the document: the version before is its undo snapshot.
    fileinfoclass* toolChanged(const char16_t* name)
    {
        fileinfoclass* before = newDocument(u"before the tool");
        makeCurrent(before);
        auto after = std::make_unique<fileinfoclass>(nullptr);
        after->editDocument->setText(u"after the tool");
        after->editDocument->clearUndoHistory();
        DocumentList* list = before->documentList;
        const int index = list->findIndex(before);
        fileinfoclass* tool = after.release();
        list->setPointer(tool, static_cast<unsigned>(index), false, 1);
        tool->setRedoMajorChange(before, name);
        tool->setModified(false);   // as a tool's output, it differs from the file
        tool->rememberShownText();
        tabinfoclass::UpdateForFileInfoChange(GetTabRecords(state()), tool, before, list,
                                              tabinfoclass::ReplaceOpenedRows | tabinfoclass::NoSelection);
        window->selectTabWithIndex(nullptr, -1, 0, nullptr);
        view().setFocus();
        return tool;
    }
};

TEST_F(EditCommandsTest, UndoOffersTheToolsChangeByName)
{
    fileinfoclass* tool = toolChanged(u"Uppercase Tags");
    answerBoxes({No});
    window->editCommands->EditUndoClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"Are you sure you want to undo \"Uppercase Tags\"?");
    EXPECT_EQ(boxes.last().title, u"Zorp: Undo?");
    EXPECT_EQ(window->getCurrentFileInfo(), tool);
}

TEST_F(EditCommandsTest, MajorUndoThenRedoGivesBackTheToolsVersion)
{
    fileinfoclass* tool = toolChanged(nullptr);
    window->editCommands->EditUndoLastMajorChangeClick();
    EXPECT_TRUE(boxes.shown.empty()) << "nothing was edited since the tool";
    fileinfoclass* restored = window->getCurrentFileInfo();
    ASSERT_NE(restored, tool);
    EXPECT_EQ(restored->editDocument->text(), u"before the tool");
    EXPECT_TRUE(restored->editDocument->isModified()) << "unsaved, as it was before the tool";
    EXPECT_EQ(restored->nextVersion.get(), tool);
    // An edit since the undo is what the redo loses: it asks first.
    restored->editDocument->insertText(0, u"edited ");
    answerBoxes({Yes});
    window->editCommands->EditRedoLastMajorChangeClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"You will lose your changes if you redo. Do you still want to redo?");
    fileinfoclass* again = window->getCurrentFileInfo();
    EXPECT_EQ(again, tool);
    EXPECT_EQ(EditDocument::ofView(&view()), tool->editDocument.get());
    EXPECT_TRUE(tool->editDocument->isModified());
    EXPECT_EQ(tool->previousVersion.get(), restored);
    // In the list, both tab rows and the Open Documents rows.
    EXPECT_GE(state().documents->findIndex(tool), 0);
    for (DocumentTabBar* row : {window->LMDTabBar1, window->LMDTabBar2}) {
        EXPECT_GE(findTabIndex(row, tool), 0);
        EXPECT_LT(findTabIndex(row, restored), 0);
    }
    for (int i = 0; i < window->OpenedListView->topLevelItemCount(); ++i)
        EXPECT_NE(getOpenedRowDocument(window->OpenedListView->topLevelItem(i)), restored);
}

TEST_F(EditCommandsTest, PasteIntoAnEditableComboBox)
{
    QComboBox combo(window.get());
    combo.setEditable(true);
    combo.show();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    combo.lineEdit()->setFocus();
    ASSERT_TRUE(window->isActiveWindow());
    QApplication::clipboard()->setText(QStringLiteral("https://example.org/"));
    window->editCommands->EditPasteClick();
    EXPECT_EQ(combo.currentText(), QStringLiteral("https://example.org/"));
}

TEST_F(EditCommandsTest, ToggleBookmarkAlwaysPlacesItAtTheCaret)
{
    makeCurrent(newDocument(u"one\ntwo\nthree\nfour"));
    QAction* toggle3 = window->menuTree->action("ToggleBookmark3");
    QAction* goto3 = window->menuTree->action("GotoBookmark3");
    GotoLineColumn(&view(), 1, 0, 0);
    toggle3->trigger();
    GotoLineColumn(&view(), 3, 2, 0);
    toggle3->trigger();
    EXPECT_EQ(statusText(), u"Deleted old bookmark.");
    GotoLineColumn(&view(), 0, 0, 0);
    goto3->trigger();
    EXPECT_EQ(GetCaretLineColumn(&view()).line, 3);
    EXPECT_EQ(GetCaretLineColumn(&view()).column, 2);
    // The bookmark follows edits; one symbol marks its line.
    EditDocument* document = EditDocument::ofView(&view());
    document->insertText(0, u"new first line\n");
    EXPECT_EQ(document->markerLine(*window->bookmarkCommands->bookmark(document, 3)), 4);
    EXPECT_EQ(view().SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, 1L << BookmarkCommands::SymbolMarker), 4);
}

// Goto Bookmark offers the bookmarks the document has; its keys work whatever
// the menu last showed.
TEST_F(EditCommandsTest, GotoBookmarkOffersTheBookmarksThatExist)
{
    makeCurrent(newDocument(u"one\ntwo\nthree\nfour"));
    window->show();
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view().setFocus();
    QMenu* menu = window->menuTree->menu("EditorPopupGotoBookmark");
    auto offered = [&] {
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QList<int> numbers;
        for (QAction* item : menu->actions())
            if (item->isEnabled()) numbers << item->data().toInt();
        menu->hide();
        return numbers;
    };
    EXPECT_TRUE(offered().isEmpty());
    GotoLineColumn(&view(), 2, 1, 0);
    QTest::keyClick(&view(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(offered(), QList<int>{3});
    // The key goes there after the menu closed.
    GotoLineColumn(&view(), 0, 0, 0);
    QTest::keyClick(&view(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(GetCaretLineColumn(&view()).line, 2);
    // Another document has none of them.
    makeCurrent(newDocument(u"other"));
    EXPECT_TRUE(offered().isEmpty());
}

TEST_F(EditCommandsTest, FoldCurrentTopOutsideAnyFoldBeeps)
{
    makeCurrent(newDocument(u"plain\ntext"));
    int beeps = 0;
    beepHook = [&] { ++beeps; };
    window->EditFoldFoldCurrentTopClick();
    beepHook = nullptr;
    EXPECT_EQ(beeps, 1);
}

TEST_F(EditCommandsTest, FoldingTopsAndAll)
{
    makeCurrent(newDocument(u"a\nb\nc\nd\ne"));
    using Sci = QsciScintillaBase;
    // Line 0 opens a fold to line 4 holding a fold at line 1 to 2.
    const long base = Sci::SC_FOLDLEVELBASE;
    const long levels[] = {base | Sci::SC_FOLDLEVELHEADERFLAG, (base + 1) | Sci::SC_FOLDLEVELHEADERFLAG, base + 2,
                           base + 1, base + 1};
    for (unsigned long line = 0; line < 5; ++line) view().SendScintilla(Sci::SCI_SETFOLDLEVEL, line, levels[line]);
    auto expanded = [&](unsigned long line) { return view().SendScintilla(Sci::SCI_GETFOLDEXPANDED, line) != 0; };
    window->EditFoldFoldAllClick();
    EXPECT_FALSE(expanded(0));
    EXPECT_FALSE(expanded(1));
    window->EditFoldUnfoldAllTopFoldsClick();
    EXPECT_TRUE(expanded(0));
    EXPECT_FALSE(expanded(1));
    // Here: the fold around the caret's line.
    GotoLineColumn(&view(), 2, 0, 0);
    window->EditFoldFoldTopsHereClick(window->menuTree->action("EditFoldUnfoldAllHere"));
    EXPECT_TRUE(expanded(1));
    window->EditFoldFoldCurrentTopClick();
    EXPECT_FALSE(expanded(1));
    EXPECT_TRUE(expanded(0));
}

class GoToLineTest : public EditCommandsTest {
protected:
    void goTo(const char* line, const char* character)
    {
        goToLineAnswerHook = [&](TGoToLineForm& form) {
            label = form.GoToLineLabel->text();
            form.GoToLineEdit->setText(QString::fromLatin1(line));
            form.GoToCharEdit->setText(QString::fromLatin1(character));
            return int(QDialog::Accepted);
        };
        window->EditGoToLineClick();
        goToLineAnswerHook = nullptr;
    }
    CaretPosition caret() { return GetCaretLineColumn(&view()); }
    QString label;
};

TEST_F(GoToLineTest, EveryRuleOfLineAndCharacter)
{
    makeCurrent(newDocument(u"first line\nsecond line\nthird"));
    GotoLineColumn(&view(), 1, 0, 0);
    // Line 0: the invalid line message with the count.
    goTo("0", "");
    EXPECT_EQ(label, QStringLiteral("Go to &line (1-3):"));
    EXPECT_EQ(boxes.last().content, u"Valid line numbers are 1 to 3.");
    EXPECT_EQ(caret().line, 1);
    // An empty line and character 5: the fifth character of the caret's line.
    goTo("", "5");
    EXPECT_EQ(caret().line, 1);
    EXPECT_EQ(caret().column, 4);
    // A character past the end: the end of the line.
    goTo("3", "99");
    EXPECT_EQ(caret().line, 2);
    EXPECT_EQ(caret().column, 5);
    // An invalid line with a valid character: moved in the caret's own line, then the message.
    const std::size_t shown = boxes.shown.size();
    goTo("7", "2");
    EXPECT_EQ(caret().line, 2);
    EXPECT_EQ(caret().column, 1);
    EXPECT_EQ(boxes.shown.size(), shown + 1);
    EXPECT_EQ(boxes.last().title, u"Zorp: Invalid Line Number");
    // An invalid character after a valid line: the line's start, then the message.
    goTo("1", "0");
    EXPECT_EQ(caret().line, 0);
    EXPECT_EQ(caret().column, 0);
    EXPECT_EQ(boxes.last().content, u"You've entered an invalid character position.");
    // A click on the caret's field asks too.
    int asked = 0;
    goToLineAnswerHook = [&](TGoToLineForm&) { return ++asked, int(QDialog::Rejected); };
    window->EditorStatusBarLabelClick(window->DocLocationStatusBarLabel);
    goToLineAnswerHook = nullptr;
    EXPECT_EQ(asked, 1);
}

} // namespace
