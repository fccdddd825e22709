/*
 * The check commands go through JkSpellCheckInForm, which sets the checker's options aside, runs
 * checkView once or once per tab, and saves when a view got as far as the checker. The member
 * `checked` carries that fact back from checkView. Live spelling runs beside this: the Flags3 bit
 * is the setting, applyLiveSpelling copies it to the checker and the menu mark, and each pane's
 * LiveSpelling is given documentAllowsLiveSpelling to ask about its view.
 */
#include "mainwindow/spellcommands.h"

#include "app/enginebinding.h"
#include "app/errorreport.h"
#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/tabinfoclass.h"
#include "editortools/spellcheckrun.h"
#include "editortools/spellsetupdialog.h"
#include "foundation/char16.h"
#include "mainwindow/menutree.h"
#include "mainwindow/spellcheckview.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCoreApplication>
#include <QTabBar>

namespace {

constexpr int YesAnswer = 6;

// The checker's options as they were, put back however the command ends.
class OptionsKept {
public:
    explicit OptionsKept(SpellChecker& checker) : checker(checker), kept(checker.options()) {}
    ~OptionsKept() { checker.setOptions(kept); }
    OptionsKept(const OptionsKept&) = delete;
    OptionsKept& operator=(const OptionsKept&) = delete;

private:
    SpellChecker& checker;
    uint32_t kept;
};

// The window's count of open engine dialogs, one higher while it lives.
class EngineDialogScope {
public:
    explicit EngineDialogScope(int32_t& count) : count(count) { ++count; }
    ~EngineDialogScope() { --count; }
    EngineDialogScope(const EngineDialogScope&) = delete;
    EngineDialogScope& operator=(const EngineDialogScope&) = delete;

private:
    int32_t& count;
};

// Touches the one live-spelling bit; the other options pass through unchanged.
uint32_t withLiveSpelling(uint32_t options, bool on)
{
    return on ? options | SpellChecker::LiveSpelling : options & ~SpellChecker::LiveSpelling;
}

} // namespace

SpellCommands::SpellCommands(TZorpQEForm& window) : w(window)
{
    int pane = 0;
    for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2})
        panes[static_cast<std::size_t>(pane++)] =
            new LiveSpelling(view, w.AddictSpell, [this, view] { return documentAllowsLiveSpelling(view); });
    // The set-up step of the engine's spelling options.
    w.AddictSpell.setupHook = [this] {
        SpellSetupDialog dialog(&w, w.AddictSpell);
        dialog.exec();
    };
    // Comes after both panes are made, because it ends by calling checkNow on them.
    applyLiveSpelling();
}

SpellCommands::~SpellCommands()
{
    // The hook captured this object, so it is taken away before the object goes; a later call
    // through it would reach a destroyed SpellCommands.
    w.AddictSpell.setupHook = nullptr;
}

const char16_t* SpellCommands::endMessageText(bool cancelled)
{
    return cancelled ? u"The spell check was cancelled." : u"The spell check is complete.";
}

// With both CheckAllInPane and CheckView in the mode the whole pane is checked; with neither,
// nothing is checked and the answer is 0. The inner block has a purpose: OptionsKept must end
// before completeCheck runs, or the configuration would be saved with DualCaps switched off.
int SpellCommands::JkSpellCheckInForm(int mode)
{
    // 1.
    if (!prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown() ||
        !prg->runState->startupFinished)
        return 2;
    int result = 0;
    // Cleared for each command, since checkView sets it and does not reset it.
    checked = false;
    {
        // 2.
        OptionsKept options(w.AddictSpell);
        w.AddictSpell.setOptions(w.AddictSpell.options() & ~SpellChecker::DualCaps);
        // 3-4.
        if (mode & CheckAllInPane) result = checkAllInPane();
        else if (mode & CheckView) checkView(nullptr, mode);
    }
    // Saved with the options as the user set them.
    if (checked) completeCheck();
    return result;
}

int SpellCommands::checkAllInPane()
{
    QTabBar* row = w.getCurrentTabControl();
    if (!row) return -3;
    if (!w.tabRecordOfRow(row)) return ReportFunctionError(-1, u"JkSpellCheckInForm", u"tabinfo is NULL");
    const int count = row->count();
    for (int i = 0; i < count; ++i) {
        w.selectTabWithIndex(row, i, TZorpQEForm::SelectStopWhenSelected, nullptr);
        // The pane's own view: making a tab current leaves the focus where
        // it was, maybe in a scratch pad.
        const bool last = i == count - 1;
        // The end message is held back until the last tab: with three tabs, tabs 0 and 1 run with
        // NoEndMessage and tab 2 reports the words of its own run. A cancel at the last tab asks
        // no question, as no checks remain.
        const bool cancelled = checkView(w.editViewOfRow(row), last ? CheckView : CheckView | NoEndMessage);
        if (cancelled && !last &&
            w.ShowMessageDialog(u"Cancel all remaining spell checks?", u"Zorp: Cancel Remaining Spell Checks?",
                                MainWindowServices::MessageQuestion, u"Cancel spell checks?", nullptr) == YesAnswer)
            break;
    }
    return 0;
}

// A view that cannot be checked gives false, as a finished check does, so checkAllInPane goes on
// to the next tab without asking. Its error message appears even with NoEndMessage.
bool SpellCommands::checkView(QsciScintilla* view, int mode)
{
    if (!view) view = GetSpellCheckView(w, SpellTestView);
    int reason = 0;
    if (!CanSpellCheckView(w, view, SpellTestView, &reason)) {
        // Blank is tested first: a document both blank and read-only has reason 3 and is reported
        // as empty. Reason 0 means the view has no document and gets the general text.
        const char16_t* instruction = (reason & SpellReasonBlank)      ? u"Can't spell check an empty document."
                                      : (reason & SpellReasonReadOnly) ? u"Can't spell check a read only document."
                                                                       : u"Can't spell check this document.";
        w.ShowMessageDialog(nullptr, u"Zorp: Cannot Spell Check", MainWindowServices::MessageError, instruction, nullptr);
        return false;
    }
    const bool selected = mode & SelectedOnly;
    w.ShowStatusText(selected ? u"Beginning spell check for selected text only..." : u"Beginning smart spell check...",
                     0);
    SpellCheckRun run(view, w.AddictSpell, &w);
    const SpellCheckResult result = run.run(selected ? SpellCheckScope::Selected : SpellCheckScope::Smart);
    // Set for a cancelled run too, so words added before the user cancelled are still saved.
    checked = true;
    if (!(mode & NoEndMessage)) {
        const std::u16string count = u"Words checked: " + fromUtf8(std::to_string(result.words));
        w.ShowMessageDialog(count.c_str(), u"Zorp: Spell Check", MainWindowServices::MessageInformation,
                            endMessageText(result.cancelled), nullptr);
    }
    return result.cancelled;
}

void SpellCommands::completeCheck()
{
    w.AddictSpell.saveConfiguration(DictionaryRegistryKey);
    w.AddictSpell.saveWordList(SpellChecker::WordList::Added);
}

void SpellCommands::ToolsSpellCheckClick()
{
    JkSpellCheckInForm(CheckView);
}

void SpellCommands::ToolsSpellCheckAllClick()
{
    JkSpellCheckInForm(CheckAllInPane);
}

void SpellCommands::EditorPopupSpellCheckClick()
{
    JkSpellCheckInForm(CheckView | SelectedOnly);
}

void SpellCommands::OptionsSpellCheckerClick()
{
    uint32_t& flags3 = prg->interfaceSettings->flags3;
    SpellChecker& checker = w.AddictSpell;
    // The checker takes the stored setting before the dialog opens, and the setting takes the
    // checker's option back afterwards, so a change made in the dialog is kept. When the engine
    // function is not there, the round trip leaves the bit as it was.
    checker.setOptions(withLiveSpelling(checker.options(), flags3 & LiveSpellingFlag));
    if (zorpDll.ZorpSpellCheckW) {
        EngineDialogScope dialog(w.engineDialogCount());
        zorpDll.ZorpSpellCheckW(31000);
    }
    flags3 = (checker.options() & SpellChecker::LiveSpelling) ? flags3 | LiveSpellingFlag : flags3 & ~LiveSpellingFlag;
    applyLiveSpelling();
}

void SpellCommands::OptionsLiveSpellClick()
{
    // Flips the stored bit and nothing else; the checker and the check mark are brought into line
    // through the menu rebuild.
    prg->interfaceSettings->flags3 ^= LiveSpellingFlag;
    w.RebuildMenus(Rebuild::LiveSpelling);
}

void SpellCommands::applyLiveSpelling()
{
    const bool on = prg->interfaceSettings->flags3 & LiveSpellingFlag;
    w.AddictSpell.setOptions(withLiveSpelling(w.AddictSpell.options(), on));
    if (QAction* item = w.menuTree->action("OptionsLiveSpell")) item->setChecked(on);
    for (LiveSpelling* pane : panes)
        if (pane) pane->checkNow();
}

void SpellCommands::documentShown(QsciScintilla* view)
{
    // A LiveSpelling is a child of its pane's view, so its parent tells which pane is meant. A
    // view that is neither pane's matches nothing.
    for (LiveSpelling* pane : panes)
        if (pane && pane->parent() == view) pane->schedule();
}

// Finds the listed document whose EditDocument is the very object the view shows, then looks up
// the scheme of its file type. The first match decides. A view without a document, a document not
// in the list and a file type without a scheme all answer false.
bool SpellCommands::documentAllowsLiveSpelling(QsciScintilla* view) const
{
    const EditDocument* shown = EditDocument::ofView(view);
    const volatileclass& state = *prg->runState;
    const volatileclass::DocumentList* list = state.documents;
    for (unsigned i = 0; shown && list && i < list->getUsedRange(); ++i) {
        const fileinfoclass* document = list->getPointer(i);
        if (!document || document->editDocument.get() != shown) continue;
        const parserclass* scheme = FindParserScheme(state.schemes.get(), 2, document->fileType, nullptr);
        return scheme && (scheme->flags & parserclass::LiveSpelling);
    }
    return false;
}
