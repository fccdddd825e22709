// The main window's close: the exit sequence that decides whether the window
// may close, and what is saved and released before it does.
#include "mainwindow/dynamichelp.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/zorpqeform.h"
#include "mainwindow/browserpanel.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrysettings.h"
#include "app/spellservices.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/documentlist.h"
#include "editortools/editoroptionsform.h"
#include "editortools/editorsearch.h"
#include "foundation/jkregistryexw.h"
#include "mainwindow/linecolours.h"
#include "mainwindow/notificationcheck.h"
#include "mainwindow/recentlists.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/updatecheck.h"
#include "mainwindow/viewoptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

namespace {

// The exit sequence is running; a close asked for meanwhile is refused.
bool exitSequenceRunning = false;

bool batchWizardRunning()
{
    return batchWizardServices && batchWizardServices->isRunning();
}

// The wait for the link checker's threads, with the force question after the
// 25th wait and after every 300th.
void waitForLinkChecker(TZorpQEForm& window)
{
    LinkCheckerExitWait& wait = linkCheckerExitWait();
    auto activeThreads = [&wait] {
        return wait.activeThreads ? wait.activeThreads() : zorpDll.ZorpGetInteger3EZ(16002);
    };
    if (activeThreads() <= 0) return;
    window.ShowStatusText(u"<blink><b>Stopping link check</b> before exiting...</blink>",
                          MainWindowServices::StatusNavy | MainWindowServices::StatusTrim);
    for (int waits = 1; activeThreads() > 0; ++waits) {
        QEventLoop loop;
        QTimer::singleShot(wait.intervalMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (waits != 25 && waits % 300 != 0) continue;
        JkTDInfo info;
        info.setFooterInfo(u"In most cases, it should be OK to force a shutdown while link checker threads are "
                           u"still active.");
        if (TaskMessageBox(&window,
                           u"Some link checker threads are still active.\n\nDo you want to force a shutdown "
                           u"anyway? If 'No', then Zorp will continue waiting.",
                           u"Zorp: Force Shutdown?", 0x10024, u"Do you want to force a shutdown?", &info) == 6) {
            zorpDll.ZorpSetFlag2(26000, 0x40, 1);
            return;
        }
    }
}

// The share of the page's width that the splitter's first view takes, kept
// when the page has no width yet.
void storeSplitRatio(float& ratio, QWidget* first, QWidget* page)
{
    // A page not shown now may not be laid out: the share its divider stored stays.
    if (!first->isVisible() || page->width() <= 0 || first->width() <= 0) return;
    const float share = static_cast<float>(first->width()) / static_cast<float>(page->width());
    if (share > 0.0f && share < 1.0f) ratio = share;
}

// The window's bounds: the normal ones while maximised or full-screen.
void storeWindowBounds(TZorpQEForm& window, interfaceclass& settings, const volatileclass& state)
{
    if ((settings.flags40 & 0x800) || window.isMaximized()) {
        if (!state.normalBoundsValid) return;
        settings.mainFormLeft = state.normalBounds[0];
        settings.mainFormTop = state.normalBounds[1];
        settings.mainFormWidth = state.normalBounds[2];
        settings.mainFormHeight = state.normalBounds[3];
        return;
    }
    const QRect bounds = window.geometry();
    settings.mainFormLeft = bounds.left();
    settings.mainFormTop = bounds.top();
    settings.mainFormWidth = bounds.width();
    settings.mainFormHeight = bounds.height();
}

}  // namespace

LinkCheckerExitWait& linkCheckerExitWait()
{
    static LinkCheckerExitWait wait;
    return wait;
}

bool QueryExit()
{
    if (exitSequenceRunning) return false;
    exitSequenceRunning = true;
    struct Running {
        ~Running() { exitSequenceRunning = false; }
    } running;
    DynamicHelpPause pausedHelp(ZorpQEForm ? ZorpQEForm->dynamicHelp.get() : nullptr);
    if (QueryExitWork() != 1) return false;
    pausedHelp.keepStopped();
    return true;
}

int QueryExitWork()
{
    TZorpQEForm* window = ZorpQEForm;
    if (!window || !prg || !prg->runState) return 1;
    volatileclass& state = *prg->runState;
    interfaceclass& settings = *prg->interfaceSettings;

    // 1-2. Without an engine, or after a start that refused the engine (the
    // window never showed), nothing is asked or saved.
    delete tipForm;
    if (!state.engineModule || (state.stateFlags & volatileclass::StartFailed)) return 1;
    // 3. The update and notification checks' clients go.
    window->updateCheck->freeClient();
    window->notificationCheck->release();

    // 4-5. A quit request closes without questions, unless the batch wizard
    // is busy: then the deferred close tries again. With a modified document
    // it asks as File > Exit does, so that no change is lost unasked; a
    // refusal then keeps the program running and ends the request.
    bool interactive = true;
    bool quitAsks = false;
    if (state.stateFlags & volatileclass::QuitReceived) {
        if (batchWizardRunning()) {
            window->ShowStatusText(u"Quit signal received--waiting for Batch Wizard to finish before exiting...",
                                   MainWindowServices::StatusNavy);
            return 0;
        }
        // A quit signal asks nothing: unsaved changes are lost.
        quitAsks = !(state.stateFlags & volatileclass::QuitBySignal) && !allDocumentsUnmodified(state.documents);
        interactive = quitAsks;
        if (!quitAsks)
            window->ShowStatusText(u"Quit signal received--exiting--unsaved changes will be lost.",
                                   MainWindowServices::StatusRed);
    }
    auto refuse = [&] {
        if (quitAsks) {
            state.stateFlags &= ~volatileclass::QuitReceived;
            window->ShowStatusText(u"Quit signal cancelled--Zorp keeps running.", MainWindowServices::StatusNavy);
        }
        return 0;
    };
    if (batchWizardRunning()) {
        batchWizardServices->showWizard(0, false, false);
        TaskMessageBox(window,
                       u"The Batch Wizard is processing. Before exiting, the Batch Wizard must finish.\n\nPlease "
                       u"stop the Batch Wizard processing if you still want to exit.",
                       u"Zorp: Batch Wizard is Processing.", 0x10040, u"Zorp: The Batch Wizard is still processing.");
        return 0;
    }

    // 6-7. The link checker is asked to stop; the engine asks about its
    // unsaved configuration.
    zorpDll.ZorpSetFlag2(26000, 0x1, 1);
    if (interactive && zorpDll.ZorpHTMLConfiguration(engineOwner(window), state.getConfigHandle(), 256) == 1)
        return refuse();

    // 8. The batch wizard's changed list is asked about; then the wizard hides.
    if (batchWizardServices) {
        if (interactive && batchWizardServices->querySaveTargetList() == 1) return refuse();
        batchWizardServices->hideWizard();
    }

    // 9. Each modified document asks to be saved (unasked after a quit
    // request); the documents stay open.
    constexpr int askOnly = TZorpQEForm::CloseAllAskOnly | TZorpQEForm::CloseAllKeepTabs;
    if (window->CloseALLFiles(interactive ? askOnly : askOnly | TZorpQEForm::CloseAllDiscard) == 1) return refuse();

    // 10. The open documents are reopened at the next start, after a quit
    // request as after File > Exit; then every document closes without
    // questions.
    window->SaveLastOpenFiles(0);
    if (interactive && window->CloseALLFiles(TZorpQEForm::CloseAllDiscard | TZorpQEForm::CloseAllKeepTabs) == 1)
        return refuse();

    // 11. From here on the sequence cannot be cancelled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorRestore {
        ~CursorRestore() { QApplication::restoreOverrideCursor(); }
    } cursorRestore;

    // 12. The update check's time-out and the dynamic help timer.
    window->updateCheck->deleteTimer();
    window->dynamicHelp->deleteTimer();

    // 13.
    window->editorSearch->writeStoredOptions(settings.editorSearchDlgOptions);

    // 14.
    window->SaveInterfaceLayout(TZorpQEForm::LayoutKeepUnlocked);

    // 15-16.
    state.closing = 1;
    state.freeOwnedObjects();
    state.SavePrinterOptions();
    window->lineColours->remove();
    window->ShowStatusText(u"Exiting...", MainWindowServices::StatusGreen);
    window->setWindowTitle(QStringLiteral("Zorp - Exiting..."));
    window->setEnabled(false);
    window->menuBar()->setEnabled(false);
    if (batchWizardServices && batchWizardServices->widget()) batchWizardServices->widget()->setEnabled(false);
    delete window->EditorOptionsForm;

    // 17.
    waitForLinkChecker(*window);

    // 18, 28. The shell lists' columns and the trees' folders.
    window->SaveLinksColumns();
    window->shellPanels->storeSettings();
    // 19.
    window->browserPanel->deleteBrowser();

    // 20-21.
    clearMajorChangeSnapshots(state.documents);
    SaveScratchPads();
    if (window->ResultsPanel->isVisible()) settings.horzSplit1Position = window->ResultsPanel->height();

    // 22.
    if (settings.flags3 & 0x40) DeleteOpenFromWebCredentials(window, DeletePasswordsOnly, 0);

    // 23.
    prg->editorOptions->editorFont = window->LMDEdit1->font();
    window->StoreWindowPlacement();

    // 24, 26.
    storeWindowBounds(*window, settings, state);
    if (window->isMaximized())
        settings.flags40 |= 0x4000;
    else
        settings.flags40 &= ~0x4000u;

    // 25. The batch wizard's recent lists and placements are kept; the window goes.
    if (batchWizardServices) {
        batchWizardServices->saveRecentLists();
        batchWizardServices->storePlacements();
        batchWizardServices->deleteWizard();
    }

    // 27. The drop window's place, while it shows.
    if (ViewOption::DragDropWindow.isOn(settings)) window->storeDragDropWindowPlace();

    // 29. The recent lists; the accessor lets go of the key.
    window->recentLists->save(false);
    if (JkRegistryExW* registry = prg->folders.registry.get()) registry->close();

    // 30-32.
    storeSplitRatio(settings.structureSplitPosition, window->TagCountListView, window->StructureSheet);
    storeSplitRatio(settings.scratchPadSplitPosition, window->LMDScratchPad1Edit, window->ScratchSheet);
    window->inserterBars->destroyToolbars();
    SaveSettings();
    zorpDll.ZorpWriteToRegistry(engineOwner(window), state.getConfigHandle(), 0);

    // 33.
    SpellCheckService(nullptr, 16);
    state.deleteDocuments(volatileclass::DeleteOpenDocuments);
    return 1;
}

void TZorpQEForm::closeEvent(QCloseEvent* event)
{
    event->setAccepted(QueryExit());
}
