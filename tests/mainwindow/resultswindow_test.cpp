// The results window on the real engine: the Message list and the jump from
// a message to its line with its guard, Next and Previous Message over lists
// and trees, the page keys and tab toggles, the scratch pads, the structure
// views' jump and the Message Window's close in beginner mode.
#include "documentcommandsfixture.h"

#include "app/editviewcaret.h"
#include "app/windowhelpers.h"
#include "documents/enginejobs.h"
#include "documents/flashlineclass.h"
#include "documents/msginfoclass.h"
#include "documents/viewrecords.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/editviewcommands.h"
#include "mainwindow/menutree.h"
#include "editortools/gotolineform.h"

#include <Qsci/qsciscintilla.h>

#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using Sci = QsciScintillaBase;

// An unclosed element, an image without alt and an id used twice.
const char* const FaultyPage = "<!DOCTYPE html>\n"
                               "<html lang=\"en\"><head><title>t</title></head>\n"
                               "<body>\n"
                               "<p id=\"a\">one</p>\n"
                               "<p id=\"a\">two <b>three</p>\n"
                               "<img src=\"a.png\">\n"
                               "</body></html>\n";

// Drives the main window through handlers, menu actions and selection changes and checks what
// reaches the editor caret, the result pages and the settings flags. Most tests start by opening
// the faulty page, making it current and validating it, which fills the list model with records
// that the helpers read back. A negative resultHandle marks a document without results, and zero
// or more one that has them. Message lines count from 1 while caret lines count from 0, so the
// comparisons subtract one. Timers and mouse events are stood in for by direct calls to their
// handlers, so the tests need not wait.
class ResultsWindow : public DocumentCommandsFixture {
protected:
    // No automatic jump after a validation: the tests choose the selection.
    // Every message in the Message list.
    ResultsWindow()
    {
        settings().flags2V45 &= ~0x2000000u;
        settings().flags2V45 |= 0x10 | 0x40 | 0x1000;
    }
    // The faulty page opened, current and validated, its results shown.
    fileinfoclass* validatedPage()
    {
        fileinfoclass* page = openDocument("page.html", FaultyPage);
        makeCurrent(page);
        validate(page);
        return page;
    }
    // Expects a return of 0 and a result handle that is no longer negative. Both are soft
    // expectations, so a test goes on after a failed validation and stops at its own first ASSERT.
    void validate(fileinfoclass* document)
    {
        EXPECT_EQ(window->ValidateIt(document, TZorpQEForm::ValidateItGiven, -1), 0);
        EXPECT_GE(document->resultHandle, 0);
    }
    ResultListModel* rows() const { return window->ResultsListView->rows(); }
    // The row carries an untyped or base record pointer, so the cast is right only for lists whose
    // rows are messages. A row without a record gives null, which rowWithMarkerBelow tests for.
    const msginfoclass* messageAt(int row) const { return static_cast<const msginfoclass*>(rows()->row(row).record); }
    // Gives -1 when nothing is selected, so tests can tell an empty selection from row 0.
    int selectedRow() const
    {
        const QModelIndexList selected = window->ResultsListView->selectionModel()->selectedRows();
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    // A click on the row: the list is entered (its selection cleared), then the row selected.
    void clickRow(int row)
    {
        window->ResultsListViewEnter();
        window->ResultsListView->selectionModel()->select(rows()->index(row, 0),
                                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Turns the caret's line and column into one document offset, so that it can be compared
    // directly with the offset of a message mark.
    int caretOffset() const
    {
        const CaretPosition caret = GetCaretLineColumn(window->LMDEdit1);
        return EditDocument::ofView(window->LMDEdit1)->lineStartOffset(caret.line) + caret.column;
    }
    // The first listed message with a place in the text below line `below`.
    int rowWithMarkerBelow(int below) const
    {
        for (int row = 0; row < rows()->count(); ++row)
            if (messageAt(row) && messageAt(row)->markerNumber >= 0 && messageAt(row)->line > below) return row;
        return -1;
    }
    FlashLineList* flashes() { return GetFlashLines(state()); }
};

} // namespace

TEST_F(ResultsWindow, TheMessageListHoldsTheEnginesMessagesAndARowLeadsToItsPlace)
{
    fileinfoclass* page = validatedPage();
    ASSERT_GT(rows()->count(), 2);
    int errors = 0;
    for (int row = 0; row < rows()->count(); ++row) {
        const msginfoclass* message = messageAt(row);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(rows()->text(row, 0).toStdU16String(), message->typeName.view());
        EXPECT_EQ(rows()->text(row, 1).toInt(), message->line);
        EXPECT_EQ(rows()->text(row, 2).toStdU16String(), message->text.view());
        errors += message->type == msginfoclass::TypeError;
    }
    EXPECT_GT(errors, 0);

    const int row = rowWithMarkerBelow(1);
    ASSERT_GE(row, 0);
    const msginfoclass* message = messageAt(row);
    clickRow(row);
    EXPECT_EQ(caretOffset(), page->getMessageMarkOffset(message->markerNumber));
    EXPECT_EQ(GetCaretLine(window->LMDEdit1), message->line - 1);
    EXPECT_EQ(page->selectedMessage, message);
    EXPECT_NE(window->LMDResultsMessageEdit->text().indexOf(toQString(message->text)), -1);
    // The line flashes until its timer fires.
    FlashLineClass* flash = findFlashLineAtLine(flashes(), window->LMDEdit1, message->line - 1);
    ASSERT_NE(flash, nullptr);
    // The handler is called directly to end the flash at once. The list is then searched again by
    // view and line, and the old pointer is not used after this call.
    flash->onTimer();
    EXPECT_EQ(findFlashLineAtLine(flashes(), window->LMDEdit1, message->line - 1), nullptr);
}

TEST_F(ResultsWindow, TheSameMessageIsNotJumpedToAgainWithinTheGuard)
{
    fileinfoclass* page = validatedPage();
    const int row = rowWithMarkerBelow(1);
    ASSERT_GE(row, 0);
    const int target = page->getMessageMarkOffset(messageAt(row)->markerNumber);
    clickRow(row);
    ASSERT_EQ(caretOffset(), target);
    // The active timer is the guard: while it runs, choosing the same message again must not move
    // the caret.
    ASSERT_TRUE(window->messageJumpTimer->isActive());

    // The caret is put back to the start so that a second jump would show. Without this it would
    // still stand on the target and both outcomes would look alike.
    GotoOffset(window->LMDEdit1, 0, 0);
    clickRow(row);
    EXPECT_EQ(caretOffset(), 0) << "within the guard";

    // Calling the timer's handler ends the guard without waiting, and the same click then leads to
    // the target again.
    window->MessageJumpTimer(window->messageJumpTimer);
    EXPECT_FALSE(window->messageJumpTimer->isActive());
    clickRow(row);
    EXPECT_EQ(caretOffset(), target) << "after the guard";
}

TEST_F(ResultsWindow, AJumpFollowsTheLinesInsertedSinceTheValidation)
{
    fileinfoclass* page = validatedPage();
    const int row = rowWithMarkerBelow(2);
    ASSERT_GE(row, 0);
    const int line = messageAt(row)->line;
    page->editDocument->insertText(0, u"\n\n\n");
    clickRow(row);
    EXPECT_EQ(GetCaretLine(window->LMDEdit1), line - 1 + 3);
}

TEST_F(ResultsWindow, AJumpShowsItsLineWithLinesOfContext)
{
    // Two images without alt far down a long page.
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n<body>\n";
    for (int i = 0; i < 120; ++i) text += "<p>filler</p>\n";
    text += "<img src=\"a.png\">\n";
    for (int i = 0; i < 120; ++i) text += "<p>filler</p>\n";
    text += "<img src=\"b.png\">\n";
    for (int i = 0; i < 60; ++i) text += "<p>filler</p>\n";
    text += "</body></html>\n";
    // The window gets a size and is shown because the checks below depend on how many lines the
    // view really displays.
    window->resize(1000, 800);
    window->show();
    fileinfoclass* page = openDocument("long.html", text);
    makeCurrent(page);
    validate(page);
    QsciScintilla& view = *window->LMDEdit1;
    const auto send = [&](unsigned int message, long wParam = 0) {
        return view.SendScintilla(message, static_cast<unsigned long>(wParam));
    };
    // The row is found once, before the first road validates again. The text does not change in
    // between, so the same row number is used for the later click.
    const int errorRow = rowWithMarkerBelow(100);
    ASSERT_GE(errorRow, 0);
    // Each road is one way to reach a line far down the page. The order matters: Next Message goes
    // on from the row that the click before it selected.
    struct Road {
        const char* what;
        std::function<void()> jump;
    };
    const Road roads[] = {
        {"the jump after a validation that shows the results", [&] {
             // The fixture switches the automatic jump off, so it is switched on for this road
             // alone and off again afterwards. The results are hidden first so that validating has
             // to show them, which changes the room left for the editor while the jump happens.
             settings().flags2V45 |= 0x2000000u;
             window->menuTree->action("ViewResults")->trigger();   // F9: hidden
             ASSERT_FALSE(settings().flags40 & 0x400u);
             validate(page);
             settings().flags2V45 &= ~0x2000000u;
         }},
        {"a click on a message", [&] { clickRow(errorRow); }},
        {"Next Message", [&] { window->menuTree->action("ViewNextMessage")->trigger(); }},
        {"Go to Line", [&] {
             goToLineAnswerHook = [](TGoToLineForm& form) {
                 form.GoToLineEdit->setText(QStringLiteral("245"));
                 return int(QDialog::Accepted);
             };
             window->menuTree->action("EditGoToLine")->trigger();
             goToLineAnswerHook = nullptr;
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // Every road starts with the caret and the scroll position at the top, so the final scroll
        // position comes from that road and not from the one before.
        GotoOffset(&view, 0, GotoNoContext);
        send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
        window->MessageJumpTimer(window->messageJumpTimer);   // no jump guard from the road before
        // With more than ten lines on screen both margins can hold together: at 11 lines the
        // target may stand at rows 3 to 7.
        ASSERT_GT(send(Sci::SCI_LINESONSCREEN), 10);
        road.jump();
        const long line = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS));
        ASSERT_GT(line, 100) << "the jump went down the page";
        // The first visible line counts display lines, so the document line is converted to one
        // before subtracting. The result is the target's row on screen, 0 being the top; on a
        // 20-line screen it must lie between 3 and 16.
        const long shown = send(Sci::SCI_VISIBLEFROMDOCLINE, line) - send(Sci::SCI_GETFIRSTVISIBLELINE);
        EXPECT_GE(shown, 3) << "lines above the target";
        EXPECT_LE(shown, send(Sci::SCI_LINESONSCREEN) - 1 - 3) << "lines below the target";
    }
}

TEST_F(ResultsWindow, NextAndPreviousMessageWrapAroundTheList)
{
    validatedPage();
    // Validation leaves no row selected here, so the first Next Message lands on row 0, and going
    // back from there must reach this last row.
    const int last = rows()->count() - 1;
    const int keepFocus = TZorpQEForm::NextKeepFocus;
    EXPECT_EQ(window->GoToNextMessage(keepFocus), 0);
    EXPECT_EQ(selectedRow(), 0);
    window->ViewPreviousMessageClick();
    EXPECT_EQ(selectedRow(), last) << "from the first row to the last";
    EXPECT_EQ(window->GoToNextMessage(keepFocus), 0);
    EXPECT_EQ(selectedRow(), 0) << "from the last row to the first";

    // Errors and warnings only: the other kinds are skipped, and past the
    // last error nothing changes.
    ASSERT_GE(last, 3);
    // The types are changed in the records that the rows point to, so the list needs no refill.
    // Row 1 becomes a comment, row 2 the one warning to find, and from row 3 on odd rows are
    // comments and even rows plain messages.
    const_cast<msginfoclass*>(messageAt(1))->type = msginfoclass::TypeComment;
    for (int row = 3; row <= last; ++row)
        const_cast<msginfoclass*>(messageAt(row))->type = row % 2 ? msginfoclass::TypeComment : msginfoclass::TypeMessage;
    const_cast<msginfoclass*>(messageAt(2))->type = msginfoclass::TypeWarning;
    clickRow(0);
    // From row 0 the search passes the comment in row 1 and stops at row 2. The second call finds
    // no later error or warning and, unlike the unfiltered search, does not wrap to row 0, yet it
    // still returns 0.
    EXPECT_EQ(window->GoToNextMessage(keepFocus | TZorpQEForm::NextErrorsOnly), 0);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(window->GoToNextMessage(keepFocus | TZorpQEForm::NextErrorsOnly), 0);
    EXPECT_EQ(selectedRow(), 2) << "only other kinds follow: the selection stays";

    // The Links page gives way to the Message page.
    window->ResultsPageControl->setCurrentWidget(window->LinksSheet);
    EXPECT_EQ(window->GoToNextMessage(keepFocus), 0);
    EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->MessagesSheet);
}

TEST_F(ResultsWindow, NextMessageInATreeSkipsTheCategoryNodes)
{
    validatedPage();
    window->ResultsPageControl->setCurrentWidget(window->GroupedSheet);
    ResultTreeView* tree = window->ResultsTreeViewNew;
    ASSERT_GT(tree->nodes()->rowCount(), 0);
    int messages = 0;
    // Top-level nodes are categories and their children are the messages, so the number of steps
    // needed for a full round is the sum of the child counts.
    for (int top = 0; top < tree->nodes()->rowCount(); ++top)
        messages += tree->nodes()->rowCount(tree->nodes()->index(top, 0));
    ASSERT_GT(messages, 0);
    std::vector<const void*> visited;
    // One step more than there are messages: with four of them, the fifth step must give the first
    // record again.
    for (int i = 0; i < messages + 1; ++i) {
        EXPECT_EQ(window->GoToNextMessage(TZorpQEForm::NextKeepFocus), 0);
        // With nothing selected, value(0) is an invalid index whose parent is invalid too, so the
        // next check fails for a missing selection as well as for a category.
        const QModelIndex selected = tree->selectionModel()->selectedRows().value(0);
        ASSERT_TRUE(selected.parent().isValid()) << "a message node, never a category";
        visited.push_back(tree->currentRecord());
    }
    EXPECT_EQ(visited.back(), visited.front()) << "past the last message the first again";
    EXPECT_EQ(window->getSelectedMessage(), visited.back());
}

TEST_F(ResultsWindow, NextMessageOnANeverValidatedDocumentValidatesAndSelectsNothing)
{
    fileinfoclass* page = openDocument("page.html", FaultyPage);
    makeCurrent(page);
    ASSERT_LT(page->resultHandle, 0);
    // The return is 1 here, not the 0 of a move within existing results: the call spends itself on
    // validating, and the list is filled without a row being selected.
    EXPECT_EQ(window->GoToNextMessage(TZorpQEForm::NextKeepFocus), 1);
    EXPECT_GE(page->resultHandle, 0);
    EXPECT_GT(rows()->count(), 0);
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(ResultsWindow, PageKeysSkipHiddenTabsAndAllTabsShowsThemAgain)
{
    QTabWidget* pages = window->ResultsPageControl;
    window->ViewResultsPagesScratch->trigger();
    window->ViewResultsPagesStructure->trigger();
    window->ViewResultsPagesLine->trigger();
    // The tabs' visibility bits are spread over two settings words. 0x30000 is the low pair of the
    // 0x3f0000 group checked at the end, and 0x200 lives in flags4.
    EXPECT_FALSE(settings().flags3 & 0x30000);
    EXPECT_FALSE(settings().flags4 & 0x200);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(window->ScratchSheet)));

    pages->setCurrentWidget(window->LinksSheet);
    window->ViewNextResultsPage->trigger();
    EXPECT_EQ(pages->currentWidget(), window->MessagesSheet) << "wrapped over the hidden tabs";
    window->ViewPreviousResultsPage->trigger();
    EXPECT_EQ(pages->currentWidget(), window->LinksSheet);
    // Two steps from Links: the first wraps to Messages, and the second passes the hidden Line tab
    // and reaches Grouped.
    window->ViewNextResultsPage->trigger();
    window->ViewNextResultsPage->trigger();
    EXPECT_EQ(pages->currentWidget(), window->GroupedSheet) << "the hidden Line tab skipped";

    // Hiding the active page makes the Message page active.
    window->ViewResultsPagesGrouped->trigger();
    EXPECT_EQ(pages->currentWidget(), window->MessagesSheet);

    window->ViewResultsTabsAll->trigger();
    EXPECT_EQ(settings().flags3 & 0x3f0000, 0x3f0000u);
    EXPECT_TRUE(settings().flags4 & 0x200);
    for (int i = 0; i < pages->count(); ++i) EXPECT_TRUE(pages->isTabVisible(i)) << i;
    // The popup handler is called by hand because no menu is opened here; the check mark is read
    // after it.
    window->ViewWindowsResultsWindowTabsPopup();
    EXPECT_TRUE(window->ViewResultsPagesLine->isChecked());
}

TEST_F(ResultsWindow, TheScratchPadsLoadOnceAndAreNeverSavedUnloaded)
{
    struct Case {
        bool optionOn;
        bool loaded;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optionOn);
        // Both cases share one window, so everything a first visit changes is put back: the
        // visited flag, the pads' text and the loaded bit.
        window->scratchPageVisited = false;   // a fresh run
        // The tab widget signals only a change of page, so another page has to be current before
        // the Scratch page is entered.
        window->ResultsPageControl->setCurrentWidget(window->MessagesSheet);
        window->LMDScratchPad1EditDoc->setText(u"");
        window->LMDScratchPad2EditDoc->setText(u"");
        state().stateFlags &= ~volatileclass::ScratchPadsLoaded;
        options().scratchPad1File = StrStoreW(std::u16string_view(file16("pad1.txt")));
        options().scratchPad2File = StrStoreW(std::u16string_view(file16("pad2.txt")));
        writeBytes(file("pad1.txt"), "first pad");
        writeBytes(file("pad2.txt"), "second pad");
        if (c.optionOn) options().optionFlags |= 0x800000;
        else options().optionFlags &= ~0x800000u;

        window->ResultsPageControl->setCurrentWidget(window->ScratchSheet);
        EXPECT_EQ(window->LMDScratchPad1EditDoc->text(), c.loaded ? u"first pad" : u"");
        EXPECT_EQ(window->LMDScratchPad2EditDoc->text(), c.loaded ? u"second pad" : u"");
        EXPECT_EQ((state().stateFlags & volatileclass::ScratchPadsLoaded) != 0, c.loaded);

        // Later visits load nothing again.
        writeBytes(file("pad1.txt"), "changed on disk");
        window->ResultsPageControl->setCurrentWidget(window->MessagesSheet);
        window->ResultsPageControl->setCurrentWidget(window->ScratchSheet);
        EXPECT_EQ(window->LMDScratchPad1EditDoc->text(), c.loaded ? u"first pad" : u"");

        // Typed into and the option turned on: only loaded pads are written.
        window->LMDScratchPad1EditDoc->setText(u"typed");
        // The option is on for both cases now, so the loaded bit alone decides whether the pads
        // are written. Saving without it would replace the second file's text with an empty pad.
        options().optionFlags |= 0x800000;
        SaveScratchPads();
        EXPECT_EQ(readBytes(file("pad1.txt")), c.loaded ? "typed" : "changed on disk");
        EXPECT_EQ(readBytes(file("pad2.txt")), "second pad");
    }
}

TEST_F(ResultsWindow, AStructureLineLeadsToItsSourceLine)
{
    fileinfoclass* page = validatedPage();
    window->ResultsPageControl->setCurrentWidget(window->StructureSheet);
    QsciScintilla* structure = window->LMDStructureEdit;
    EditDocument* shown = EditDocument::ofView(structure);
    ASSERT_EQ(shown, page->outputDocument.get());
    int withSource = -1, withoutSource = -1;
    for (int line = 0; line < shown->lineCount(); ++line) {
        // Part 1 is the source line and part 2 the source column, both counted from 1; zero or
        // less means the structure line has no source. A source line above 2 is picked so that the
        // jump visibly leaves the top.
        const int source = page->getStructureSourcePosition(line, 1);
        if (source > 2 && withSource < 0) withSource = line;
        if (source <= 0 && withoutSource < 0) withoutSource = line;
    }
    ASSERT_GE(withSource, 0);
    const int sourceLine = page->getStructureSourcePosition(withSource, 1);
    const int sourceColumn = page->getStructureSourcePosition(withSource, 2);

    GotoOffset(window->LMDEdit1, 0, 0);
    // The handler works from the caret in the structure view, so the caret is placed first, as a
    // click would do before the button is released.
    GotoOffset(structure, shown->lineStartOffset(withSource), 0);
    window->StructureEdit2MouseUp(structure, Qt::NoModifier);
    const CaretPosition caret = GetCaretLineColumn(window->LMDEdit1);
    EXPECT_EQ(caret.line, sourceLine - 1);
    // The column is limited to the length of the line: a source column of 9 on a line of 5
    // characters gives min(8, 5) = 5.
    EXPECT_EQ(caret.column, std::min(sourceColumn - 1, page->editDocument->lineLength(sourceLine - 1)));
    // The flash belongs to the structure view and its own line, not to the line reached in the
    // editor.
    FlashLineClass* flash = findFlashLineAtLine(flashes(), structure, withSource);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->backColor, 0x008000u);

    if (withoutSource >= 0) {
        GotoOffset(window->LMDEdit1, 0, 0);
        GotoOffset(structure, shown->lineStartOffset(withoutSource), 0);
        window->StructureEdit2MouseUp(structure, Qt::NoModifier);
        EXPECT_EQ(caretOffset(), 0) << "no source line: the editor stays";
    }
}

TEST_F(ResultsWindow, TheMessageWindowCannotBeClosedInBeginnerMode)
{
    QDockWidget* panel = window->MessagePanelSPX;
    // Bit 0x800 is the beginner mode that blocks closing, and 0x20 records that the window is
    // shown. The test later clears the first and sees the second follow the panel.
    settings().flags3 |= 0x20 | 0x800;
    ASSERT_TRUE(panel->isVisible());
    // The boxes are counted from here: closing the panel and using the menu action must each be
    // refused with one box, two in all.
    boxes.shown.clear();
    panel->close();
    EXPECT_TRUE(panel->isVisible());
    window->ViewMessage->trigger();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Can't Close Window");
    EXPECT_EQ(boxes.last().instruction, u"Can't close in beginner mode.");

    settings().flags3 &= ~0x800u;
    panel->close();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(settings().flags3 & 0x20);
    window->ViewMessage->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(settings().flags3 & 0x20);
}

TEST_F(ResultsWindow, TheListFollowsAChangedLineCountOnIdleAndClearResultsEmptiesIt)
{
    fileinfoclass* page = validatedPage();
    const int row = rowWithMarkerBelow(2);
    ASSERT_GE(row, 0);
    const msginfoclass* message = messageAt(row);
    const int line = message->line;
    page->editDocument->insertText(0, u"\n\n");
    // The list takes over the changed line numbers on idle, not during the insertion itself.
    idle();
    int shown = -1;
    for (int i = 0; i < rows()->count(); ++i)
        if (messageAt(i) == message) shown = i;
    ASSERT_GE(shown, 0);
    EXPECT_EQ(rows()->text(shown, 1).toInt(), line + 2);

    window->ResultsListClear->trigger();
    // Clearing makes the handle negative again, the same state as a document that was never
    // validated, and the panel takes the list's place.
    EXPECT_LT(page->resultHandle, 0);
    EXPECT_TRUE(window->MessagesPanel->isVisible());
    EXPECT_FALSE(window->ResultsListView->isVisible());
}
