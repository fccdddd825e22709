/*
 * Checks how a message call is turned into a dialog request. An AnswerRecorder catches the
 * TaskDialogRequest that TaskMessageBox or PlainMessageBox builds from the type word, the texts
 * and an optional JkTDInfo, and supplies the answers a test has queued, or the default answer when
 * there are none. The JkTDInfo works in both directions: it adds buttons, footer, input and check
 * box to the request, and the call writes results, input text and changed flags back into it.
 * Further tests cover the helpers that choose a parent window or fill in footers and error texts.
 */
#include "app/saveerror.h"
#include "app/taskmessagebox.h"

#include "answerrecorder.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

std::vector<std::u16string> captions(std::initializer_list<const char16_t*> list)
{
    return {list.begin(), list.end()};
}

}  // namespace

TEST(TaskMessageBox, TypeWordGivesButtonsIconAndEscape)
{
    // The last hex digit of type picks the buttons and the one before it the icon. For 0x35, 5
    // gives buttons 4 and 2, and 3 gives the warning icon. Digit 7 for buttons gives an empty set,
    // and digit 5 for icons gives none. Escape answers 2 even where the set has no button 2, as
    // for 0x10024; in this table just the empty set has 0.
    struct Case {
        unsigned type;
        std::vector<int> buttons;
        TaskIcon icon;
        int escape;
    };
    const Case cases[] = {
        {0x10010, {1}, TaskIcon::Error, 2},
        {0x10021, {1, 2}, TaskIcon::Question, 2},
        {0x2, {4, 2}, TaskIcon::None, 2},
        {0x35, {4, 2}, TaskIcon::Warning, 2},
        {0x46, {4, 2}, TaskIcon::Information, 2},
        {0x10023, {6, 7, 2}, TaskIcon::Question, 2},
        {0x10024, {6, 7}, TaskIcon::Question, 2},
        {0x10007, {}, TaskIcon::None, 0},
        {0x50, {1}, TaskIcon::None, 2},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        TaskMessageBox(nullptr, u"text", u"Zorp: Caption", c.type, u"Instruction", nullptr);
        const TaskDialogRequest& r = recorder.last();
        EXPECT_EQ(r.commonButtons, c.buttons) << std::hex << c.type;
        EXPECT_EQ(r.icon, c.icon) << std::hex << c.type;
        EXPECT_EQ(r.escapeButton, c.escape) << std::hex << c.type;
        EXPECT_EQ(r.title, u"Zorp: Caption");
        EXPECT_EQ(r.instruction, u"Instruction");
        EXPECT_EQ(r.content, u"text");
        EXPECT_FALSE(r.plain);
    }
}

TEST(TaskMessageBox, AnswersTheChosenButton)
{
    AnswerRecorder recorder;
    // Used up in order, one per message: the button, the state of the check box and the input
    // text.
    recorder.answers = {{TaskButton::No, false, {}}, {TaskButton::Cancel, false, {}}};
    EXPECT_EQ(TaskMessageBox(nullptr, u"Quit?", u"Zorp: Quit", 0x10024), TaskButton::No);
    EXPECT_EQ(TaskMessageBox(nullptr, u"Quit?", u"Zorp: Quit", 0x10024), TaskButton::Cancel);  // Escape
}

TEST(TaskMessageBox, CaptionStandsInForAMissingInstruction)
{
    AnswerRecorder recorder;
    // Null and empty differ: a null instruction is replaced by the caption, while an empty one, as
    // in the second call, stays empty. Null text becomes empty content.
    TaskMessageBox(nullptr, nullptr, u"Zorp: Question", 0x10021, nullptr, nullptr);
    EXPECT_EQ(recorder.last().instruction, u"Zorp: Question");
    EXPECT_EQ(recorder.last().content, u"");
    TaskMessageBox(nullptr, u"text", u"Zorp: Question", 0x10021, u"", nullptr);
    EXPECT_EQ(recorder.last().instruction, u"");
}

TEST(TaskMessageBox, RecordButtonSets)
{
    struct Case {
        unsigned flags;
        unsigned type;
        bool ownButton;
        std::vector<std::u16string> custom;
        std::vector<int> common;
        int escape;
        int answer;
    };
    // Here 0x200 brings Save and Don't Save, 0x800 Reload and Don't Reload, 0x1000 adds Reload
    // All, 0x400 holds back Cancel, 0x8 adds Cancel and 0x10 removes Ok. Both sets drop Ok and add
    // Cancel themselves: type 0x30 alone would give Ok, yet with 0x800 button 2 is expected. In
    // 0x1C00, which is 0x1000, 0x800 and 0x400, no common button is left, so Escape is 0. Custom
    // buttons are numbered from 100, and the first one is the default answer if there is one.
    const Case cases[] = {
        {0x200, 0x10024, false, captions({u"&Save", u"Do&n't Save"}), {6, 7, 2}, 2, 100},
        {0x600, 0x10024, false, captions({u"&Save", u"Do&n't Save"}), {6, 7}, 0, 100},
        {0x200, 0x10030, true, captions({u"&Save", u"Do&n't Save", u"Mine"}), {2}, 2, 100},
        {0x800, 0x30, false, captions({u"&Reload", u"Do&n't Reload"}), {2}, 2, 100},
        {0x1C00, 0x30, false, captions({u"&Reload", u"Do&n't Reload", u"Reload &All"}), {}, 0, 100},
        {0x8, 0x10024, false, {}, {6, 7, 2}, 2, 6},
        {0x10, 0x10021, false, {}, {2}, 2, 2},
        {0x10, 0x10020, true, captions({u"Mine"}), {}, 0, 100},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        JkTDInfo info;
        info.flags = c.flags;
        // Added before the call but listed after the set: Mine comes behind Save and Don't Save.
        if (c.ownButton) info.addButton(u"Mine");
        // A null caption adds no button; none of the expected lists has an entry for it.
        info.addButton(nullptr);
        TaskMessageBox(nullptr, u"Save changes?", u"Zorp: Save", c.type, nullptr, &info);
        const TaskDialogRequest& r = recorder.last();
        EXPECT_EQ(r.customButtons, c.custom) << std::hex << c.flags;
        EXPECT_EQ(r.commonButtons, c.common) << std::hex << c.flags;
        EXPECT_EQ(r.escapeButton, c.escape) << std::hex << c.flags;
        EXPECT_EQ(r.defaultAnswer(), c.answer) << std::hex << c.flags;
    }
}

TEST(TaskMessageBox, SaveSetChangesTheRecord)
{
    AnswerRecorder recorder;
    JkTDInfo info;
    info.flags = JkTDInfo::SaveButtons;
    TaskMessageBox(nullptr, u"t", u"c", 0x10024, nullptr, &info);
    // The call widens the flags in the caller's own record, so a record used again starts from
    // these. In the second half NoCancel keeps AddCancel out, and the default becomes 100 instead
    // of 0.
    EXPECT_EQ(info.flags, JkTDInfo::SaveButtons | JkTDInfo::RemoveOk | JkTDInfo::AddCancel);
    EXPECT_EQ(info.defaultButton, 0);
    JkTDInfo reload;
    reload.flags = JkTDInfo::ReloadButtons | JkTDInfo::NoCancel;
    TaskMessageBox(nullptr, u"t", u"c", 0, nullptr, &reload);
    EXPECT_EQ(reload.flags, JkTDInfo::ReloadButtons | JkTDInfo::NoCancel | JkTDInfo::RemoveOk);
    EXPECT_EQ(reload.defaultButton, 100);
}

TEST(TaskMessageBox, RecordDefaultsAndFields)
{
    QWidget window;
    JkTDInfo info(&window);
    EXPECT_TRUE(info.instruction.isEmpty());
    EXPECT_EQ(info.footerText.type, VariableStore::TypeUndefined);
    EXPECT_EQ(info.footerIcon, 0);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.results, 0u);
    EXPECT_EQ(info.defaultButton, -1);
    EXPECT_EQ(info.customButtons, nullptr);
    EXPECT_EQ(info.parentWindow, &window);
    EXPECT_EQ(info.useParentWindow, 0);
    EXPECT_EQ(info.inputType, JkTDInfo::InputNone);
    EXPECT_EQ(info.verificationText, nullptr);

    AnswerRecorder recorder;
    info.setInstruction(u"Instruction");
    info.setFooterInfo(u"Footer");
    info.setExpandedText(u"Details");
    info.defaultButton = TaskButton::Cancel;
    // The instruction in the record wins over the argument. More... and Less... are filled in
    // because the record has no captions yet.
    TaskMessageBox(nullptr, u"text", u"Zorp: Caption", 0x10021, u"argument", &info);
    const TaskDialogRequest& r = recorder.last();
    EXPECT_EQ(r.instruction, u"Instruction");
    EXPECT_EQ(r.footer, u"Footer");
    EXPECT_EQ(r.footerIcon, TaskIcon::Information);
    EXPECT_EQ(r.expandedText, u"Details");
    EXPECT_EQ(r.collapsedCaption, u"More...");
    EXPECT_EQ(r.expandedCaption, u"Less...");
    EXPECT_EQ(r.defaultAnswer(), TaskButton::Cancel);

    info.setFooterWarning(u"Careful");
    info.collapsedCaption.setString(u"Show");
    info.expandedCaption.setString(u"Hide");
    TaskMessageBox(nullptr, u"text", u"Zorp: Caption", 0x10021, nullptr, &info);
    EXPECT_EQ(recorder.last().footerIcon, TaskIcon::Warning);
    EXPECT_EQ(recorder.last().collapsedCaption, u"Show");
    EXPECT_EQ(recorder.last().expandedCaption, u"Hide");
    EXPECT_EQ(recorder.last().instruction, u"Instruction");   // not a "once" text
}

TEST(TaskMessageBox, OnceTextsShowOnlyInTheFirstMessage)
{
    AnswerRecorder recorder;
    JkTDInfo info;
    info.setInstructionOnce(u"First instruction");
    info.setFooterWarning(u"Footer once", 1);
    info.setExpandedText(u"Details once", 1);
    // The same record is used twice: after the first message its once texts are gone, so the
    // second takes the instruction from the argument and has no footer or details.
    for (int i = 0; i < 2; ++i) TaskMessageBox(nullptr, u"text", u"Zorp: Caption", 0x40, u"argument", &info);
    EXPECT_EQ(recorder.shown[0].instruction, u"First instruction");
    EXPECT_EQ(recorder.shown[0].footer, u"Footer once");
    EXPECT_EQ(recorder.shown[0].expandedText, u"Details once");
    EXPECT_EQ(recorder.shown[1].instruction, u"argument");
    EXPECT_EQ(recorder.shown[1].footer, u"");
    EXPECT_EQ(recorder.shown[1].expandedText, u"");
    EXPECT_EQ(info.flags & 0xE0u, 0u);
}

TEST(TaskMessageBox, EmptyValuesShowNothing)
{
    struct Case {
        void (*set)(VariableStore&);
        bool shown;
    };
    const Case cases[] = {
        {[](VariableStore& v) { v.setType(VariableStore::TypeUndefined); }, false},
        {[](VariableStore& v) { v.setString(u""); }, false},
        {[](VariableStore& v) { v.setType(VariableStore::TypeArray); }, false},
        {[](VariableStore& v) { v.setInt(0); }, false},      {[](VariableStore& v) { v.setDouble(0.0); }, false},
        {[](VariableStore& v) { v.setInt(12); }, true},      {[](VariableStore& v) { v.setDouble(2.5); }, true},
    };
    // Matched to cases by index, so both arrays must keep the same order and length. Numbers are
    // turned into text, a double with six decimals, but zero counts as empty and shows no 0.
    const char16_t* texts[] = {u"", u"", u"", u"", u"", u"12", u"2.500000"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        AnswerRecorder recorder;
        JkTDInfo info;
        cases[i].set(info.footerText);
        TaskMessageBox(nullptr, u"text", u"c", 0, nullptr, &info);
        EXPECT_EQ(recorder.last().footer, texts[i]) << i;
        EXPECT_EQ(info.footerText.isEmpty(), !cases[i].shown) << i;
    }
}

TEST(TaskMessageBox, VerificationBoxInAndOut)
{
    AnswerRecorder recorder;
    JkTDInfo info;
    info.verificationText = std::make_unique<StrStoreW>(u"Do not show again");
    // This flag works both ways: it sets the box before the message and afterwards holds what the
    // user left. The first answer unticks the box, so the second message opens unticked; that one
    // is answered ticked, which sets both the flag and the result bit.
    info.flags = JkTDInfo::VerificationChecked;
    recorder.answers = {{TaskButton::Ok, false, {}}, {TaskButton::Ok, true, {}}};

    TaskMessageBox(nullptr, u"text", u"c", 0x40, nullptr, &info);
    EXPECT_EQ(recorder.last().verificationText, u"Do not show again");
    EXPECT_TRUE(recorder.last().verificationChecked);
    EXPECT_EQ(info.flags & JkTDInfo::VerificationChecked, 0u);
    EXPECT_EQ(info.results & JkTDInfo::VerificationResult, 0u);

    TaskMessageBox(nullptr, u"text", u"c", 0x40, nullptr, &info);
    EXPECT_FALSE(recorder.last().verificationChecked);
    EXPECT_EQ(info.flags & JkTDInfo::VerificationChecked, JkTDInfo::VerificationChecked);
    EXPECT_EQ(info.results & JkTDInfo::VerificationResult, JkTDInfo::VerificationResult);

    // Updates the result bit directly, without a message; a null record is accepted, as the next
    // call shows.
    TaskMessageBoxVerifyClick(&info, false);
    EXPECT_EQ(info.results & JkTDInfo::VerificationResult, 0u);
    TaskMessageBoxVerifyClick(nullptr, true);
}

TEST(TaskMessageBox, InputTextComesBackAlsoOnCancel)
{
    AnswerRecorder recorder;
    JkTDInfo info;
    // An edit field pushes other parts aside: the check box text and the links flag set below do
    // not reach the request, and Escape is 0 although Cancel was added.
    info.inputType = JkTDInfo::InputEdit;
    info.inputText.setString(u"start");
    info.verificationText = std::make_unique<StrStoreW>(u"ignored here");
    info.flags = JkTDInfo::LinksActive | JkTDInfo::AddCancel;
    recorder.answers = {{TaskButton::Cancel, false, u"typed"}};
    EXPECT_EQ(TaskMessageBox(nullptr, u"Name?", u"Zorp: Name", 0x20, nullptr, &info), TaskButton::Cancel);
    const TaskDialogRequest& r = recorder.last();
    EXPECT_EQ(r.inputType, TaskInputType::Edit);
    EXPECT_EQ(r.inputText, u"start");
    EXPECT_EQ(r.commonButtons, (std::vector<int>{TaskButton::Ok, TaskButton::Cancel}));
    EXPECT_EQ(r.escapeButton, 0);
    EXPECT_FALSE(r.linksActive);
    EXPECT_EQ(r.verificationText, u"");
    EXPECT_EQ(r.icon, TaskIcon::Question);
    EXPECT_EQ(info.inputText.type, VariableStore::TypeString);
    // The typed text replaces the initial one even though Cancel was chosen, so a caller has to
    // look at the returned button before using it.
    EXPECT_EQ(*info.inputText.getStringValue(), u"typed");
}

TEST(TaskMessageBox, LinksOnlyWhenTheCallerSaysSo)
{
    struct Case {
        void (*prepare)(JkTDInfo&);
        bool links;
    };
    // Passing 2 to a setter turns links on; passing 1, which marks a once text, does not, and
    // neither does an anchor in the message text, which is there in each row.
    const Case cases[] = {
        {[](JkTDInfo&) {}, false},
        {[](JkTDInfo& i) { i.setFooterInfo(u"see <a href=\"https://example.com\">here</a>", 2); }, true},
        {[](JkTDInfo& i) { i.setExpandedText(u"x", 2); }, true},
        {[](JkTDInfo& i) { i.setFooterWarning(u"x", 1); }, false},
        {[](JkTDInfo& i) { i.flags |= JkTDInfo::CommandLinks | JkTDInfo::Marquee; }, false},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        JkTDInfo info;
        c.prepare(info);
        TaskMessageBox(nullptr, u"<a href=\"https://example.com\">x</a>", u"c", 0, nullptr, &info);
        EXPECT_EQ(recorder.last().linksActive, c.links);
    }
    AnswerRecorder recorder;
    TaskMessageBox(nullptr, u"text", u"c", 0);
    EXPECT_FALSE(recorder.last().linksActive);
}

TEST(TaskMessageBox, PlainFallbackText)
{
    struct Case {
        // The plain box takes the footer into its content after an empty line, with WARNING! or
        // ERROR! in front according to the icon. Without footer text the icon alone adds nothing.
        int footerIcon;
        const char16_t* footer;
        const char16_t* content;
    };
    const Case cases[] = {
        {JkTDInfo::FooterWarningIcon, u"Footer", u"Text\n\nWARNING! Footer"},
        {JkTDInfo::FooterErrorIcon, u"Footer", u"Text\n\nERROR! Footer"},
        {JkTDInfo::FooterInformationIcon, u"Footer", u"Text\n\nFooter"},
        {JkTDInfo::FooterWarningIcon, nullptr, u"Text"},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        JkTDInfo info;
        if (c.footer) info.footerText.setString(c.footer);
        info.footerIcon = c.footerIcon;
        PlainMessageBox(nullptr, u"Text", u"Zorp: Caption", 0x10030, u"Instruction", &info);
        const TaskDialogRequest& r = recorder.last();
        EXPECT_TRUE(r.plain);
        EXPECT_EQ(r.content, c.content);
        // The instruction passed above is dropped, not moved into the content.
        EXPECT_EQ(r.instruction, u"");
        EXPECT_EQ(r.title, u"Zorp: Caption");
        EXPECT_EQ(r.icon, TaskIcon::Warning);
    }
}

TEST(TaskMessageBox, PlainFallbackButtons)
{
    struct Case {
        unsigned type;
        std::vector<int> buttons;
        int escape;
        int answer;
    };
    // Unlike in the task dialog, type 2 keeps three buttons, 3, 4 and 5, and Escape is 2 only if
    // the set has button 2; a lone button 1 gives 1 and the other sets 0. The third hex digit from
    // the right moves the default: 0x124 picks the second of 6 and 7, and 0x206 the third of 2, 10
    // and 11.
    const Case cases[] = {
        {0x10010, {1}, 1, 1},       {0x1, {1, 2}, 2, 1},     {0x2, {3, 4, 5}, 0, 3},
        {0x10024, {6, 7}, 0, 6},    {0x124, {6, 7}, 0, 7},   {0x3, {6, 7, 2}, 2, 6},
        {0x5, {4, 2}, 2, 4},        {0x206, {2, 10, 11}, 2, 11},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        // No answer is queued, so the default one comes back.
        EXPECT_EQ(PlainMessageBox(nullptr, u"t", u"c", c.type, nullptr, nullptr), c.answer) << std::hex << c.type;
        EXPECT_EQ(recorder.last().commonButtons, c.buttons) << std::hex << c.type;
        EXPECT_EQ(recorder.last().escapeButton, c.escape) << std::hex << c.type;
    }
}

TEST(TaskMessageBox, MessageBoxParent)
{
    QWidget window;
    auto* child = new QWidget(&window);
    QWidget other;
    JkTDInfo info(&other);
    EXPECT_EQ(GetMessageBoxParent(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetMessageBoxParent(child, nullptr), &window);
    EXPECT_EQ(GetMessageBoxParent(child, &info), &window);
    // Until this is set, the window in the record is ignored and the parent is the top-level
    // window of the widget passed in, not the widget itself.
    info.useParentWindow = 1;
    EXPECT_EQ(GetMessageBoxParent(child, &info), &other);
    EXPECT_EQ(GetMessageBoxParent(nullptr, &info), &other);
}

TEST(TaskMessageBox, ShowTaskMessageTakesTheText)
{
    AnswerRecorder recorder;
    recorder.answers = {{TaskButton::Yes, false, {}}};
    // The text is moved into the call, so the caller no longer owns it afterwards.
    EXPECT_EQ(showTaskMessage(nullptr, std::make_unique<StrStoreW>(u"Handed over"), u"c", 0x24), TaskButton::Yes);
    EXPECT_EQ(recorder.last().content, u"Handed over");
}

TEST(TaskMessageBox, AppendExceptionText)
{
    struct Case {
        const char16_t* message;
        const char16_t* text;
        bool result;
        bool footer;
    };
    // An empty message leaves the text alone; the others are appended after an empty line and the
    // word Error. The printer message is appended too, but returns false and adds a footer with
    // advice.
    const Case cases[] = {
        {u"", u"Printing failed.", true, false},
        {u"Disk full", u"Printing failed.\n\nError: Disk full", true, false},
        {u"INVALID (or not set) default system PRINTER",
         u"Printing failed.\n\nError: INVALID (or not set) default system PRINTER", false, true},
    };
    for (const Case& c : cases) {
        StrStoreW text(u"Printing failed.");
        JkTDInfo info;
        EXPECT_EQ(AppendExceptionText(Exception(c.message), text, &info), c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(!info.footerText.isEmpty(), c.footer);
        if (c.footer) {
            EXPECT_EQ(info.footerIcon, JkTDInfo::FooterInformationIcon);
            EXPECT_EQ(*info.footerText.getStringValue(), u"Please make sure that at least one printer has been added "
                                                 u"(installed) and that a default printer has been set.");
        }
    }
}

TEST(TaskMessageBox, UnsavedChangesAndSaveErrorFooters)
{
    JkTDInfo info;
    AddUnsavedChangesFooter(&info, 2);
    EXPECT_TRUE(info.footerText.isEmpty());
    AddUnsavedChangesFooter(&info, 1);
    EXPECT_EQ(*info.footerText.getStringValue(), u"Changes will be lost if not saved.");
    EXPECT_EQ(info.footerIcon, JkTDInfo::FooterWarningIcon);

    StrStoreW text;
    const Exception failure(u"Permission denied");
    // Writes over the footer and icon left by the call above: the warning icon becomes the
    // information icon.
    buildSaveErrorMessage(text, u"/site/index.html", &info, &failure);
    EXPECT_EQ(text, u"Error saving /site/index.html.\n\nMore info: Permission denied");
    EXPECT_EQ(info.footerIcon, JkTDInfo::FooterInformationIcon);
    EXPECT_EQ(*info.footerText.getStringValue(), u"Check the path, filename, and disk access rights (is the file "
                                         u"read-only?, is it in use by another process?).");
    // The same text is used again to show that the message replaces it; with no record and no
    // exception just the first sentence remains.
    buildSaveErrorMessage(text, u"a.html", nullptr, nullptr);
    EXPECT_EQ(text, u"Error saving a.html.");
}
