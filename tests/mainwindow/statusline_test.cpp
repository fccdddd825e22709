/*
 * Checks what the main window shows of its state: the status line and its timed hold, the caption,
 * the document fields, the message boxes and the refusal to edit read-only text. The tests build a
 * real window through ready(), call its methods or send it Qt events, then read back label text,
 * colours, the window title and the boxes the fixture recorded. Time stands still until a test
 * adds to `now`, so whether a notice is held depends on those additions alone. Answers to a
 * question have to be queued in `boxes.answers` before the call that asks it.
 */
#include "mainwindowfixture.h"

#include "app/registrysettings.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "statusclock.h"
#include "platform/editdoc/editdocument.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <Qsci/qsciscintilla.h>

namespace {

void click(QWidget* widget)
{
    // A point just inside the corner, so the label needs no particular size; the same point is
    // mapped to the screen for the event's global position.
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so the handlers have run by the time click() returns and the
    // caller can check the result directly.
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void typeKey(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The status line on a clock the test moves; start-up finished.
class StatusLine : public MainWindowFixture {
protected:
    // The window belongs to the base class and would otherwise outlive `clock`, closing down after
    // the program's own clock had been put back.
    ~StatusLine() override { window.reset(); }
    TZorpQEForm& ready()
    {
        makeWindow();
        idle();
        now += 10'000;   // past the hold of the start-up's last green notice
        return *window;
    }
    QString statusText() const { return window->StatusTextStatusBarLabel->text(); }
    QColor statusColour() const { return window->StatusTextStatusBarLabel->palette().color(QPalette::WindowText); }
    // The blank document the window gives the first pane, unmodified.
    fileinfoclass* showBlankDocument()
    {
        fileinfoclass* document = window->getCurrentFileInfo();
        document->editDocument->setModified(false);
        return document;
    }

    // The step stays 0, so readings by the window do not move the time. It has to be declared
    // before `now`, which is bound to its member.
    StatusClock clock;
    int64_t& now = clock.now;
};

} // namespace

TEST_F(StatusLine, HoldTable)
{
    // The kinds show in the colour checked further down: 0x2 is red, 0x4 green, 0x8 navy. Clear
    // empties the line and ignores the text passed with it.
    constexpr int Plain = 0, Red = 0x2, Green = 0x4, Navy = 0x8, Clear = 0x1;
    // One notice with the flags `held`, then a second with `next` after `after` milliseconds. A
    // result of 1 means the second was written, 2 that the first was kept.
    struct Case {
        int held;
        int64_t after;
        int next;
        int result;
        const char* shown;
    };
    // Green and navy replace each other at once, red replaces either, and red itself gives way
    // early only to another red. For example, green 500 ms after red returns 2 and leaves "held",
    // while at 2100 ms it returns 1 and shows "next". Clearing gets no privilege: it has to wait
    // out a green hold too.
    const Case cases[] = {
        {Green, 1000, Plain, 2, "held"},
        {Green, 2000, Plain, 2, "held"},     // the hold lasts more than 2.0 s
        {Green, 2100, Plain, 1, "next"},
        {Green, 500, Green, 1, "next"},
        {Navy, 500, Green, 1, "next"},
        {Green, 500, Navy, 1, "next"},
        {Red, 500, Green, 2, "held"},
        {Red, 500, Navy, 2, "held"},
        {Red, 2100, Green, 1, "next"},
        {Green, 500, Red, 1, "next"},
        {Red, 500, Red, 1, "next"},
        {Green, 500, Clear, 2, "held"},
        {Red, 2100, Clear, 1, ""},
    };
    TZorpQEForm& w = ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " then " << c.next << " after " << c.after);
        // The hold state is global and survives from row to row, so it is reset here; otherwise a
        // red row could block the first notice of the next one.
        statusHoldReleased = 1;
        lastStatusFlags = 0;
        now += 10'000;
        ASSERT_EQ(w.ShowStatusText(u"held", c.held), 1);
        now += c.after;
        EXPECT_EQ(w.ShowStatusText(u"next", c.next), c.result);
        EXPECT_EQ(statusText(), QString::fromLatin1(c.shown));
    }
    // A plain notice after the hold shows in the window-text colour, not bold.
    now += 10'000;
    w.ShowStatusText(u"done", Green);
    EXPECT_EQ(statusColour(), QColor(0, 128, 0));
    EXPECT_TRUE(w.StatusTextStatusBarLabel->font().bold());
    now += 2100;
    ASSERT_EQ(w.ShowStatusText(u"plain", Plain), 1);
    // Compared with the application's palette for this label instead of a fixed black, so the
    // check holds under a dark theme as well.
    EXPECT_EQ(statusColour(), QApplication::palette(w.StatusTextStatusBarLabel).color(QPalette::WindowText));
    EXPECT_FALSE(w.StatusTextStatusBarLabel->font().bold());
    // Red needs no wait, but the navy note after it does, hence the 10 seconds before that one.
    w.ShowStatusText(u"failed", Red);
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    now += 10'000;
    w.ShowStatusText(u"note", Navy);
    EXPECT_EQ(statusColour(), QColor(0, 0, 128));
}

TEST_F(StatusLine, TextIsFoldedPlainAndStripped)
{
    TZorpQEForm& w = ready();
    // A run of line feeds becomes a single space, while the carriage return at the end is kept.
    w.ShowStatusText(u"one\n\n\ntwo\nthree\r", 0);
    EXPECT_EQ(statusText(), QStringLiteral("one two three\r"));
    // Without 0x20 the text is shown literally: tags stay visible and the ampersand is not taken
    // as a shortcut mark. With 0x20 the tags are removed and the ampersand still stays.
    w.ShowStatusText(u"Save & Close <b>now</b>", 0);
    EXPECT_EQ(statusText(), QStringLiteral("Save & Close <b>now</b>"));
    EXPECT_EQ(w.StatusTextStatusBarLabel->textFormat(), Qt::PlainText);
    w.ShowStatusText(u"Save & <i>Close</i>", 0x20);
    EXPECT_EQ(statusText(), QStringLiteral("Save & Close"));
    // With 0x100 the folded text goes to the window title as well as to the line, which is why
    // "caption text" is still there after the empty calls below.
    w.ShowStatusText(u"caption\ntext", 0x100);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("caption text"));
    // Nothing to write leaves the line alone.
    EXPECT_EQ(w.ShowStatusText(u"", 0), 1);
    EXPECT_EQ(w.ShowStatusText(nullptr, 0), 1);
    EXPECT_EQ(statusText(), QStringLiteral("caption text"));
}

TEST_F(StatusLine, NotificationBoxedOnceAcrossRuns)
{
    // The last message shown is kept in the settings, so they have to be loaded before the first
    // notice is compared with it.
    ASSERT_TRUE(LoadSettings());
    ready();
    const char16_t* news = u"Version <b>14.1</b> is out";
    // 0x68 includes 0x20, so the box shows the text without its tags. The stored copy keeps them,
    // because the next notice is compared in its raw form.
    EXPECT_EQ(window->ShowStatusText(news, 0x68 | 0x80), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: New Update Notification");
    EXPECT_EQ(boxes.last().instruction, u"A new update notification is available:");
    EXPECT_EQ(boxes.last().content, u"Version 14.1 is out");
    EXPECT_EQ(boxes.last().icon, TaskIcon::Information);
    EXPECT_EQ(settings().quickUpdateCheckLastMessage.view(), std::u16string_view(news)) << "stored with its markup";
    // Past any hold, so the missing second box can only come from the remembered message.
    now += 10'000;
    window->ShowStatusText(news, 0x68 | 0x80);
    EXPECT_EQ(boxes.shown.size(), 1u);
    ASSERT_TRUE(SaveSettings());

    // The next run remembers it.
    window.reset();
    // Everything in memory goes with the old program; the new one can know the message only from
    // what SaveSettings() stored.
    program.reset();
    makeProgram();
    setProgramFolder(builtEngineFolder());
    ASSERT_TRUE(LoadSettings());
    ready();
    now += 10'000;
    window->ShowStatusText(news, 0x68 | 0x80);
    // `boxes` belongs to the fixture and outlives the restart, so the count continues from the
    // first run: still 1 here, 2 after a different text.
    EXPECT_EQ(boxes.shown.size(), 1u);
    now += 10'000;
    window->ShowStatusText(u"Version 14.2 is out", 0x48 | 0x80);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(settings().quickUpdateCheckLastMessage.view(), u"Version 14.2 is out");
}

TEST_F(StatusLine, MessageDialogAnswersAndMirror)
{
    TZorpQEForm& w = ready();
    boxes.answers.push_back({TaskButton::No, false, {}});
    // The answers come back as the Windows button numbers, 7 for No and 6 for Yes. An empty title
    // is replaced by the program's name.
    EXPECT_EQ(w.ShowMessageDialog(u"Go on?", u"", 0x4, u"Question", nullptr), 7);
    EXPECT_EQ(boxes.last().title, u"Zorp Vantor");
    EXPECT_EQ(boxes.last().icon, TaskIcon::Question);
    EXPECT_EQ(statusText(), QStringLiteral("Go on?"));
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(w.ShowMessageDialog(u"Go on?", nullptr, 0x4, nullptr, nullptr), 6);

    // An error without 0x400 answers 0 after its box; the mirror is red.
    now += 10'000;
    // With an empty text the instruction is mirrored in its place on the status line.
    EXPECT_EQ(w.ShowMessageDialog(u"", u"Zorp: Failed", 0x1, u"It failed.", nullptr), 0);
    EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
    EXPECT_EQ(statusText(), QStringLiteral("It failed."));
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    // The same kind of box with 0x400 added returns 1, the number of OK, instead of 0.
    EXPECT_EQ(w.ShowMessageDialog(u"Again", u"Zorp: Failed", 0x1 | 0x400, nullptr, nullptr), 1);

    // 0x100: no mirror; 0x200: no box.
    const std::size_t shown = boxes.shown.size();
    // "Again" left a red hold. Without this wait the line would stay unchanged whatever 0x100 did,
    // and "Status only" could not be written afterwards.
    now += 10'000;
    w.ShowMessageDialog(u"Boxed only", u"Zorp", 0x2 | 0x100, nullptr, nullptr);
    EXPECT_EQ(boxes.shown.size(), shown + 1);
    EXPECT_EQ(boxes.last().icon, TaskIcon::Information);
    EXPECT_EQ(statusText(), QStringLiteral("Again"));
    EXPECT_EQ(w.ShowMessageDialog(u"Status only", u"Zorp", 0x4 | 0x200, nullptr, nullptr), 0);
    EXPECT_EQ(boxes.shown.size(), shown + 1);
    EXPECT_EQ(statusText(), QStringLiteral("Status only"));
}

TEST_F(StatusLine, NoMessagesNoticeBoxes)
{
    TZorpQEForm& w = ready();
    w.ShowNoMessagesNotice(0x1 | 0x2 | 0x10);
    ASSERT_EQ(boxes.shown.size(), 2u);   // 0x2 names no notice
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: No Messages");
    EXPECT_EQ(boxes.shown[0].instruction, u"No messages available.");
    EXPECT_EQ(boxes.shown[1].instruction, u"HTML Tidy is not available in this DLL version.");
    for (const TaskDialogRequest& box : boxes.shown) EXPECT_EQ(box.icon, TaskIcon::Information);
}

TEST_F(StatusLine, DocumentFields)
{
    TZorpQEForm& w = ready();
    QLabel* field = w.DocModifiedStatusBarLabel;
    struct Case {
        int flags;
        bool notModified, readOnly;
        const char* shown;
    };
    // 0x4 derives the state from the two booleans, with read-only winning over unmodified; the
    // other rows pass false for both. When 0x1 and 0x2 come together, 0x2 wins. 0x80 empties the
    // field.
    const Case cases[] = {
        {0x1, false, false, "CHANGED"},       {0x2, false, false, "UNCHANGED"},   {0x20, false, false, "READ ONLY"},
        {0x4, true, true, "READ ONLY"},       {0x4, true, false, "UNCHANGED"},    {0x4, false, false, "CHANGED"},
        {0x80, false, false, ""},             {0x1 | 0x2, false, false, "UNCHANGED"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.UpdateDocumentStatus(c.flags, c.notModified, c.readOnly), 0);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.flags;
    }
    // A state already shown is not written again.
    w.UpdateDocumentStatus(0x1, false, false);
    // Changed behind the window's back: if the same state were written again, "touched" would be
    // lost. Going through 0x80 first makes the state differ, so the next 0x1 does write.
    field->setText(QStringLiteral("touched"));
    w.UpdateDocumentStatus(0x1, false, false);
    EXPECT_EQ(field->text(), QStringLiteral("touched"));
    w.UpdateDocumentStatus(0x80, false, false);
    w.UpdateDocumentStatus(0x1, false, false);
    EXPECT_EQ(field->text(), QStringLiteral("CHANGED"));

    // Caret and insert mode follow the current view's events.
    fileinfoclass* document = showBlankDocument();
    document->editDocument->setText(u"first\nsecond line");
    // The editor counts lines and columns from 0 and the field from 1, so (1, 3) reads "2: 4".
    w.LMDEdit1->setCursorPosition(1, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.DocLocationStatusBarLabel->text(), QStringLiteral("2: 4"));
    click(w.EditorStatusBarInsOvrLabel);
    EXPECT_TRUE(w.LMDEdit1->overwriteMode());
    EXPECT_EQ(w.EditorStatusBarInsOvrLabel->text(), QStringLiteral("OVR"));
    click(w.EditorStatusBarInsOvrLabel);
    EXPECT_EQ(w.EditorStatusBarInsOvrLabel->text(), QStringLiteral("INS"));
    // The other pane's view is not the current one.
    w.LMDEdit2->setOverwriteMode(true);
    // Reported by hand for the second pane. That view is in overwrite mode, so taking it for the
    // current one would show "OVR".
    w.LMDEditStatusChanged(w.LMDEdit2, 0x8);
    EXPECT_EQ(w.EditorStatusBarInsOvrLabel->text(), QStringLiteral("INS"));
    w.UpdateDocumentStatus(0x40, false, false);
    EXPECT_EQ(field->text(), QStringLiteral("CHANGED")) << "written by the program: changed";

    // Nothing before start-up has finished.
    state().startupFinished = 0;
    // 0x80 would normally empty the field; the return of 1 and the kept text show that the call
    // was turned away.
    EXPECT_EQ(w.UpdateDocumentStatus(0x80, false, false), 1);
    EXPECT_EQ(field->text(), QStringLiteral("CHANGED"));
}

TEST_F(StatusLine, CaptionFollowsTheCurrentDocument)
{
    TZorpQEForm& w = ready();
    fileinfoclass* document = showBlankDocument();
    document->editDocument->setModified(false);
    // A null document stands for the current one.
    w.UpdateCaption(nullptr, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zorp Vantor v14.05 - [Untitled]"));
    EXPECT_EQ(w.captionText.view(), u"Zorp Vantor v14.05 - [Untitled]");
    // A keystroke modifies it: caption, state field and tab mark follow.
    document->flags |= fileinfoclass::Provisional;
    w.LMDEdit1->setFocus();
    typeKey(w.LMDEdit1, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zorp Vantor v14.05 - [Untitled]**"));
    EXPECT_EQ(w.DocModifiedStatusBarLabel->text(), QStringLiteral("CHANGED"));
    EXPECT_FALSE(document->flags & fileinfoclass::Provisional) << "a written-in placeholder stays open";
    // Another document than the row's current one changes nothing.
    fileinfoclass other(GetDocumentList(state()));
    // The null result means that no caption was made, so the title of the current document stays.
    EXPECT_EQ(w.MakeCaptionText(nullptr, &other), nullptr);
    document->path.setString(u"/home/user/page.html");
    document->editDocument->setReadOnly(true);
    w.UpdateCaption(nullptr, document);
    // The mark for unsaved changes comes before the read-only mark, and both can appear together.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zorp Vantor v14.05 - /home/user/page.html** - [READ-ONLY]"));
    state().closing = 1;
    w.UpdateCaption(nullptr, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("[shutting down]"));
    // While closing, the title gets a fixed text, but `captionText` keeps the last real caption.
    EXPECT_EQ(w.captionText.view(), u"Zorp Vantor v14.05 - /home/user/page.html** - [READ-ONLY]");
    state().closing = 0;
}

TEST_F(StatusLine, ReadOnlyRefusal)
{
    TZorpQEForm& w = ready();
    fileinfoclass* document = showBlankDocument();
    QsciScintilla* view = w.LMDEdit1;
    EXPECT_TRUE(w.CanEditView(view, 0));
    // CanEditView takes the view by reference and may replace it, so even the null case needs a
    // variable.
    QsciScintilla* none = nullptr;
    EXPECT_FALSE(w.CanEditView(none, 0));

    // A read-only other view hands over to the current one.
    QsciScintilla* other = w.LMDEdit2;
    other->setReadOnly(true);
    // The call succeeds by changing `other` to the current view. A caller has to go on with the
    // variable, not with the view it first put there.
    EXPECT_TRUE(w.CanEditView(other, 1));
    EXPECT_EQ(other, w.LMDEdit1);

    document->editDocument->setReadOnly(true);
    now += 10'000;
    view = w.LMDEdit1;
    EXPECT_FALSE(w.CanEditView(view, 0));
    EXPECT_EQ(statusText(), QStringLiteral("Cannot do this with a read-only document or view."));
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    // 0x12 is the red kind, 0x2, together with 0x10.
    EXPECT_EQ(lastStatusFlags, 0x12u);
}
