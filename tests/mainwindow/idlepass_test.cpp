/*
 * Runs the main window's idle pass by hand and checks what it leaves behind: enabled actions,
 * queued commands, the closing of the window and the long-line tip. The fixture gets start-up out
 * of the way and drops its tip and the clipboard text, so a test begins from a known state. A test
 * then changes focus, text, flags or the command queue, calls idle(), and reads the window, the
 * shared state or tipForm. The mouse-button test is the exception: it calls the routing directly
 * and needs no pass.
 */
#include "mainwindowfixture.h"

#include "app/tipform.h"
#include "documents/documentlist.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "platform/editdoc/editdocument.h"
#include "tests/support/filebytes.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace {

class IdlePass : public MainWindowFixture {
protected:
    IdlePass()
    {
        makeWindow();
        idle(4);   // start-up finished, the start-up tips shown
        // Tests compare tipForm with nullptr after a delete, so they depend on it being cleared
        // when the form is destroyed. Deleting is harmless if no tip came up.
        delete tipForm;
        // The first row of the enabling table expects Paste to be disabled, which needs an empty
        // clipboard.
        QApplication::clipboard()->clear();
    }
    // The window's item, as if its command had come: the enabling decides.
    QAction* action(const char* name)
    {
        QAction* a = window->menuTree->action(name);
        window->menuTree->markConnected(a);
        return a;
    }
    // A new document with the text, current in the first pane.
    fileinfoclass* showDocument(const std::u16string& text)
    {
        fileinfoclass* record = nullptr;
        AddNewFileTabParmClass blank;
        blank.documentOut = &record;
        // ASSERT_EQ cannot be used in a function that returns a value, so a failure here is
        // recorded without leaving the helper.
        EXPECT_EQ(window->AddNewFileTab(&blank), 0);
        record->editDocument->setText(text);
        record->path.setString(u"/w/page.html");
        return record;
    }
};

} // namespace

TEST_F(IdlePass, EnablingFollowsTheFocusedView)
{
    QAction* copy = action("EditCopy");
    QAction* paste = action("EditPaste");
    QAction* replace = action("SearchReplace");
    QAction* selectAll = action("EditSelectAll");
    QAction* validate = action("ValidateBtn");
    fileinfoclass* record = showDocument(u"<p>text</p>");
    window->LMDEdit1->setFocus();

    // One step of a running scenario. A step's setUp changes only what it names, and everything
    // set by the steps before it stays in force.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool copy, paste, replace, selectAll, validate;
    };
    // The order of the rows matters. "read-only" still has the selection and the clipboard text of
    // the two rows before it, so Copy stays enabled and only Paste and Replace drop out. "blank"
    // selects everything, yet Copy is off because the text is white space alone. In the last row
    // the focus is in a list, so Copy, Paste and Select All no longer depend on the editor's text.
    const std::vector<Case> cases = {
        {"no selection", [] {}, false, false, true, true, true},
        {"selection", [&] { window->LMDEdit1->setSelection(0, 0, 0, 3); }, true, false, true, true, true},
        {"clipboard", [] { QApplication::clipboard()->setText(QStringLiteral("x")); }, true, true, true, true, true},
        {"read-only", [&] { record->editDocument->setReadOnly(true); }, true, false, false, true, true},
        {"blank", [&] {
             record->editDocument->setReadOnly(false);
             record->editDocument->setText(u"  \n ");
             window->LMDEdit1->selectAll(false);
         }, false, true, false, false, false},
        {"another control", [&] { window->OpenedListView->setFocus(); }, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        c.setUp();
        idle();
        EXPECT_EQ(copy->isEnabled(), c.copy) << c.what;
        EXPECT_EQ(paste->isEnabled(), c.paste) << c.what;
        EXPECT_EQ(replace->isEnabled(), c.replace) << c.what;
        EXPECT_EQ(selectAll->isEnabled(), c.selectAll) << c.what;
        EXPECT_EQ(validate->isEnabled(), c.validate) << c.what;
    }
}

TEST_F(IdlePass, APassThatRanCommandsSkipsEnablingAndRearmsWhileCommandsWait)
{
    QAction* copy = action("EditCopy");
    // Nothing is selected, so an enabling pass would switch Copy off. Finding it still enabled
    // therefore proves that the pass skipped that step.
    copy->setEnabled(true);
    window->LMDEdit1->setFocus();
    // Two commands give three different passes. The first runs one and rearms because one is left,
    // the second runs the last and does not rearm, and the third finds the queue empty and gets to
    // the enabling.
    state().postCommand(u"-PAUSE", 0);
    state().postCommand(u"-PAUSE", 0);
    idle();
    EXPECT_TRUE(copy->isEnabled()) << "skipped";
    EXPECT_TRUE(window->idleRearmed);
    idle();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(window->idleRearmed) << "nothing waits any more";
    idle();
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(window->idleRearmed);
}

TEST_F(IdlePass, QuitByIdleOrTimerButNeverUnderAModalBox)
{
    // Each round closes the window and destroys it at the end, so the second round has to make its
    // own.
    for (bool byTimer : {false, true}) {
        if (!window) {
            // The last window's exit sequence left the program closing.
            state().startupFinished = 0;
            state().closing = 0;
            makeWindow();
        }
        idle(2);
        state().stateFlags |= volatileclass::QuitReceived;
        // The window is the parent, so the box is destroyed with it by window.reset().
        auto* box = new QDialog(window.get());
        box->setModal(true);
        box->show();
        // Without an active modal widget the checks below would pass or fail for the wrong reason.
        ASSERT_EQ(QApplication::activeModalWidget(), box);
        state().postCommand(u"-BringToFront", 0);
        // Both ways of quitting are tried under the box, and the window must survive both. The
        // queued command must still be there as well.
        idle();
        window->Timer1Timer();
        EXPECT_TRUE(window->isVisible()) << byTimer;
        EXPECT_EQ(state().commandQueue.getCount(), 1u) << "commands wait too";
        box->hide();
        if (byTimer)
            window->Timer1Timer();
        else
            idle();
        EXPECT_FALSE(window->isVisible()) << byTimer;
        // The flag and the queue live in the shared state and outlast the window. Left set, the
        // flag would act on the window of the next round.
        state().stateFlags &= ~volatileclass::QuitReceived;
        state().commandQueue.clearArray();
        window.reset();
    }
}

TEST_F(IdlePass, CommandsWaitWhileALargeFileIsReadAndTheViewShowsItWhole)
{
    const std::string path = configHome.folder() + "/large.html";
    // The limit 3u << 19 is 1,572,864 bytes. Lines are added whole, so the text ends with a line
    // break just at or past it.
    std::string text;
    while (text.size() < (3u << 19)) text += "<p>line " + std::to_string(text.size()) + "</p>\n";
    writeBytes(path, text);
    state().postCommand(u"-PAUSE", 0);
    bool ran = false;
    int waiting = 0;
    // The queued call runs only when events are processed, so it tells whether openFromFile does
    // that while it reads. It writes to locals by reference and must therefore run before the test
    // returns.
    QMetaObject::invokeMethod(
        window.get(), [&] { ran = true, waiting = state().commandQueue.countNoCase(u"-PAUSE"); },
        Qt::QueuedConnection);
    fileinfoclass* record = openFromFile(path);
    ASSERT_TRUE(record);
    EXPECT_TRUE(ran) << "posted events run while the file is read";
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(state().commandQueue.countNoCase(u"-PAUSE"), 1) << "no idle pass ran the command meanwhile";
    // The text ends with a line break, after which the editor counts one more, empty line; hence
    // the added 1.
    EXPECT_EQ(record->editDocument->lineCount(), static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
    idle();
    EXPECT_EQ(state().commandQueue.countNoCase(u"-PAUSE"), 0);
}

TEST_F(IdlePass, LongLineTipOncePerDocument)
{
    settings().editorMaxLineLengthToParse = 256;
    showDocument(u"short\n" + std::u16string(300, u'x'));
    idle();
    ASSERT_NE(tipForm, nullptr);
    const QString text = tipForm->TipTextBox->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("(line #2) that is 300 characters"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The current setting is 256 characters")));
    delete tipForm;
    idle(3);
    EXPECT_EQ(tipForm, nullptr) << "once per document";

    // The once-only rule belongs to the document, so a new one with a long line brings the tip
    // back.
    showDocument(std::u16string(400, u'y'));
    idle();
    ASSERT_NE(tipForm, nullptr);
    // Ticking the box and closing the form clears bit 0x400000 in tipFlags. After that even a new
    // document with a line of 500 characters shows no tip.
    tipForm->NotAgainCheckBox->setChecked(true);
    tipForm->close();
    delete tipForm;
    EXPECT_FALSE(settings().tipFlags & 0x400000);
    showDocument(std::u16string(500, u'z'));
    idle();
    EXPECT_EQ(tipForm, nullptr);
}

TEST_F(IdlePass, MouseXButtonsFollowTheFocus)
{
    std::vector<std::string> ran;
    // Each command is cut off from the window's own handler and only records its name, so the test
    // sees which command was chosen without its effects. A command not found among the window's
    // children is taken from the menu tree.
    for (const char* name : {"ViewNextMessage", "ViewPreviousMessage", "ViewNextDocument", "ViewPreviousDocument"}) {
        QAction* command = window->findChild<QAction*>(QString::fromLatin1(name));
        if (command) QObject::disconnect(command, &QAction::triggered, window.get(), nullptr);   // the routing only
        QObject::connect(command ? command : action(name), &QAction::triggered, [&ran, name] { ran.push_back(name); });
    }
    // A widget has the application's focus only while its window is active, so this comes before
    // the setFocus calls.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());

    window->LMDEdit1->setFocus();
    // In an editor, false steps through messages and true through documents. Back with false gives
    // the next message, while Back with true gives the previous document.
    EXPECT_TRUE(window->routeMouseButton(Qt::BackButton, false));
    EXPECT_TRUE(window->routeMouseButton(Qt::ForwardButton, false));
    EXPECT_TRUE(window->routeMouseButton(Qt::BackButton, true));
    EXPECT_TRUE(window->routeMouseButton(Qt::ForwardButton, true));
    window->ResultsListView->setFocus();
    EXPECT_TRUE(window->routeMouseButton(Qt::BackButton, false));
    EXPECT_EQ(ran, (std::vector<std::string>{"ViewNextMessage", "ViewPreviousMessage", "ViewPreviousDocument",
                                             "ViewNextDocument", "ViewNextMessage"}));

    // Outside the editors and the results window nothing is taken.
    window->OpenedListView->setFocus();
    EXPECT_FALSE(window->routeMouseButton(Qt::BackButton, false));
    EXPECT_FALSE(window->routeMouseButton(Qt::ForwardButton, false));
    // The count is still the five from above, so the refused buttons triggered nothing.
    EXPECT_EQ(ran.size(), 5u);
}
