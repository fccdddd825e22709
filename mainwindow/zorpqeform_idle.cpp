// The main window's idle passes: the staged start-up and the per-idle work.
#include "mainwindow/zorpqeform.h"

#include "batchwizard/batchwizardservices.h"

#include "app/commandqueue.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/splashform.h"
#include "app/statustext.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/accesscontrolw.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "foundation_qt/paintingwait.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/menutree.h"
#include "mainwindow/notificationcheck.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/spellcheckview.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/welcomedialog.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QFileIconProvider>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTimer>

#include <string>

namespace {

// What decides whether a command is enabled.
enum class Condition {
    AnyModified,        // some open document is modified
    PasteAllowed,       // clipboard text and writable, or another control
    CutAllowed,         // selection and writable, or another control
    CopyAllowed,        // selection, or another control
    SelectionWritable,
    Selection,
    Writable,
    NotEmpty,
    NotEmptyOrOther,
    MainViewNotEmpty,   // a main view that is not empty
    NotEmptyWritable,
    DocumentNotBlank,   // a current document whose text is not blank
    Undo,
    Redo,
    CanReload,          // the current document can be reloaded
    Editable,           // the current document can be saved
};

struct Enabling {
    const char* action;
    Condition condition;
};

constexpr Enabling enablingTable[] = {
    {"FileSaveAll", Condition::AnyModified},         {"FileSaveAllBtn", Condition::AnyModified},
    {"EditPaste", Condition::PasteAllowed},          {"EditPasteBtn", Condition::PasteAllowed},
    {"EditCut", Condition::CutAllowed},              {"EditCutBtn", Condition::CutAllowed},
    {"EditCopy", Condition::CopyAllowed},            {"EditCopyBtn", Condition::CopyAllowed},
    {"EditorPopupCut", Condition::SelectionWritable}, {"EditorPopupCopy", Condition::Selection},
    {"EditorPopupSelection", Condition::Selection},  {"UnindentBtn", Condition::Writable},
    {"IndentBtn", Condition::Writable},              {"TagsMenu", Condition::Writable},
    {"FilePrintBtn", Condition::NotEmpty},           {"FilePrint", Condition::NotEmpty},
    {"EditSelectAll", Condition::NotEmptyOrOther},   {"ViewExternalBtn", Condition::MainViewNotEmpty},
    {"ViewExternalViewer", Condition::MainViewNotEmpty}, {"SearchFindAgain", Condition::NotEmpty},
    {"SearchFind", Condition::NotEmpty},             {"SearchFindBtn", Condition::NotEmpty},
    {"SearchFindMatchingTag", Condition::NotEmpty},  {"ResultsPopupValidateHTML", Condition::NotEmpty},
    {"SearchReplace", Condition::NotEmptyWritable},  {"SearchReplaceBtn", Condition::NotEmptyWritable},
    {"ValidateBtn", Condition::DocumentNotBlank},    {"ValidateBigBtn", Condition::DocumentNotBlank},
    {"validateCurrentItem", Condition::DocumentNotBlank}, {"TidyBtn", Condition::DocumentNotBlank},
    {"EditRedo", Condition::Redo},                   {"EditRedoBtn", Condition::Redo},
    {"EditUndo", Condition::Undo},                   {"EditUndoBtn", Condition::Undo},
    {"FileReload", Condition::CanReload},            {"EditorPopupReload", Condition::CanReload},
    {"FileSave", Condition::Editable},               {"FileSaveBtn", Condition::Editable},
};

} // namespace

void TZorpQEForm::ApplicationEvents1Idle()
{
    if (idleRunning) return;
    idleRunning = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{idleRunning};
    idleRearmed = false;

    // 1.
    if (!prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown()) return;
    volatileclass& state = *prg->runState;
    // A modal dialog's own loop also waits here: closing or running commands
    // now would pull documents from under that dialog's command. The next
    // pass after it does the work.
    if (QApplication::activeModalWidget()) return;
    // Nor while a file is read with only painting going on.
    if (paintingWaitActive()) return;

    // 2. Deferred close.
    if (state.stateFlags & volatileclass::QuitReceived) {
        close();
        return;
    }
    // 3. The first pass finishes start-up; a failed start only ends.
    if (!state.startupFinished) {
        if (state.stateFlags & volatileclass::StartFailed) {
            ProcessCommandQueue();
            close();
            return;
        }
        FinishStartup();
    }
    // 4. Staged start-up.
    if (idleTickCount < 50) {
        ++idleTickCount;
        if (idleTickCount == 2) LoadConfigurationOnIdle();
        else if (idleTickCount == 3) LoadSystemImageList();
        else if (idleTickCount == 10) {
            // The welcome timer reads the first-run flag the check sets.
            StartNotificationCheck();
            welcomeDialog->start();
        }
    }
    // 5. Queued commands; a pass that consumed some ends here, and the next
    // pass comes at once while more wait.
    const unsigned before = state.commandQueue.getCount();
    if (before > 0) {
        ProcessCommandQueue();
        const unsigned after = state.commandQueue.getCount();
        if (after > 0 && !idleRearmed) {
            idleRearmed = true;
            QTimer::singleShot(0, this, [] {});
        }
        if (after < before) return;
    }
    // 6-9.
    enableCommands();
    browserPanel->updateStopButton();
    // 10. The window's normal bounds.
    RebuildMenus(Rebuild::Placement);
    // 9, 11. The link-check buttons, and the automatic link check.
    checkLinksOnIdle();
    // 12. Results window: the Message list follows a changed line count.
    if (fileinfoclass* current = getCurrentFileInfo();
        current && current->editDocument && !ResultsPanel->isHidden() && ResultsPageControl->currentWidget() == MessagesSheet) {
        const int lines = current->editDocument->lineCount();
        if (lines != current->linesAtLastRefresh) {
            current->linesAtLastRefresh = lines;
            ResultsListRefreshClick();
        }
    }
    // The Message Window's line count follows the lines of its message.
    if (fileinfoclass* current = getCurrentFileInfo();
        current && current->editDocument && current->editDocument->lineCount() != messageWindowLines)
        ShowSelectedMessage(current);
    // 13. The inserters follow their bits.
    updateAllInserters(InserterBars::ShowByBits);
    // 14.
    warnOfLongLines();
    // 15. Housekeeping on one pass in a hundred.
    if (QRandomGenerator::global()->bounded(100) == 0) {
        notificationCheck->releaseIfFinished();
        state.freeOwnedObjects();
    }
    // 16. The batch wizard's commands follow its state.
    if (batchWizardServices) batchWizardServices->updateMenuState();
    if (AccessControlW* check = accessControl()) check->onIdle();
}

void TZorpQEForm::enableCommands()
{
    QWidget* active = focusWidget();
    if (!active) return;
    auto* view = qobject_cast<QsciScintilla*>(active);
    const bool other = view == nullptr || (view != LMDEdit1 && view != LMDEdit2);
    if (!view) view = currentEditView;
    if (!view) return;
    const bool mainView = view == currentEditView;
    EditDocument* document = EditDocument::ofView(view);
    fileinfoclass* current = getCurrentFileInfo();
    const bool empty = isDocumentBlank(document);
    const bool writable = document && !document->isReadOnly() && !view->isReadOnly();
    const bool selection = view->hasSelectedText();
    const bool clipboard = !QApplication::clipboard()->text().isEmpty();
    bool undo = view->isUndoAvailable(), redo = view->isRedoAvailable();
    if (mainView && current) {
        undo = undo || current->previousVersion != nullptr;
        redo = redo || current->nextVersion != nullptr;
    } else if (!mainView && view->isReadOnly()) {
        undo = redo = false;
    }
    auto holds = [&](Condition condition) {
        switch (condition) {
        case Condition::AnyModified: return !allDocumentsUnmodified(prg->runState->documents);
        case Condition::PasteAllowed: return (clipboard && writable) || other;
        case Condition::CutAllowed: return (selection && writable) || other;
        case Condition::CopyAllowed: return selection || other;
        case Condition::SelectionWritable: return selection && writable;
        case Condition::Selection: return selection;
        case Condition::Writable: return writable;
        case Condition::NotEmpty: return !empty;
        case Condition::NotEmptyOrOther: return !empty || other;
        case Condition::MainViewNotEmpty: return mainView && !empty;
        case Condition::NotEmptyWritable: return !empty && writable;
        case Condition::DocumentNotBlank: return current && !isDocumentBlank(current->editDocument.get());
        case Condition::Undo: return undo;
        case Condition::Redo: return redo;
        case Condition::CanReload: return current && current->canReload();
        case Condition::Editable: return current && current->isEditable();
        }
        return false;
    };
    for (const Enabling& entry : enablingTable) {
        const QString name = QString::fromLatin1(entry.action);
        if ((entry.condition == Condition::CanReload || entry.condition == Condition::Editable) && !current) continue;
        if (entry.condition == Condition::MainViewNotEmpty && !mainView) continue;
        if (QAction* action = findChild<QAction*>(name, Qt::FindChildrenRecursively))
            menuTree->setEnabled(action, holds(entry.condition));
    }
    // The spell-check buttons: the view a check would take can be checked.
    const bool spellCheckable = CanSpellCheckView(*this, nullptr, SpellTestChosenView, nullptr);
    for (const char* name : {"SpellCheckBtnItem", "SpellCheckSmallBtn"})
        menuTree->setEnabled(menuTree->action(name), spellCheckable);
}

void TZorpQEForm::warnOfLongLines()
{
    interfaceclass& settings = *prg->interfaceSettings;
    fileinfoclass* current = getCurrentFileInfo();
    if (!current || !(settings.tipFlags & 0x400000)) return;
    bool computed = false;
    int length = 0, line = 0;
    if (!current->hasLongLines(&computed, &length, &line) || !computed) return;
    StrStoreW caption;
    current->getCaption(caption, 1);
    std::u16string text = u"*** IMPORTANT! ***\n\nThe current document (";
    text += caption.view();
    text += u") contains line lengths that exceed the maximum line length that the syntax highlighter parses.\n\n"
            u"This may result in problems with syntax highlighting and spell checking with lines that exceed the "
            u"maximum parse length.\n\nThe current setting is ";
    auto number = [](int value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    text += number(settings.editorMaxLineLengthToParse);
    text += u" characters and this document contains at least one line (line #";
    text += number(line);
    text += u") that is ";
    text += number(length);
    text += u" characters.\n\nAny text on a line after the limit will appear as black text and will not be syntax "
            u"highlighted.\n\nTo increase or change the maximum line length to parse, please see the "
            u"'Editor->Other Editor' options page in the Editor Options.\n\nNOTE: This limit exists to increase "
            u"editor performance.";
    ::ShowTip(nullptr, text.c_str(), &settings.tipFlags, 0, 0x400000);
}

void TZorpQEForm::FinishStartup()
{
    volatileclass& state = *prg->runState;
    state.startupFinished = 1;
    UpdateDragDropWindow();
    SetStatusText(u"Finishing up...", 0);
    // 2. The run-time items of the menu bar.
    addHelpMenuBarItems();
    // 3.
    shellPanels->CreateShellPanels();
    // 4-5. The documents of the last exit, then a blank one in every empty pane.
    if (prg->editorOptions->optionFlags & 0x400000) reopenLastOpenFiles();
    UpdateTabControls();
    // 7.
    dynamicHelp->UpdateDynamicHelpTimer();
    SafeSetFocus(LMDEdit1);
    if (fileinfoclass* current = getCurrentFileInfo()) {
        const EditDocument* text = current->editDocument.get();
        UpdateDocumentStatus(DocumentShowState | DocumentInsertMode | DocumentCaret, !text || !text->isModified(),
                             text && text->isReadOnly());
    }
    UpdateCaption(nullptr, nullptr);
    FiveMinuteTimer->start();
    CloseSplashScreen();
    // 9. A previewing browser docked beside or below the editor shows its split page.
    if (IsBrowserShowing() && ViewOption::BrowserPreviewMode.isOn(*prg->interfaceSettings)) {
        if (browserPlacement->isDockedAt(QuickDock::Right)) MainPageControl->setCurrentWidget(browserPlacement->VertPreviewSheet);
        else if (browserPlacement->isDockedAt(QuickDock::Bottom))
            MainPageControl->setCurrentWidget(browserPlacement->HorzPreviewSheet);
    }
    // Start-up is over: its last step leaves the line unless something took it.
    releaseStatusText(u"Finishing up...");
}

void TZorpQEForm::LoadConfigurationOnIdle()
{
    volatileclass& state = *prg->runState;
    if (state.configHandle < 0) {
        ShowStatusText(u"Loading configuration...", 0);
        state.loadDLLConfig();
        releaseStatusText(u"Loading configuration...");
    }
    GetNetworkConfig(&state.networkConfig, NetworkUpdateCheckAgent);
    if (AccessControlW* check = accessControl()) check->networkSettings = &state.networkConfig;
    RebuildMenus(Rebuild::ValidateMenu);
    if (ViewOption::Browser.isOn(*prg->interfaceSettings) && !(state.stateFlags & volatileclass::QuietStart)) {
        ShowStatusText(u"Navigating to location with web browser...", 0);
        browserPanel->PreviewInBrowser(nullptr, PreviewFlag::ByMode);
    }
    if (state.stateFlags & volatileclass::StartMinimized) showMinimized();
}

void TZorpQEForm::LoadSystemImageList()
{
    if (!SystemImageList) SystemImageList = std::make_unique<QFileIconProvider>();
}
