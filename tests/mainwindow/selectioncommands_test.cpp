// The Selection submenu in the window: each item rewrites the current view's
// selection as one undo step and reports on the status line; Repeat Last (F4)
// runs the last item again.
#include "mainwindowfixture.h"

#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "platform/editdoc/editdocument.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>

namespace {

class SelectionCommands : public MainWindowFixture {
protected:
    SelectionCommands() : record(makeWindowWithBlankDocument()) {}
    void run(const char* item) { window->menuTree->action(item)->trigger(); }
    std::string status() const { return window->StatusTextStatusBarLabel->text().toStdString(); }

    fileinfoclass* record;
};

TEST_F(SelectionCommands, Table)
{
    struct Case {
        const char* item;
        const char16_t* before;
        const char* after;   // the selection's text, as the view holds it
        const char* status;
    };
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
        const std::u16string original = record->editDocument->text();
        record->editDocument->clearUndoHistory();
        run(c.item);
        EXPECT_EQ(status(), c.status);
        std::string all = QString::fromStdU16String(record->editDocument->text()).toStdString();
        EXPECT_EQ(all, c.after);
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
    setMarkedText(*window->LMDEdit1, u"~cd^");
    run("TagsRepeatLast");
    EXPECT_EQ(record->editDocument->text(), u"CD") << "F4 runs the item again";

    setMarkedText(*window->LMDEdit1, u"~a^");
    run("EditorPopupEndInBR");
    EXPECT_EQ(record->editDocument->text(), u"a<br>");
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("EditorPopupUppercase"))
        << "End Lines in <br> is not remembered";

    setMarkedText(*window->LMDEdit1, u"a^");
    run("EditPopupSortLinesNoCaseAscending");
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("EditPopupSortLinesNoCaseAscending"))
        << "a sort item is remembered without a selection";
    EXPECT_EQ(record->editDocument->text(), u"a");
}

} // namespace
