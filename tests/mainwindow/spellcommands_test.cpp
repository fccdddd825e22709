// The spell-check commands of the main window and its panes' live spelling.
#include "documentcommandsfixture.h"

#include "app/interfaceclass.h"
#include "app/registrykeys.h"
#include "editortools/livespelling.h"
#include "editortools/spellcheckdialog.h"
#include "editortools/spellsetupdialog.h"
#include "mainwindow/menutree.h"
#include "mainwindow/spellcheckview.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/viewstate.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTimer>

#include <stdexcept>

namespace {

// Runs the spell-check commands without their dialog: the hook records each word it is asked about
// and replies from `answers`, front first. Once the queue is empty it replies Ignore, so a check
// runs on to its end. Tests queue answers before starting a command and read `asked` afterwards.
class SpellCommandsTest : public DocumentCommandsFixture {
protected:
    SpellCommandsTest()
    {
        // The setter hands back the hook it replaces. This lambda holds `this`, so the destructor
        // must put the old hook back before the fixture is gone.
        previousHook = setSpellCheckAnswerHook([this](std::u16string_view word, const std::vector<std::u16string>&) {
            asked.emplace_back(word);
            // Taken at the moment of asking, since checking all tabs changes the current document
            // between words.
            askedIn.push_back(window->getCurrentFileInfo());
            optionsWhenAsked = window->AddictSpell.options();
            // Runs after the word is recorded and before an answer is taken, so an exception
            // thrown here leaves `answers` as it was.
            if (onAsk) onAsk(word);
            if (answers.empty()) return SpellCheckAnswer{SpellCheckAnswer::Ignore, {}};
            SpellCheckAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~SpellCommandsTest() override { setSpellCheckAnswerHook(std::move(previousHook)); }

    SpellCommands& commands() { return *window->spellCommands; }
    // The end messages and error boxes shown, by instruction.
    std::vector<std::u16string> instructions() const
    {
        std::vector<std::u16string> shown;
        for (const TaskDialogRequest& box : boxes.shown) shown.push_back(box.instruction);
        return shown;
    }
    // Shows the first scratch pad with the text, and gives it the focus.
    void focusScratchPad(const std::u16string& text)
    {
        // The pad's page is brought to the front before its editor gets the focus.
        window->ResultsPageControl->setCurrentWidget(window->ScratchSheet);
        window->LMDScratchPad1EditDoc->setText(text);
        window->LMDScratchPad1Edit->setFocus();
        // The window's own focusWidget() is compared, which doesn't depend on the window being
        // active on the desktop. A failed ASSERT leaves just this helper, and the test goes on.
        ASSERT_EQ(window->focusWidget(), window->LMDScratchPad1Edit);
    }

    std::vector<std::u16string> asked;
    std::vector<fileinfoclass*> askedIn;
    uint32_t optionsWhenAsked = 0;
    std::deque<SpellCheckAnswer> answers;
    std::function<void(std::u16string_view)> onAsk;
    SpellCheckAnswerHook previousHook;
};

TEST_F(SpellCommandsTest, TheReasonsForNotChecking)
{
    struct Case {
        const char16_t* text;
        bool readOnly;
        int reason;
        const char16_t* instruction;
    };
    // The reasons are bits and can be combined: the last case is blank and read-only, reports
    // both, and its box names the empty document.
    const Case cases[] = {
        {u"", false, SpellReasonBlank, u"Can't spell check an empty document."},
        {u"  \n\t\n", false, SpellReasonBlank, u"Can't spell check an empty document."},
        {u"some text", true, SpellReasonReadOnly, u"Can't spell check a read only document."},
        {u" \n", true, SpellReasonBlank | SpellReasonReadOnly, u"Can't spell check an empty document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        fileinfoclass* document = newDocument(c.text);
        document->editDocument->setReadOnly(c.readOnly);
        makeCurrent(document);
        // Starts at a value that no case expects, so a reason that was not written shows up.
        int reason = -1;
        EXPECT_FALSE(CanSpellCheckView(*window, window->currentEditView, SpellTestView, &reason));
        EXPECT_EQ(reason, c.reason);
        // Cleared in each round so that the count of one box holds for every case.
        boxes.shown.clear();
        // A refused check returns 0; TheEndMessages shows 2 for a window that is not ready.
        EXPECT_EQ(commands().JkSpellCheckInForm(SpellCommands::CheckView), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.last().title, u"Zorp: Cannot Spell Check");
        EXPECT_EQ(boxes.last().instruction, c.instruction);
        EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
        EXPECT_TRUE(asked.empty());
    }
    // No view: no reason, and nothing to check.
    int reason = -1;
    // The reason is set to 0 even without a view, which replaces the -1 it started with.
    EXPECT_FALSE(CanSpellCheckView(*window, nullptr, SpellTestView, &reason));
    EXPECT_EQ(reason, 0);
    // The chosen view's test with the passed view's reason.
    makeCurrent(newDocument(u"words"));
    // The passed view is null, yet the result is true, because this flag tests the view that would
    // be chosen, here the new document. The reason still speaks of the passed view and stays 0.
    EXPECT_TRUE(CanSpellCheckView(*window, nullptr, SpellTestChosenView, &reason));
    EXPECT_EQ(reason, 0);
    EXPECT_FALSE(CanSpellCheckView(*window, window->currentEditView, 0, &reason)) << "no flag: false";
}

TEST_F(SpellCommandsTest, TheButtonsFollowTheViewToCheck)
{
    fileinfoclass* blank = newDocument(u"");
    fileinfoclass* text = newDocument(u"some text");
    QAction* check = window->menuTree->action("SpellCheckSmallBtn");
    // Both names must lead to the same action, so testing one covers the small button and the
    // Tools menu item.
    ASSERT_EQ(check, window->menuTree->action("ToolsSpellCheck"));
    for (auto [document, enabled] : {std::pair{blank, false}, std::pair{text, true}}) {
        makeCurrent(document);
        // The focus goes to the document's editor, so that no scratch pad is taken as the view to
        // check.
        window->LMDEdit1->setFocus();
        // The action's state is brought up to date in the idle pass, not when the document
        // changes.
        idle();
        EXPECT_EQ(check->isEnabled(), enabled);
    }
}

TEST_F(SpellCommandsTest, AFocusedScratchPadIsChecked)
{
    makeCurrent(newDocument(u"docwrod"));
    focusScratchPad(u"padwrod");
    // With the test flag a focused pad wins over the current document; without a flag no view is
    // chosen at all.
    EXPECT_EQ(GetSpellCheckView(*window, SpellTestView), window->LMDScratchPad1Edit);
    EXPECT_EQ(GetSpellCheckView(*window, 0), nullptr);
    idle();   // the command follows the pad
    window->triggerAction(u"ToolsSpellCheck");
    EXPECT_EQ(asked, std::vector<std::u16string>{u"padwrod"});

    // A read-only pad is passed over for the document.
    asked.clear();
    window->LMDScratchPad1EditDoc->setReadOnly(true);
    // The pad still has the focus here; being read-only is what rules it out.
    EXPECT_EQ(GetSpellCheckView(*window, SpellTestView), window->currentEditView);
    // Called directly, so the action's enabled state plays no part and no idle pass is needed.
    commands().ToolsSpellCheckClick();
    EXPECT_EQ(asked, std::vector<std::u16string>{u"docwrod"});
}

// The dual-capitals option is off during the check and back after it, also
// when the check ends in an exception.
TEST_F(SpellCommandsTest, DualCapsComeBackOnEveryPath)
{
    makeCurrent(newDocument(u"one wrod"));
    // Turned on first, otherwise finding it off during the check would prove nothing.
    window->AddictSpell.setOptions(window->AddictSpell.options() | SpellChecker::DualCaps);
    commands().ToolsSpellCheckClick();
    ASSERT_EQ(asked.size(), 1u);
    // The value was copied inside the hook, the one moment when the option can be seen switched
    // off.
    EXPECT_EQ(optionsWhenAsked & SpellChecker::DualCaps, 0u);
    EXPECT_NE(window->AddictSpell.options() & SpellChecker::DualCaps, 0u);
    // A second checker reads the stored configuration, which shows that the temporary switch-off
    // did not end up in the saved settings.
    SpellChecker stored;
    ASSERT_TRUE(stored.loadConfiguration(DictionaryRegistryKey, nullptr));
    EXPECT_NE(stored.options() & SpellChecker::DualCaps, 0u) << "the option is saved as the user set it";

    // The exception leaves through the hook and the check itself. It needs "wrod" to be asked
    // about again, so the Ignore of the first check must not carry over.
    onAsk = [](std::u16string_view) { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(commands().ToolsSpellCheckClick(), std::runtime_error);
    // The option has to be put back while the exception passes, not by code that follows the
    // check.
    EXPECT_NE(window->AddictSpell.options() & SpellChecker::DualCaps, 0u);
}

TEST_F(SpellCommandsTest, TheEndMessages)
{
    makeCurrent(newDocument(u"<p>Some wrod and blarg</p>"));
    commands().ToolsSpellCheckClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"The spell check is complete.");
    // Some, wrod, and, blarg: the two p tags are not counted.
    EXPECT_EQ(boxes.last().content, u"Words checked: 4");
    EXPECT_EQ(boxes.last().title, u"Zorp: Spell Check");

    answers = {{SpellCheckAnswer::Cancel, {}}};
    commands().ToolsSpellCheckClick();
    EXPECT_EQ(boxes.last().instruction, u"The spell check was cancelled.");

    // Not ready: nothing happens.
    state().startupFinished = 0;
    // 2 tells a window that has not finished starting from a refused check, which returns 0.
    EXPECT_EQ(commands().JkSpellCheckInForm(SpellCommands::CheckView), 2);
    // Put back so that the window is torn down in its normal state.
    state().startupFinished = 1;
}

TEST_F(SpellCommandsTest, SelectedTextOnly)
{
    makeCurrent(newDocument(u"aawrod bbwrod ccwrod"));
    // Positions count from 0: "aawrod " fills 0 to 6, so 7 to 13 covers exactly "bbwrod", with 13
    // just past its last letter.
    window->currentEditView->SendScintilla(QsciScintillaBase::SCI_SETSEL, 7UL, 13L);
    window->triggerAction(u"EditorPopupSpellCheck");
    // The unknown words on both sides are not asked about, and the count below is 1 instead of 3.
    EXPECT_EQ(asked, std::vector<std::u16string>{u"bbwrod"});
    EXPECT_EQ(boxes.last().instruction, u"The spell check is complete.");
    EXPECT_EQ(boxes.last().content, u"Words checked: 1");
}

// Three tabs with one unknown word each, so the list of asked words doubles as the list of tabs
// checked, in order.
class SpellCheckAll : public SpellCommandsTest {
protected:
    SpellCheckAll()
    {
        for (const char16_t* text : {u"onewrod", u"twowrod", u"threewrod"}) documents.push_back(newDocument(text));
        // With the start document still open there would be a fourth tab, and askedIn could not be
        // compared with `documents`.
        EXPECT_EQ(window->LMDTabBar1->count(), 3) << "the blank start document gave way";
        // The first tab current: making it current again moves no focus.
        makeCurrent(documents[0]);
    }
    std::vector<fileinfoclass*> documents;
    const std::vector<std::u16string> all{u"onewrod", u"twowrod", u"threewrod"};
};

// Each tab is made current and checked in turn; only the last check ends
// with the end message.
TEST_F(SpellCheckAll, EveryTabInTurn)
{
    window->triggerAction(u"ToolsSpellCheckAll");
    EXPECT_EQ(asked, all);
    // The words alone don't show that the tab was current; this compares the current document at
    // each question.
    EXPECT_EQ(askedIn, documents);
    EXPECT_EQ(instructions(), std::vector<std::u16string>{u"The spell check is complete."});
}

// After a cancelled check the user is asked whether to cancel the rest: No
// goes on with the next tab, Yes ends.
TEST_F(SpellCheckAll, TheCancelQuestion)
{
    // A single Cancel is queued, so the first tab is cancelled and the other two get the default
    // Ignore.
    answers = {{SpellCheckAnswer::Cancel, {}}};
    boxes.answers.push_back({TaskButton::No, false, {}});
    commands().ToolsSpellCheckAllClick();
    // The first word is in the list as well, because the hook records it before it returns Cancel.
    EXPECT_EQ(asked, all);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Cancel Remaining Spell Checks?");
    EXPECT_EQ(boxes.shown[0].instruction, u"Cancel spell checks?");
    EXPECT_EQ(boxes.shown[0].content, u"Cancel all remaining spell checks?");
    EXPECT_EQ(boxes.shown[1].instruction, u"The spell check is complete.");

    asked.clear();
    boxes.shown.clear();
    // The first tab is checked through and the second cancelled. Yes then stops before the third,
    // so threewrod is not asked about.
    answers = {{SpellCheckAnswer::Ignore, {}}, {SpellCheckAnswer::Cancel, {}}};
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    commands().ToolsSpellCheckAllClick();
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"onewrod", u"twowrod"}));
    // The question is the one box: ending the run this way shows neither the complete nor the
    // cancelled message.
    EXPECT_EQ(instructions(), std::vector<std::u16string>{u"Cancel spell checks?"});

    // A cancelled last check asks nothing.
    asked.clear();
    boxes.shown.clear();
    // The Cancel falls on the third tab. No checks remain, so the question is left out and the
    // ordinary cancelled message ends the run.
    answers = {{SpellCheckAnswer::Ignore, {}}, {SpellCheckAnswer::Ignore, {}}, {SpellCheckAnswer::Cancel, {}}};
    commands().ToolsSpellCheckAllClick();
    EXPECT_EQ(instructions(), std::vector<std::u16string>{u"The spell check was cancelled."});
}

// Making a tab current leaves the focus in a scratch pad: each document is
// still checked, never the pad.
TEST_F(SpellCheckAll, NotTheFocusedScratchPad)
{
    // For a single check this focus would choose the pad, as in AFocusedScratchPadIsChecked.
    // Checking all tabs must go by the tab instead, or padwrod would turn up in the list.
    focusScratchPad(u"padwrod");
    commands().ToolsSpellCheckAllClick();
    EXPECT_EQ(asked, all);
}

TEST_F(SpellCommandsTest, AnAddedWordIsKeptAfterARestart)
{
    makeCurrent(newDocument(u"zorpwrod"));
    answers = {{SpellCheckAnswer::Add, {}}};
    commands().ToolsSpellCheckClick();
    EXPECT_TRUE(window->AddictSpell.wordAcceptable(u"zorpwrod"));

    // The old window is destroyed before the new one is made, so the word can reach the new
    // checker just through what was stored.
    window.reset();
    makeWindow();
    EXPECT_TRUE(window->AddictSpell.wordAcceptable(u"zorpwrod"));
    // A near miss as a counter-check: the new checker accepts the added word, not any unknown
    // word.
    EXPECT_FALSE(window->AddictSpell.wordAcceptable(u"zorpword"));
}

// The menu's mark, the interface bit and the checker's option are one
// setting, whether the menu or the spelling options change it.
TEST_F(SpellCommandsTest, LiveSpellingIsOneSetting)
{
    QAction* item = window->menuTree->action("OptionsLiveSpell");
    // Compares the three places that hold the setting and returns its state, so each step below
    // checks both that they agree and which way they stand.
    auto agree = [&] {
        const bool on = settings().flags3 & SpellCommands::LiveSpellingFlag;
        EXPECT_EQ(item->isChecked(), on);
        EXPECT_EQ((window->AddictSpell.options() & SpellChecker::LiveSpelling) != 0, on);
        return on;
    };
    const bool before = agree();
    item->trigger();
    EXPECT_NE(agree(), before);
    item->trigger();
    EXPECT_EQ(agree(), before);

    // The spelling options: their set-up step turns live spelling over.
    QTimer::singleShot(0, [] {
        // The command below doesn't return while its dialog is open. This timer is set before it
        // and fires inside the dialog's event loop, where the dialog is the active modal widget.
        auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->objectName(), "SpellingOptions");
        auto* setUp = options->findChild<QAbstractButton*>("spellSetUp");
        ASSERT_NE(setUp, nullptr);
        // The same again one level deeper: the set-up opened by the click is modal too, so its
        // timer must be waiting before the click.
        QTimer::singleShot(0, [] {
            auto* setup = dynamic_cast<SpellSetupDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            QCheckBox* live = setup->box(SpellChecker::LiveSpelling);
            // Turned over instead of set to a fixed value, so the test doesn't depend on the
            // default.
            live->setChecked(!live->isChecked());
            setup->accept();
        });
        setUp->click();
        options->accept();
    });
    window->triggerAction(u"OptionsSpellChecker");
    EXPECT_NE(agree(), before);

    // Cancel in the set-up leaves the setting.
    QTimer::singleShot(0, [] {
        auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        QTimer::singleShot(0, [] {
            auto* setup = dynamic_cast<SpellSetupDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            // The box changes, but reject() drops the change together with the dialog.
            setup->box(SpellChecker::LiveSpelling)->toggle();
            setup->reject();
        });
        options->findChild<QAbstractButton*>("spellSetUp")->click();
        options->reject();
    });
    commands().OptionsSpellCheckerClick();
    // Still the value left by the accepted set-up above, which is the opposite of `before`.
    EXPECT_NE(agree(), before);
}

// The panes mark misspelled words of documents whose type has live spelling.
TEST_F(SpellCommandsTest, LiveSpellingInThePanes)
{
    settings().flags3 |= SpellCommands::LiveSpellingFlag;
    // Changing the flag alone is not enough; the rebuild passes it on to the panes.
    window->RebuildMenus(Rebuild::LiveSpelling);
    auto marked = [&] {
        // Pane 0 belongs to LMDEdit1, the editor read below. checkNow() marks the words at once,
        // without waiting for a timer.
        LiveSpelling* live = commands().liveSpelling(0);
        live->checkNow();
        QsciScintilla* view = window->LMDEdit1;
        const auto indicator = static_cast<unsigned long>(LiveSpelling::Indicator);
        // Position 4 lies inside "wrnog" in all three texts: the word starts at 3 after "<p>" and
        // "p {", and at 0 in the text file, where 4 is its last letter.
        return view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, 4L) != 0;
    };
    makeCurrent(openDocument("page.html", "<p>wrnog</p>"));
    EXPECT_TRUE(marked());
    makeCurrent(openDocument("style.css", "p {wrnog: 1}"));
    EXPECT_FALSE(marked()) << "no live spelling for style sheets";
    settings().flags3 &= ~SpellCommands::LiveSpellingFlag;
    window->RebuildMenus(Rebuild::LiveSpelling);
    makeCurrent(openDocument("notes.txt", "wrnog"));
    EXPECT_FALSE(marked());
}

} // namespace
