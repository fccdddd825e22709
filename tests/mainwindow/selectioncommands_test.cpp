// The Selection submenu in the window: each item rewrites the current view's
// selection as one undo step and reports on the status line; Repeat Last (F4)
// runs the last item again.
#include "mainwindowfixture.h"

#include "app/enginebinding.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "platform/editdoc/editdocument.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QTest>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Set or cleared in settings().flags4 before each row of the indentation table, so no row inherits
// the mode of the row before it.
constexpr uint32_t SmartIndent = 0x4000000;   // "Flags4"

// Lives at namespace scope because recordHelp is installed as a plain function and has no object
// to write to.
std::vector<std::pair<int32_t, std::u16string>> helpShown;
// Takes the place of zorpDll.ZorpDisplayHelpW during the help test. The text is copied into a
// std::u16string, so the record outlives the caller's buffer.
int32_t recordHelp(ZorpWindow, int32_t id, const char16_t* text, int32_t)
{
    helpShown.emplace_back(id, text);
    return 1;
}

class SelectionCommands : public MainWindowFixture {
protected:
    // The window and its blank document are made in the initializer list, so record already points
    // to the document when a test body starts.
    SelectionCommands() : record(makeWindowWithBlankDocument()) {}
    // Goes through the menu's own action, so the wiring from item to command is tested as well as
    // the command.
    void run(const char* item) { window->menuTree->action(item)->trigger(); }
    std::u16string text() const { return record->editDocument->text(); }
    std::string status() const { return window->StatusTextStatusBarLabel->text().toStdString(); }

    fileinfoclass* record;
};

TEST_F(SelectionCommands, Table)
{
    struct Case {
        const char* item;
        const char16_t* before;
        // Compared with the whole document, without marks. In before, ^ is the caret and ~ the
        // other end of the selection.
        const char* after;   // the selection's text, as the view holds it
        const char* status;
    };
    // The counts cover only what changed. "Hello WORLD" has 11 characters, but the blank has no
    // case, so 10 are inverted. "a\nb\n" loses one break because the last one stays. Only the
    // second x counts as a duplicate; the repeated empty lines are kept. The case-sensitive sort
    // puts B (66) before a (97) and b (98). Of the three lines x, empty and y, the empty one gets
    // no li element.
    const Case cases[] = {
        {"EditorPopupInvertCase", u"~Hello WORLD^", "hELLO world", "10 characters inverted."},
        {"EditorPopupLowercase", u"~abc^", "abc", "No characters were changed to lowercase."},
        {"ConvertToReferences", u"~\u00e9\n^", "&#233;&#10;", "2 characters were changed to character references."},
        {"EditorPopupRemoveLineBreaks", u"~a\nb\n^", "a b\n", "1 line break removed (changed to spaces)."},
        {"EditorPopupRemoveDuplicateLines", u"~x\n\nx\n\n^", "x\n\n\n", "1 duplicate line removed."},
        {"EditPopupSortLinesCaseAscending", u"~b\r\nB\r\na\r\n^", "B\r\na\r\nb\r\n", "3 lines sorted."},
        {"EditorPopupEncloseInLI", u"~x\n\ny^", "<li>x</li>\n\n<li>y</li>", "2 out of 3 lines enclosed."},
        {"EditorPopupWhitespaceAtLineEnds", u"~a \r\n \r\nb\t^", "a\r\n\r\nb", "Whitespace characters removed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        setMarkedText(*window->LMDEdit1, c.before);
        // Read back from the document because c.before still contains the marks. Clearing the
        // history afterwards leaves the command as the only thing that can be undone.
        const std::u16string original = record->editDocument->text();
        record->editDocument->clearUndoHistory();
        run(c.item);
        EXPECT_EQ(status(), c.status);
        std::string all = QString::fromStdU16String(record->editDocument->text()).toStdString();
        EXPECT_EQ(all, c.after);
        // The lowercase row changes nothing and may leave no undo step, so the check is
        // conditional. Where a step exists, a single undo must restore the text and empty the
        // history.
        if (record->editDocument->canUndo()) {
            record->editDocument->undo();
            EXPECT_EQ(record->editDocument->text(), original) << "one undo step";
            EXPECT_FALSE(record->editDocument->canUndo());
        }
    }
}

TEST_F(SelectionCommands, RepeatLastAndTheItemsItSkips)
{
    setMarkedText(*window->LMDEdit1, u"~ab^");
    run("EditorPopupUppercase");
    EXPECT_EQ(record->editDocument->text(), u"AB");
    // New text shows that the command really runs again on the current selection: cd becomes CD.
    setMarkedText(*window->LMDEdit1, u"~cd^");
    run("TagsRepeatLast");
    EXPECT_EQ(record->editDocument->text(), u"CD") << "F4 runs the item again";

    setMarkedText(*window->LMDEdit1, u"~a^");
    run("EditorPopupEndInBR");
    EXPECT_EQ(record->editDocument->text(), u"a<br>");
    // The sender is still Uppercase after both TagsRepeatLast and the <br> item, so Repeat Last
    // does not store itself either.
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("EditorPopupUppercase"))
        << "End Lines in <br> is not remembered";

    // Only a caret, no selection. The single line has nothing to be sorted against, so the text
    // stays as it is while the sender changes.
    setMarkedText(*window->LMDEdit1, u"a^");
    run("EditPopupSortLinesNoCaseAscending");
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("EditPopupSortLinesNoCaseAscending"))
        << "a sort item is remembered without a selection";
    EXPECT_EQ(record->editDocument->text(), u"a");
}

TEST_F(SelectionCommands, EncloseInACustomElementAsksForTheName)
{
    setMarkedText(*window->LMDEdit1, u"~x\n\ny^");
    // Queued before the item is triggered, because the dialog takes its answer while run() is
    // still executing.
    boxes.answers.push_back({TaskButton::Ok, false, u"span"});
    run("EditorPopupEncloseInCustomElement");
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Specify Element Name");
    EXPECT_EQ(box.instruction, u"What element do you want to enclose each line in?");
    EXPECT_EQ(box.inputText, u"");
    EXPECT_EQ(text(), u"<span>x</span>\n\n<span>y</span>");
    EXPECT_EQ(status(), "2 out of 3 lines enclosed.");
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("EditorPopupEncloseInCustomElement"));

    setMarkedText(*window->LMDEdit1, u"~z^");
    // Cancel comes with a different name, em, so a command that ignored the button would show up
    // as <em>z</em>.
    boxes.answers.push_back({TaskButton::Cancel, false, u"em"});
    run("EditorPopupEncloseInCustomElement");
    EXPECT_EQ(boxes.last().inputText, u"span") << "the last name is offered";
    EXPECT_EQ(text(), u"z");
    EXPECT_EQ(status(), "Cancelled.");

    setMarkedText(*window->LMDEdit1, u"~z^");
    boxes.answers.push_back({TaskButton::Ok, false, u"span"});
    run("TagsRepeatLast");
    EXPECT_EQ(text(), u"<span>z</span>") << "F4 asks again";
}

TEST_F(SelectionCommands, HelpShowsTheTopic)
{
    // The function pointer is shared by the whole process, so it is put back right after the call,
    // before the expectation.
    const auto savedHelp = zorpDll.ZorpDisplayHelpW;
    zorpDll.ZorpDisplayHelpW = recordHelp;
    run("EditorPopupHelp");
    zorpDll.ZorpDisplayHelpW = savedHelp;
    // Comparing the whole vector also fails if help is called twice.
    EXPECT_EQ(helpShown, (std::vector<std::pair<int32_t, std::u16string>>{{35002, u"selected_text_processing.htm"}}));
}

// Tab and Shift+Tab in the pane, the Indent and Unindent items and the hidden
// line commands, with four-column indentation in spaces.
TEST_F(SelectionCommands, IndentUnindentAndTheLineKeys)
{
    idle();   // the toolbar's buttons follow the writable document
    QsciScintilla& view = *window->LMDEdit1;
    // Spaces and a width of four make the expected texts exact; with tabs allowed the same
    // commands could insert tab characters.
    view.setIndentationsUseTabs(false);
    view.setIndentationWidth(4);
    view.setTabWidth(4);
    struct Case {
        bool smart;
        // A row uses either the key or the item. Rows with a key have a null item, which must not
        // reach run().
        std::optional<Qt::Key> key;   // else the item
        const char* item;
        const char16_t* before;
        const char* after;
    };
    // Smart mode chooses by column, not by which line is closest. With b at 8 and c at 4 above, a
    // line at 0 moves to 4, then to 8, skipping the blank line's 6. Going back from 10 it stops at
    // 8, although c at 4 is the closer line. With nothing deeper above, 8 grows by one width to
    // 12. Plain Shift+Tab takes up to four columns from each line, so 6 becomes 2 and 2 becomes 0.
    const Case cases[] = {
        // A one-line selection is indented, not replaced by a tab.
        {false, Qt::Key_Tab, nullptr, u"~ab^c\n", "~    abc\n^"},
        {false, Qt::Key_Tab, nullptr, u"x\n~a\n\nb^\nz", "x\n~    a\n\n    b\n^z"},
        {false, Qt::Key_Tab, nullptr, u"^ab~", "^    ab~"},
        {false, Qt::Key_Backtab, nullptr, u"~      a\n  b^", "~  a\nb^"},
        // Without a selection the keys reach the view.
        {false, Qt::Key_Tab, nullptr, u"a^b", "a   ^b"},
        {false, Qt::Key_Backtab, nullptr, u"    ^a", "^a"},
        {false, std::nullopt, "EditorPopupIndent", u"a^b", "    a^b"},
        {false, std::nullopt, "SpTBXItem1", u"        a^b", "    a^b"},
        // Smart: the nearest deeper or shallower indentation of the non-blank lines above.
        {true, Qt::Key_Tab, nullptr, u"a\n        b\n      \n    c\n~d^", "a\n        b\n      \n    c\n~    d^"},
        {true, Qt::Key_Tab, nullptr, u"a\n        b\n      \n    c\n~    d^", "a\n        b\n      \n    c\n~        d^"},
        {true, Qt::Key_Tab, nullptr, u"a\n    c\n~        d^", "a\n    c\n~            d^"},
        {true, Qt::Key_Backtab, nullptr, u"a\n        b\n    c\n~          d\n  e^", "a\n        b\n    c\n~        d\ne^"},
        {true, std::nullopt, "EditorPopupUnindent", u"  d^", "d^"},
        {true, std::nullopt, "IndentBtn", u"    a\n        b\nc^", "    a\n        b\n    c^"},
        // The hidden line commands.
        {false, std::nullopt, "EditDeleteToEndOfLine", u"a^bc\nd", "a^\nd"},
        {false, std::nullopt, "EditDeleteLine", u"a\nb^c\nd", "a\n^d"},
        {false, std::nullopt, "EditHiddenShiftPlusEnter", u"a^b", "a\n^b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.before).toStdString());
        if (c.smart)
            settings().flags4 |= SmartIndent;
        else
            settings().flags4 &= ~SmartIndent;
        setMarkedText(view, c.before);
        const std::u16string original = text();
        if (c.key) {
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the simulated key
            // carries both.
            QTest::keyClick(&view, *c.key, *c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // The application keeps the modifiers of the last key event: Shift is let go, as a user's hand would.
            QTest::keyRelease(&view, Qt::Key_Shift);
        } else
            run(c.item);
        // The marks are compared too, so a row also fixes where the caret and the selection end
        // up.
        EXPECT_EQ(markedText(view), c.after);
        // Every row changes the text, so the undo needs no condition here, unlike in Table.
        record->editDocument->undo();
        EXPECT_EQ(text(), original) << "one undo step";
        EXPECT_FALSE(record->editDocument->canUndo());
    }
    EXPECT_EQ(window->repeatLastSender, nullptr) << "none of them is remembered for Repeat Last";
}

} // namespace
