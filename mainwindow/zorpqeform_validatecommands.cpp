// The validate commands: the current document (in its own or a chosen mode), every open document with a summary, the hand-over to
// the batch wizard, and the tips that go with them.
#include "mainwindow/zorpqeform.h"

#include "app/commandqueue.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "foundation/numberformat.h"
#include "mainwindow/countedtext.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>
#include <QLabel>

namespace {

// Interface options.
constexpr uint32_t BeginnerMode = 0x800;                // "Flags3"
constexpr uint32_t ShowValidateAllResults = 0x800000;   // "Flags4"
constexpr uint32_t BeginnerModeTip = 0x10;              // "TipFlags"
constexpr uint32_t FullInBeginnerModeTip = 0x200000;    // "TipFlags"

// Selection flag: the disk check of the selection offers "Reload &All".
constexpr int SelectOffersReloadAll = 0x40000;

// Engine values.
constexpr int32_t ValidatedSeveral = 16006;
constexpr int32_t HelpTopic = 35002;

// Each pointer is tested before the next is followed, so a command that comes before prg or its
// runState exists gets false and does nothing.
bool started()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

} // namespace

void TZorpQEForm::ToolsValidateClick()
{
    if (!started()) return;
    ShowBeginnerModeNote();
    ValidateIt(nullptr, ValidateItCurrent, ValidateOwnMode);
}

void TZorpQEForm::ToolsValidateAllClick()
{
    if (started()) ValidateAllDocuments(0);
}

// Both the single and the validate-all command end up here, so their calls share one counter. The
// settings are reached through prg without a test, so callers must have made sure that prg exists.
void TZorpQEForm::ShowBeginnerModeNote()
{
    if (isShuttingDown()) return;
    interfaceclass& settings = *prg->interfaceSettings;
    // The increment stands first so that every call counts, even with beginner mode off. Calls 1
    // and 2 return, call 3 goes on to the tip, call 4 and later return again. A third call made
    // with beginner mode off uses up the turn.
    if (++beginnerModeNoteCalls != 3 || !(settings.flags3 & BeginnerMode)) return;
    ShowTip(nullptr,
            u"Please note that \"beginner mode\" is enabled. This mode may reduce the number of validator messages to "
            u"show only the more important messages (like errors and warnings) and may make other changes so that "
            u"this program is easier to use (but less powerful).\n\nTo toggle this mode, please choose "
            u"'Options->Beginner Mode'. See the 'Getting Started' documentation ('Help->Getting Started') for more "
            u"information.",
            &settings.tipFlags, 0, BeginnerModeTip);
}

void TZorpQEForm::ValidateModeItemClick(QAction* item)
{
    if (!started() || !item) return;
    // toInt() gives 0 for data that is no number, and 0 is the mode treated as "Full" below, so
    // each mode action must carry its own value.
    const int mode = item->data().toInt();
    interfaceclass& settings = *prg->interfaceSettings;
    // The flag is set only when the tip is really due: choosing "Full" outside beginner mode
    // leaves it false, so the tip can still come later.
    if ((settings.flags3 & BeginnerMode) && mode == 0 && !fullModeNoteShown) {
        fullModeNoteShown = true;
        ShowTip(nullptr,
                u"Please note that \"beginner mode\" is currently enabled and \"Full\" has been selected.\n\nBy "
                u"disabling \"beginner mode\", the default validation mode will be \"Full\" instead of \"Errors and "
                u"warnings only\".\n\nTo toggle \"beginner mode\", please choose 'Options->Beginner Mode'. See the "
                u"'Getting Started' documentation ('Help->Getting Started') for more information.",
                &settings.tipFlags, 0, FullInBeginnerModeTip);
    }
    ValidateIt(nullptr, ValidateItCurrent, mode);
    if (mode == ValidateLinksOnly) CheckLinks(item, CheckLinksShowPageFirst | CheckLinksByCommand);
}

// Runs one job per open document and adds up the counts each document holds afterwards. The loop
// may change the selected tab, so the starting document is remembered and selected again before
// the results are shown. prg must exist on entry.
void TZorpQEForm::ValidateAllDocuments(int flags)
{
    if (isShuttingDown()) return;
    volatileclass& state = *prg->runState;
    interfaceclass& settings = *prg->interfaceSettings;
    fileinfoclass* const remembered = getCurrentFileInfo();
    const DocumentList* list = state.documents;
    // Without a list the count is 0: the loop is skipped, and the summary, if wanted, reports
    // zeros.
    const unsigned n = list ? list->getUsedRange() : 0;
    int validated = 0, notValidatable = 0, failed = 0, withErrors = 0, withWarnings = 0, totalErrors = 0,
        totalWarnings = 0;
    const bool summary = (settings.flags4 & ShowValidateAllResults) && !(flags & ValidateAllNoSummary);
    // These flags go only to documents that are not current. The current one runs through
    // validateCurrent with flags of its own, and the bulk bit is not passed there.
    const int otherJobFlags = ValidateNoSummary | ValidateClearBit40000 |
                              ((flags & ValidateAllBulk) ? ValidateSetBit40000000 : 0);
    uint32_t reloadAnswer = 0;   // one answer for every reload question of the run
    // Shutdown is tested before each document, so closing the window during a long run starts no
    // further job.
    for (unsigned i = 0; i < n && !isShuttingDown(); ++i) {
        fileinfoclass* document = list->getPointer(i);
        if (!document) continue;
        if (!document->isValidatable()) {
            ++notValidatable;
            continue;
        }
        // This comes before the test for the current document below: if the selection makes this
        // document current, it must take the validateCurrent path.
        if (document->checkFileChanged(0) == 1) selectTab(nullptr, document, SelectOffersReloadAll, &reloadAnswer);
        // repaint() draws at once, where update() would wait for the event loop, which may not get
        // a turn between two jobs.
        repaint();
        const int job = document == getCurrentFileInfo()
                            ? validateCurrent(ValidateItCurrent | ValidateItClear40000, ValidateOwnMode)
                            : ValidateDocument(document, ValidateOwnMode, otherJobFlags);
        // A document whose job failed (or that was blank) has no new counts.
        if (job != 0) {
            ++failed;
            continue;
        }
        // For example, three documents with 2 errors and 0 warnings, 0 and 3, and 1 and 1 give
        // withErrors 2, totalErrors 3, withWarnings 2 and totalWarnings 4. The last document
        // counts on both sides, so the "with" lines need not add up to the number validated.
        ++validated;
        const int errors = document->getInteger(1);
        const int warnings = document->getInteger(2);
        if (errors > 0) {
            ++withErrors;
            totalErrors += errors;
        }
        if (warnings > 0) {
            ++withWarnings;
            totalWarnings += warnings;
        }
    }
    // The tab is selected again only if the run moved away from it; a null pointer means that no
    // document was current at the start.
    if (remembered && getCurrentFileInfo() != remembered) selectTab(nullptr, remembered, 0, nullptr);
    zorpDll.ZorpSetInteger3(ValidatedSeveral, 1);
    ShowResultsSummary(0);
    if (summary) {
        std::u16string text = countedText(validated, u"document") + u" validated\n" +
                              countedText(notValidatable, u"document") + u" can't be validated\n" +
                              countedText(withErrors, u"document") + u" with errors\n" +
                              countedText(withWarnings, u"document") + u" with warnings\n" +
                              formatInt(totalErrors) + u" total errors\n" +
                              formatInt(totalWarnings) + u" total warnings";
        if (failed > 0) text += u"\n" + countedText(failed, u"document") + u" could not be validated";
        JkTDInfo info;
        info.verificationText = std::make_unique<StrStoreW>(u"Show these results");
        info.flags |= JkTDInfo::VerificationChecked;
        TaskMessageBox(this, text.c_str(), u"Zorp: Validate All Results", 0x10040,
                       u"The 'validate all' results are...", &info);
        // Unticking the box clears just this option bit, so later runs leave the summary out.
        // Nothing here sets the bit again.
        if (!(info.results & JkTDInfo::VerificationResult)) settings.flags4 &= ~ShowValidateAllResults;
    }
    // One box at a time: the tip on beginner mode waits until the summary is closed.
    ShowBeginnerModeNote();
}

// Collects the documents first and decides by the result: with at least one, the wizard opens and
// starts on them; with none, a box explains why and offers two ways on.
void TZorpQEForm::ValidateWithBatchWizard(QObject* sender, int flags)
{
    if (!started() || isShuttingDown()) return;
    volatileclass& state = *prg->runState;
    // The list belongs to the run state and is only referred to here, so it stays in place after
    // this method returns. It is emptied first, or documents of an earlier call would be processed
    // again.
    std::vector<fileinfoclass*>& documents = state.batchWizardDocuments;
    documents.clear();
    auto notBlank = [](const fileinfoclass* document) { return !isDocumentBlank(document->editDocument.get()); };
    if (flags & WizardCurrentDocument) {
        fileinfoclass* current = getCurrentFileInfo();
        // The current document only has to have content, whereas the loop over all documents also
        // asks isValidatable().
        if (current && notBlank(current)) documents.push_back(current);
    }
    if ((flags & WizardAllDocuments) && state.documents) {
        for (unsigned i = 0; i < state.documents->getUsedRange(); ++i) {
            fileinfoclass* document = state.documents->getPointer(i);
            if (document && document->isValidatable() && notBlank(document)) documents.push_back(document);
        }
    }
    if (!documents.empty()) {
        ShowBatchWizard(sender, 1);
        // The services pointer is tested after ShowBatchWizard, so one that is set up by that call
        // is already used.
        if (batchWizardServices) batchWizardServices->startProcessing(sender, documents, 1);
        ShowDocumentResults(nullptr, 4, 0);
        return;
    }
    JkTDInfo info;
    info.addButton(u"Batch Wizard &Help");
    // Unlike the box in the validate-all summary, this one starts unticked, because
    // VerificationChecked is not set.
    info.verificationText = std::make_unique<StrStoreW>(u"Open 'File Types' options page");
    const int answer = TaskMessageBox(
        this,
        u"Normally, checkable documents are determined by the file extension and must not be empty.\n\nYou may need "
        u"to save a document with an appropriate extension or use the 'File Types' options page in the Editor "
        u"Options to specify additional file extensions so that a document is recognized as a checkable document.",
        u"Zorp: No Checkable Document Types", 0x10040, u"No checkable documents", &info);
    if (answer == TaskButton::FirstCustom && zorpDll.ZorpDisplayHelpW)
        zorpDll.ZorpDisplayHelpW(engineOwner(this), HelpTopic, u"wizard_main.htm", 0);
    // The tick counts whichever button closed the box, so the help page and the options page can
    // both be asked for in one go.
    if (info.results & JkTDInfo::VerificationResult) state.postCommand(u"-EditorOptionsOpenFileTypesPage", 0);
}

// Opens the wizard without choosing documents: the list in the run state is left as it is.
void TZorpQEForm::ToolsBatchWizardClick()
{
    ShowBatchWizard(sender(), 0);
}

void TZorpQEForm::RevalidateLastDocument1Click()
{
    if (started()) RevalidateLastDocument();
}

void TZorpQEForm::MessagesPanelClick()
{
    if (started()) ToolsValidateClick();
}

bool TZorpQEForm::isResultsPlaceholder(const QObject* object) const
{
    // A null object must be refused first, since it would compare equal to a panel pointer that is
    // null.
    if (!object) return false;
    const ResultViewSet& set = resultViewSet;
    for (const QLabel* panel : {set.messagesPanel, set.linePanel, set.treeViewPanel, set.accessibilityPanel,
                                set.stylesPanel, set.linksPanel, set.structurePanel})
        if (object == panel) return true;
    return false;
}
