/*
 * Exercises the task dialog on three levels: the request's own button logic, the Qt window built
 * from a request, and showTaskDialog, which can answer without a window. Most cases start from one
 * Yes/No request, change a few fields, and then read back widgets or the resulting
 * TaskDialogAnswer. The answering tests work through state that outlives a single test, namely the
 * answer hook, the environment variable with scripted answers and the unattended switch, so they
 * put back what they change. They also count on Qt's offscreen platform, where dialogsCanShow() is
 * false and showTaskDialog has to work out an answer by itself.
 */
#include "platform/taskdialog/taskdialog.h"
#include "platform/taskdialog/taskdialoganswers.h"
#include "platform/taskdialog/taskdialogtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

// The call gives no length, so Qt reads up to the terminating zero; only zero-terminated text may
// be passed.
QString q(const char16_t* text) { return QString::fromUtf16(text); }

// Default button, escape button and input type stay at the request's own defaults. Tests lean on
// that: without a default button the first id is the answer, and without an input type there is no
// input field.
TaskDialogRequest yesNoRequest()
{
    TaskDialogRequest r;
    r.title = u"Zorp: Question";
    r.instruction = u"Save the file?";
    r.content = u"The file changed.";
    r.icon = TaskIcon::Question;
    r.commonButtons = {TaskButton::Yes, TaskButton::No};
    return r;
}

void pressEscape(QWidget& w)
{
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack and the caller can check the dialog straight away.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

}  // namespace

// Ids list the custom buttons first, numbered from 100 in the order given, then the common buttons
// in theirs. The default answer is defaultButton if that id is in the list, otherwise the first
// id. With two custom buttons and {6, 7, 2} the list is 100, 101, 6, 7, 2; a default of 0 matches
// none of them, so the answer is 100.
TEST(TaskDialogRequest, ButtonOrderAndDefaultAnswer)
{
    struct Case {
        std::vector<int> common;
        std::vector<std::u16string> custom;
        int defaultButton;
        std::vector<int> ids;
        int answer;
    };
    const Case cases[] = {
        {{}, {}, -1, {1}, 1},                                  // no button at all shows OK
        {{6, 7}, {}, -1, {6, 7}, 6},
        {{6, 7}, {}, 7, {6, 7}, 7},
        {{6, 7, 2}, {u"&Save", u"Do&n't Save"}, 0, {100, 101, 6, 7, 2}, 100},  // 0 names no button
        {{2}, {u"&Reload", u"Do&n't Reload"}, 101, {100, 101, 2}, 101},
    };
    for (const Case& c : cases) {
        TaskDialogRequest r;
        r.commonButtons = c.common;
        r.customButtons = c.custom;
        r.defaultButton = c.defaultButton;
        EXPECT_EQ(r.buttonIds(), c.ids);
        EXPECT_EQ(r.defaultAnswer(), c.answer);
    }
}

TEST(TaskDialog, ShowsTextsButtonsAndAnswersTheClickedButton)
{
    TaskDialogRequest r = yesNoRequest();
    r.customButtons = {u"&Save", u"Do&n't Save"};
    r.footer = u"Changes will be lost if not saved.";
    r.footerIcon = TaskIcon::Warning;
    TaskDialog dialog(r, nullptr);
    EXPECT_EQ(dialog.windowTitle(), q(u"Zorp: Question"));
    EXPECT_EQ(dialog.instructionLabel()->text(), q(u"Save the file?"));
    EXPECT_EQ(dialog.contentLabel()->text(), q(u"The file changed."));
    EXPECT_EQ(dialog.footerLabel()->text(), q(u"Changes will be lost if not saved."));
    EXPECT_EQ(dialog.button(100)->text(), q(u"&Save"));
    EXPECT_EQ(dialog.button(101)->text(), q(u"Do&n't Save"));
    EXPECT_EQ(dialog.button(6)->text(), q(u"&Yes"));
    // An id the request does not contain gives null, so a caller must test the pointer before
    // using it.
    EXPECT_EQ(dialog.button(2), nullptr);
    // The request names no default button, so the mark goes to the first id, which is custom
    // button 100 and not Yes.
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.button(100))->isDefault());
    dialog.show();
    // click() runs the connected handlers before it returns, so the closed window and the answer
    // can be checked without an event loop.
    dialog.button(101)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.answer().button, 101);
}

// An escapeButton of 0 means that neither the Escape key nor the close box may end the dialog. Any
// other value tried here becomes the result, even though the request shows only Yes and No: the
// escape answer need not belong to a visible button.
TEST(TaskDialog, EscapeAndCloseBoxAnswerOnlyWhenAllowed)
{
    for (int escape : {0, TaskButton::Cancel, TaskButton::Ok}) {
        TaskDialogRequest r = yesNoRequest();
        r.escapeButton = escape;
        TaskDialog dialog(r, nullptr);
        dialog.show();
        pressEscape(dialog);
        EXPECT_EQ(dialog.isVisible(), escape == 0);
        // While nothing has closed the dialog its result is still 0, so the same comparison covers
        // the refused case and the two accepted ones.
        EXPECT_EQ(dialog.result(), escape);
        // Escape has closed the dialog in the accepted cases, so it must be shown again before the
        // close box can be tried; in the refused case it is still open and this changes nothing.
        dialog.show();
        dialog.close();
        EXPECT_EQ(dialog.isVisible(), escape == 0);
        // With an escape button of 0 the dialog has survived both attempts, and hiding it directly
        // is the way left to take it off the screen.
        dialog.hide();
    }
}

TEST(TaskDialog, VerificationBoxReportsEachClick)
{
    TaskDialogRequest r = yesNoRequest();
    r.verificationText = u"Do not ask again";
    r.verificationChecked = true;
    TaskDialog dialog(r, nullptr);
    std::vector<bool> clicks;
    dialog.onVerificationClicked = [&](bool checked) { clicks.push_back(checked); };
    ASSERT_NE(dialog.verificationBox(), nullptr);
    EXPECT_TRUE(dialog.verificationBox()->isChecked());
    dialog.verificationBox()->click();
    dialog.verificationBox()->click();
    // The box starts ticked, so the first click reports false and the second true. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(clicks, (std::vector<bool>{false, true}));
    EXPECT_TRUE(dialog.answer().verificationChecked);
}

// Parts the request does not ask for are not created at all, and their accessors return null
// instead of a hidden widget.
TEST(TaskDialog, NoVerificationBoxWithoutText)
{
    TaskDialog dialog(yesNoRequest(), nullptr);
    EXPECT_EQ(dialog.verificationBox(), nullptr);
    EXPECT_EQ(dialog.inputField(), nullptr);
    EXPECT_EQ(dialog.expanderButton(), nullptr);
    EXPECT_EQ(dialog.footerLabel(), nullptr);
}

// An untouched field must give back exactly the text it was started with, whatever widget stands
// behind the type. This pins the date and time formats (2024-02-29, 13:45:00), the line break in a
// memo, and a combo list whose text comes back although the request sets no choices.
TEST(TaskDialog, InputFieldsStartWithAndReturnTheText)
{
    struct Case {
        TaskInputType type;
        std::u16string text;
    };
    const Case cases[] = {
        {TaskInputType::Edit, u"name"},     {TaskInputType::Memo, u"line 1\nline 2"},
        {TaskInputType::ComboEdit, u"one"}, {TaskInputType::ComboList, u"two"},
        {TaskInputType::Date, u"2024-02-29"}, {TaskInputType::Time, u"13:45:00"},
        {TaskInputType::Password, u"secret"}, {TaskInputType::Custom, u"x"},
    };
    for (const Case& c : cases) {
        TaskDialogRequest r = yesNoRequest();
        r.inputType = c.type;
        r.inputText = c.text;
        TaskDialog dialog(r, nullptr);
        ASSERT_NE(dialog.inputField(), nullptr);
        EXPECT_EQ(dialog.answer().inputText, c.text) << static_cast<int>(c.type);
    }
    TaskDialogRequest r = yesNoRequest();
    r.inputType = TaskInputType::Edit;
    TaskDialog dialog(r, nullptr);
    // The cast relies on the Edit type being built as a QLineEdit; another widget class there
    // would make this line undefined behaviour.
    static_cast<QLineEdit*>(dialog.inputField())->setText(QStringLiteral("typed"));
    EXPECT_EQ(dialog.answer().inputText, u"typed");
}

TEST(TaskDialog, ExpanderSwitchesCaptionAndText)
{
    TaskDialogRequest r = yesNoRequest();
    r.expandedText = u"Details";
    r.collapsedCaption = u"More...";
    r.expandedCaption = u"Less...";
    TaskDialog dialog(r, nullptr);
    // A child widget counts as visible only while its window is shown. Without this call the check
    // for the collapsed label would pass for the wrong reason and the one after the click would
    // fail.
    dialog.show();
    EXPECT_EQ(dialog.expanderButton()->text(), q(u"More..."));
    EXPECT_FALSE(dialog.expandedLabel()->isVisible());
    dialog.expanderButton()->click();
    EXPECT_EQ(dialog.expanderButton()->text(), q(u"Less..."));
    EXPECT_TRUE(dialog.expandedLabel()->isVisible());
    dialog.expanderButton()->click();
    EXPECT_EQ(dialog.expanderButton()->text(), q(u"More..."));
    dialog.hide();
}

// The plain flag wins over the texts: instruction and footer are set in the request, yet no label
// is made for them, while the content is shown as usual.
TEST(TaskDialog, PlainBoxShowsNoInstructionOrFooter)
{
    TaskDialogRequest r = yesNoRequest();
    r.plain = true;
    r.footer = u"ignored";
    TaskDialog dialog(r, nullptr);
    EXPECT_EQ(dialog.instructionLabel(), nullptr);
    EXPECT_EQ(dialog.footerLabel(), nullptr);
    EXPECT_EQ(dialog.contentLabel()->text(), q(u"The file changed."));
}

// An anchor with an http or https address is written anew with a lower-case tag and an escaped
// address. With another scheme the tag is dropped and its inner text kept, so the file link leaves
// just "open". Everything else is escaped, including markup inside an anchor, an anchor that is
// never closed, and <abbr>, which merely begins like one. Line feeds become <br>.
TEST(TaskDialogText, OnlyHttpAnchorsBecomeLinks)
{
    struct Case {
        const char16_t* text;
        const char16_t* html;
    };
    const Case cases[] = {
        {u"a < b & c\nd", u"a &lt; b &amp; c<br>d"},
        {u"see <a href=\"https://example.com/?a=1&b=2\">the page</a>.",
         u"see <a href=\"https://example.com/?a=1&amp;b=2\">the page</a>."},
        {u"<A HREF=\"http://example.com\">x</A>", u"<a href=\"http://example.com\">x</a>"},
        {u"<a href=\"file:///etc/passwd\">open</a>", u"open"},
        {u"<a href=\"javascript:alert(1)\"><b>x</b></a>", u"&lt;b&gt;x&lt;/b&gt;"},
        {u"<script>alert(1)</script>", u"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {u"unclosed <a href=\"https://example.com\">x", u"unclosed &lt;a href=&quot;https://example.com&quot;&gt;x"},
        {u"<abbr>x</a>", u"&lt;abbr&gt;x&lt;/a&gt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(taskDialogRichText(c.text), q(c.html)) << q(c.text).toStdString();
}

TEST(TaskDialogText, LinksOffShowMarkupAsItStands)
{
    TaskDialogRequest r = yesNoRequest();
    r.content = u"<a href=\"https://example.com\">x</a> <b>y</b>";
    TaskDialog plain(r, nullptr);
    // A QLabel left to its default format guesses whether its text is rich, and would render this
    // markup; the format has to be set explicitly for the tags to appear as typed.
    EXPECT_EQ(plain.contentLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain.contentLabel()->text(), q(r.content.c_str()));
    r.linksActive = true;
    TaskDialog linked(r, nullptr);
    EXPECT_EQ(linked.contentLabel()->textFormat(), Qt::RichText);
    EXPECT_EQ(linked.contentLabel()->text(), q(u"<a href=\"https://example.com\">x</a> &lt;b&gt;y&lt;/b&gt;"));
}

TEST(TaskDialogAnswers, HookSeesTheRequestAndAnswers)
{
    std::vector<TaskDialogRequest> shown;
    TaskDialogAnswerHook previous = setTaskDialogAnswerHook([&](const TaskDialogRequest& r) {
        shown.push_back(r);
        return TaskDialogAnswer{7, true, u"typed"};
    });
    const TaskDialogAnswer answer = showTaskDialog(yesNoRequest(), nullptr);
    // The hook holds a reference to the local vector, so the earlier hook is put back before the
    // first ASSERT, which could leave the test early.
    setTaskDialogAnswerHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].instruction, u"Save the file?");
    EXPECT_EQ(answer.button, 7);
    EXPECT_EQ(answer.inputText, u"typed");
}

// Each call takes the next entry of the list. "7" has no text, so the request's own "start" is
// returned; "100:my text" replaces it; "bad" is skipped without using up a call; "2" is accepted
// although the request has no such button. The fourth call finds the list empty and gets the
// default answer, the first custom button, 100.
TEST(TaskDialogAnswers, ScriptedAnswersThenDefaults)
{
    ::setenv(TaskDialogAnswersVariable, "7,100:my text,bad,2", 1);
    TaskDialogRequest r = yesNoRequest();
    r.customButtons = {u"&Other"};
    r.inputText = u"start";
    std::vector<std::pair<int, std::u16string>> answers;
    for (int i = 0; i < 4; ++i) {
        const TaskDialogAnswer a = showTaskDialog(r, nullptr);
        answers.emplace_back(a.button, a.inputText);
    }
    ::unsetenv(TaskDialogAnswersVariable);
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::u16string>>{
                           {7, u"start"}, {100, u"my text"}, {2, u"start"}, {100, u"start"}}));
}

TEST(TaskDialogAnswers, WithoutDisplayTheDefaultAnswerIsTaken)
{
    // On a platform with a real display the call below could open a window and wait for a person,
    // so the test stops here instead of hanging.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    TaskDialogRequest r = yesNoRequest();
    r.defaultButton = TaskButton::No;
    r.verificationText = u"Remember";
    r.verificationChecked = true;
    const TaskDialogAnswer a = showTaskDialog(r, nullptr);
    EXPECT_EQ(a.button, TaskButton::No);
    EXPECT_TRUE(a.verificationChecked);
}

// A box whose default answer does again what failed would be asked for ever
// without a person: its cancelling answer is taken instead.
TEST(TaskDialogAnswers, WithoutAPersonARetryDefaultCancels)
{
    struct Case {
        std::vector<std::u16string> custom;
        std::vector<int> common;
        int defaultButton;
        int escape;
        int answer;
    };
    // The first and last rows differ only in their captions, and both default to button 100. "Try
    // Again" is treated as a retry and gives way to Cancel, while "Reload" is not and stays. Where
    // no escape button is set, Abort or Cancel is picked from the common buttons.
    const Case cases[] = {
        {{u"&Try Again", u"Cancel Opening &All"}, {TaskButton::Cancel}, -1, TaskButton::Cancel, TaskButton::Cancel},
        {{}, {TaskButton::Retry, TaskButton::Cancel}, TaskButton::Retry, TaskButton::Cancel, TaskButton::Cancel},
        {{}, {TaskButton::Abort, TaskButton::Retry, TaskButton::Ignore}, TaskButton::Retry, 0, TaskButton::Abort},
        {{}, {TaskButton::Cancel, TaskButton::TryAgain, TaskButton::Continue}, TaskButton::TryAgain, 0,
         TaskButton::Cancel},
        {{u"&Reload", u"Do&n't Reload"}, {TaskButton::Cancel}, -1, TaskButton::Cancel, TaskButton::FirstCustom},
    };
    for (const bool unattended : {false, true}) {
        // Without a display, and with a display in a run nobody watches.
        setTaskDialogsUnattended(unattended);
        EXPECT_EQ(dialogsCanShow(), false);
        for (const Case& c : cases) {
            TaskDialogRequest r;
            r.customButtons = c.custom;
            r.commonButtons = c.common;
            r.defaultButton = c.defaultButton;
            r.escapeButton = c.escape;
            EXPECT_EQ(showTaskDialog(r, nullptr).button, c.answer) << c.defaultButton;
        }
    }
    setTaskDialogsUnattended(false);
    // Scripted answers are taken as given: the script may retry once on purpose.
    ::setenv(TaskDialogAnswersVariable, "100", 1);
    TaskDialogRequest r;
    r.customButtons = {u"&Try Again"};
    r.commonButtons = {TaskButton::Cancel};
    r.escapeButton = TaskButton::Cancel;
    EXPECT_EQ(showTaskDialog(r, nullptr).button, TaskButton::FirstCustom);
    // The single scripted entry is used up, so this call falls back to the unattended rule and
    // cancels instead of answering 100 again.
    EXPECT_EQ(showTaskDialog(r, nullptr).button, TaskButton::Cancel);
    ::unsetenv(TaskDialogAnswersVariable);
}
