// A coloured message line stays readable with the caret on it: validated by
// F6 from the keyboard in the shown window, the caret brought there by the
// jump after the validation, Next Message (Alt+Down), an undo (Ctrl+Z) and a
// reload (Ctrl+Shift+R); read from the view's own markers, indicators and
// caret line.
#include "documentcommandsfixture.h"

#include "platform/editdoc/editbookmarks.h"
#include "support/keyboard.h"
#include "support/linelook.h"
#include "tests/support/pumpuntil.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTest>

#include <map>

namespace {

using Sci = QsciScintillaBase;

class MessageLinesUnderCaret : public DocumentCommandsFixture {
protected:
    MessageLinesUnderCaret()
    {
        settings().tipFlags &= ~0x10u;   // the beginner-mode note was read at an earlier start
        window->resize(1000, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QsciScintilla& view() { return *window->LMDEdit1; }
    long send(unsigned int message, long wParam = 0, long lParam = 0)
    {
        return view().SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    }
    int caretLine() { return static_cast<int>(send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS))); }
    static int kindAt(fileinfoclass* document, int line) { return document->editDocument->bookmarks().kindAtLine(line); }

    // A window command's key pressed in the editor, after the idle pass that
    // enables the commands for it, as the event loop runs one before it waits.
    void command(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view().hasFocus(); }));
        // A pass that runs queued commands ends before the enabling.
        for (int pass = 0; pass < 10 && state().commandQueue.getCount() > 0; ++pass) idle();
        idle();
        keyboard::press(&view(), key, modifiers);
    }
    // F6 pressed in the editor; the document's new result read in.
    void validateByKey(fileinfoclass* document)
    {
        const int before = document->resultHandle;
        command(Qt::Key_F6);
        ASSERT_TRUE(pumpUntil([&] { return document->resultHandle >= 0 && document->resultHandle != before; }, 30000));
    }
    // Alt+Down until the caret stands on an error line.
    void nextErrorByKey(fileinfoclass* document)
    {
        for (int presses = 0; presses < 10 && kindAt(document, caretLine()) != 1; ++presses)
            command(Qt::Key_Down, Qt::AltModifier);
        ASSERT_EQ(kindAt(document, caretLine()), 1);
    }
    // What the caret line shows at its first coloured character, once painted.
    LineLook caretLineLook()
    {
        const long start = send(Sci::SCI_POSITIONFROMLINE, caretLine());
        long at = start;
        while (send(Sci::SCI_GETCHARAT, at) == ' ' || send(Sci::SCI_GETCHARAT, at) == '\t') ++at;
        std::map<int, QColor> markers;
        for (int kind = EditBookmarks::FirstKind; kind <= EditBookmarks::LastKind; ++kind)
            markers[EditBookmarks::markerNumber(kind)] = EditBookmarks::background(kind);
        return lineLookAt(view(), at, markers);
    }
    // The error line under the caret shows white on dark red.
    void expectErrorColoursUnderCaret(const char* after)
    {
        SCOPED_TRACE(after);
        ASSERT_TRUE(send(Sci::SCI_GETCARETLINEVISIBLE)) << "the caret line is highlighted";
        ASSERT_TRUE(send(Sci::SCI_GETFOCUS)) << "in the view with the focus";
        const QColor back = EditBookmarks::background(1);
        EXPECT_TRUE(pumpUntil([&] { return caretLineLook().back == back; }, 10000));
        const LineLook look = caretLineLook();
        EXPECT_EQ(look.back, back);
        EXPECT_EQ(look.text, EditBookmarks::textColour(1));
        EXPECT_GE(contrastRatio(look.back, look.text), 4.5);
    }
};

TEST_F(MessageLinesUnderCaret, AnErrorLineKeepsItsColoursInEveryKindOfDocument)
{
    ASSERT_TRUE(options().optionFlags & 0x20000000u) << "message-line highlighting";
    ASSERT_TRUE(settings().flags4 & 0x100000u) << "the caret line highlighted";
    struct Page {
        const char* name;
        const char* text;
    };
    const Page pages[] = {
        {"page.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n<body>\n<p>text</p>\n"
                      "<img src=\"a.png\">\n</body></html>\n"},
        {"page.php", "<!DOCTYPE html>\n<html lang=\"en\"><head><title><?php echo 't'; ?></title></head>\n<body>\n"
                     "<img src=\"a.png\">\n</body></html>\n"},
        {"style.css", "p { color: red; }\nh1 { colr: blue; }\n"},
        {"script.js", "var a = 1;\nvar = ;\n"},
        {"data.xml", "<?xml version=\"1.0\"?>\n<root>\n<a></b>\n</root>\n"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        fileinfoclass* document = openDocument(page.name, page.text);
        makeCurrent(document);
        validateByKey(document);
        nextErrorByKey(document);
        expectErrorColoursUnderCaret("the validation and the jumps");
    }
}

TEST_F(MessageLinesUnderCaret, TheColoursStayAfterUndoAndReloadAndASelectionShows)
{
    fileinfoclass* document = openDocument("page.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                                                        "<body>\n<p>text</p>\n<img src=\"a.png\">\n</body></html>\n");
    makeCurrent(document);
    validateByKey(document);
    nextErrorByKey(document);
    const int errorLine = caretLine();
    expectErrorColoursUnderCaret("the validation");

    // A plain line under the caret shows the caret line's colour.
    keyboard::press(&view(), Qt::Key_Up);
    ASSERT_EQ(kindAt(document, caretLine()), 0);
    const QColor caretLineColour = scintillaColour(send(Sci::SCI_GETCARETLINEBACK));
    EXPECT_TRUE(pumpUntil([&] { return caretLineLook().back == caretLineColour; }, 10000));

    // Typed at the end of the error line, then undone.
    keyboard::press(&view(), Qt::Key_Down);
    keyboard::press(&view(), Qt::Key_End);
    keyboard::type(&view(), "x");
    command(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(caretLine(), errorLine);
    EXPECT_FALSE(document->editDocument->isModified());
    expectErrorColoursUnderCaret("an undo");

    // A selection on the line shows as one: no colour is drawn over it.
    keyboard::press(&view(), Qt::Key_Home);
    keyboard::press(&view(), Qt::Key_Right, Qt::ShiftModifier);
    const long selected = send(Sci::SCI_GETSELECTIONSTART);
    ASSERT_LT(selected, send(Sci::SCI_GETSELECTIONEND));
    const int box = EditBookmarks::boxIndicatorNumber(1);
    EXPECT_TRUE(pumpUntil([&] { return send(Sci::SCI_INDICATORVALUEAT, box, selected) == 0; }, 10000));
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, box, selected + 1), 1) << "the rest of the line keeps its colours";
    keyboard::press(&view(), Qt::Key_End);

    // File > Reload: the document is read again and validated again.
    const int before = document->resultHandle;
    command(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(pumpUntil([&] { return document->resultHandle >= 0 && document->resultHandle != before; }, 30000));
    nextErrorByKey(document);
    expectErrorColoursUnderCaret("a reload");
}

} // namespace
