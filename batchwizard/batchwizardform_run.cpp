// The batch wizard window's side of a run: starting it (with the job
// confirmation), start, pause, resume and stop, the window while a run is
// shown, the command states of every idle pass, and the progress taken from
// the run: the caption, the bar, the status line and the progress view.
#include "batchwizard/batchwizardform.h"
#include "batchwizard/wizardformsupport.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "batchwizard/batchprogress.h"
#include "batchwizard/batchprogressview.h"
#include "batchwizard/batchrun.h"
#include "batchwizard/batchrunstarter.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/documentresults.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistmodel.h"
#include "batchwizard/targetlistview.h"
#include "documents/linkhandover.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>
#include <string>

using WizardForm::wizardOptions;

namespace {

// Bits of the control word shared with the run. This side sets and clears the pause bit and sets
// the stop bit; the other three are only read here.
constexpr uint32_t StopBit = 0x1;
constexpr uint32_t ResultsMergedBit = 0x4;
constexpr uint32_t PauseBit = 0x8;
constexpr uint32_t LinkCheckWaitBit = 0x10;
constexpr uint32_t FailedBit = 0x20;

constexpr uint32_t ShowJobConfirmation = 0x80000;   // "Flags5"
constexpr int64_t LinkPollMs = 5000;

int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString number(int64_t value)
{
    return QString::number(value);
}

} // namespace

// Asks again after each visit to an options dialog, until the user starts or cancels. The job text
// is built anew every time round, so it shows the settings just changed.
bool TBatchWizardForm::confirmJob(QObject* sender)
{
    interfaceclass* settings = prg ? prg->interfaceSettings.get() : nullptr;
    for (;;) {
        syncListOptions(OptionsFromEdits);
        // Only the three start commands ask for confirmation. Any other sender, or none, passes
        // straight through, but the options page has been synchronised by then.
        if (!sender || (sender != action("FileStartProcessing") && sender != action("ToolbarStart") &&
                        sender != action("PopupStartProcessing")))
            return true;
        const batchwizclass* options = wizardOptions();
        StrStoreW tool;
        if (options) options->getToolName(tool);
        StrStoreW text(u"Job: ");
        text.append(tool);
        const uint32_t number = options ? options->tool : 0;
        if (number == batchwizclass::ToolValidate) {
            text.append(u" (");
            text.append(options->jobSubtype);
            text.append(u")");
        }
        if (number == batchwizclass::ToolValidate || number == batchwizclass::ToolLinkCheck ||
            number == batchwizclass::ToolSpellCheck)
            text.append((options->currentFlags40() & WizardFlags40::EnableLinkChecking) ? u"\nLink checking: Enabled"
                                                                                        : u"\nLink checking: Disabled");
        else
            text.append(u"\nLink checking: (not relevant)");
        JkTDInfo info;
        info.flags = JkTDInfo::CommandLinks | JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
        info.addButton(u"&Start processing now");
        info.addButton(u"Change &job or link checking setting");
        info.addButton(u"Check or change &Batch Wizard Options");
        info.addButton(u"Check or change &Validator Engine Options");
        info.verificationText = std::make_unique<StrStoreW>(u"S&how this dialog");
        // The box mirrors the stored setting. When Shift forced the question while the setting was
        // off, it therefore opens unticked.
        if (settings && (settings->flags5 & ShowJobConfirmation)) info.flags |= JkTDInfo::VerificationChecked;
        const int answer = TaskMessageBox(this, text.getText(), u"Zorp: Confirm Job", 0x20, u"Please confirm this job.", &info);
        // The box is stored whichever button closed the dialog, so cancelling the job still keeps
        // the new choice.
        if (settings) {
            if (info.results & JkTDInfo::VerificationResult) settings->flags5 |= ShowJobConfirmation;
            else settings->flags5 &= ~ShowJobConfirmation;
        }
        // Answers count from 100 in button order. 101 passes the tool label as sender, which makes
        // the options form start at the tool; 102 opens the same form without that.
        switch (answer) {
        case 100: return true;
        case 101: OptionsWizardClick(toolLabel); break;
        case 102: OptionsWizardClick(nullptr); break;
        case 103: ShowValidatorEngineOptions(this, 0); break;
        default: return false;
        }
    }
}

// Bit 1 of mode means a run over the given documents: it needs at least one and skips the
// confirmation. Without the bit the run may be confirmed first. A call while a run is active does
// nothing.
void TBatchWizardForm::startProcessing(QObject* sender, const std::vector<fileinfoclass*>& documents, int mode)
{
    if (((mode & 1) && documents.empty()) || runActive()) return;
    if (!(mode & 1)) {
        const interfaceclass* settings = prg ? prg->interfaceSettings.get() : nullptr;
        // Holding Shift brings up the confirmation even when the user has switched it off.
        const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        if (((settings && (settings->flags5 & ShowJobConfirmation)) || shift) && !confirmJob(sender)) return;
    }
    if (!batchRunStarter) return;
    pages->setCurrentWidget(progressSheet);
    // Set before the run is started, so runActive holds from here on and the progress handlers,
    // which ignore a run without this bit, accept its first updates.
    state |= Running;
    progress->clearProgress();
    setStatusText(StatusProcessing);
    showOverallProgress(0, 1);
    setRunningState(true);
    // A run that ends before the next idle pass is still seen to end there.
    lastRunActive = true;
    linksChecked = 0;
    linksTotal = 0;
    // Set back further than the poll interval (11000 against 5000 ms), so the first caption that
    // shows links fetches the counts at once.
    lastLinkPoll = nowMs() - 11000;
    // The run holds its own copy of the documents: the hand-over list is emptied.
    runThread = batchRunStarter(static_cast<uint32_t>(mode), documents);
    if (prg && prg->runState) prg->runState->batchWizardDocuments.clear();
    if (!runThread) {
        // Only the bit is taken back here. The window is still in its running state, but
        // lastRunActive is set, so the next updateMenuState that passes its first check sees a run
        // end and calls setRunningState(false).
        state &= ~Running;
        return;
    }
    // The thread object deletes itself once it has finished; runThread is a QPointer and turns
    // null then.
    connect(runThread, &QThread::finished, runThread, &QObject::deleteLater);
    // The timer is deleted when the running state ends. One still left from an earlier run is
    // reused, so the signal is not connected twice.
    if (!progressTimer) {
        progressTimer = new QTimer(this);
        connect(progressTimer, &QTimer::timeout, this, &TBatchWizardForm::progressTimerTimer);
    }
    progressTimer->start(progressInterval);
}

// One command with three effects: it starts when no run is published, resumes a paused run and
// pauses a working one. In the gap where the running bit is set but the run has not yet published
// itself, it goes to startProcessing, which returns because runActive holds.
void TBatchWizardForm::FileStartProcessingClick(QObject* sender)
{
    if (!(job && (state & Running))) {
        startProcessing(sender, {}, 0);
    } else if (control.load() & PauseBit) {
        addProgressLine(1, u"Resuming...", 0x181);
        control.fetch_and(~PauseBit);
    } else {
        FilePauseProcessingClick();
    }
}

// Pausing is only a request: the bit is set and the run's threads act on it when they read it.
// While the run waits for the link checker the request is refused, since that wait cannot be
// paused.
void TBatchWizardForm::FilePauseProcessingClick()
{
    if (!(job && (state & Running))) return;
    // Read once, so both tests below judge the same moment although the run may change the word
    // meanwhile.
    const uint32_t bits = control.load();
    if (bits & PauseBit) {
        updateStatusBar(u"Already paused. Start processing to resume.", StatusText);
    } else if (bits & LinkCheckWaitBit) {
        addProgressLine(1, u"Sorry, can't pause a link check.", 0x181);
    } else {
        control.fetch_or(PauseBit);
        updateStatusBar(u"Pausing...", StatusText);
    }
}

// Marks the run as a command's run only if one is active after the click. setRunning(false) uses
// that mark to count a failure and then clears it.
bool TBatchWizardForm::startProcessing()
{
    FileStartProcessingClick(nullptr);
    if (!runActive()) return false;
    commandRun = true;
    return true;
}

void TBatchWizardForm::FileStopProcessingClick()
{
    // The run is stopped on answer 6 only; any other way out of the question leaves it going.
    if (TaskMessageBox(this, nullptr, u"Zorp Batch Wizard: Stop Processing?", 0x24,
                       u"Are you sure you want to stop processing?") != 6)
        return;
    stopRun();
}

void TBatchWizardForm::stopProcessingUnasked()
{
    if (runActive()) stopRun();
}

void TBatchWizardForm::stopRun()
{
    // The stop bit goes in before the pause bit comes out. In the other order a paused thread
    // could wake, find no stop and begin more work.
    control.fetch_or(StopBit);
    control.fetch_and(~PauseBit);
    setStatusText(StatusAborting);
    // The run may have ended while the question was open.
    if (job && (state & Running)) {
        job->stopProcessing();
        if (job->linksHandedOver()) zorpDll.ZorpSetFlag2(26000, 0x1, 1);
    }
}

// Clearing the bit also settles a command's run. The control word must still hold that run's stop
// or failure bit at this point, and commandRun is cleared last so that one run is counted at most
// once.
void TBatchWizardForm::setRunning(bool running)
{
    if (running) {
        state |= Running;
        return;
    }
    state &= ~Running;
    // A "-b" command's run that was stopped or failed counts for the exit status.
    if (commandRun && (control.load() & (StopBit | FailedBit)) && prg && prg->runState)
        ++prg->runState->batchCommandFailures;
    commandRun = false;
}

void TBatchWizardForm::setJob(BatchRun* run)
{
    job = run;
}

int TBatchWizardForm::startLinkChecker(int options)
{
    // The leading colons pick the free function; without them this method would call itself
    // without end.
    return ::startLinkChecker(options);
}

// Switches the window between running and idle. It is called with true when a run starts and with
// false from updateMenuState when the run is seen to have ended; the idle side also does the
// closing work on the timer, the rows and the held commands.
void TBatchWizardForm::setRunningState(bool running)
{
    if (running) pages->setCurrentWidget(progressSheet);
    // Disabling the main window disables every window it owns, this one too:
    // a window may be enabled on its own, and this one stays so, or the run
    // could not be paused or stopped.
    if (mainWindowServices && mainWindowServices->widget()) mainWindowServices->widget()->setEnabled(!running);
    if (running) setEnabled(true);
    pages->tabBar()->setEnabled(!running);
    const bool idle = !running;
    // The result of action is used unchecked, so every name here must belong to an existing
    // action. The two menus below may be absent.
    for (const char* name : {"FileNew", "FileSaveAs", "FileClose", "FileOpen", "FileExit", "OptionsWizard",
                             "TargetProperties", "TargetAdd", "TargetDelete"})
        action(name)->setEnabled(idle);
    recentMenu->menuAction()->setEnabled(idle);
    for (const char* menu : {"TargetMenu", "OptionsMenu"})
        if (auto* found = findChild<QMenu*>(QString::fromLatin1(menu))) found->menuAction()->setEnabled(idle);
    const bool targets = windowTargetList && windowTargetList->getCount() > 0;
    const bool changed = windowTargetList && !isListUnchanged(*windowTargetList);
    action("FileSave")->setEnabled(idle && changed);
    // Off during a run, including a paused one; updateMenuState turns it back on while paused,
    // because it then resumes.
    action("FileStartProcessing")->setEnabled(idle && targets);
    action("FilePauseProcessing")->setEnabled(running);
    action("FileStopProcessing")->setEnabled(running);
    // Stays on during a run even with an empty list, as the button then serves to pause and
    // resume.
    action("ToolbarStart")->setEnabled(targets || running);
    if (running) return;
    delete progressTimer;
    progressTimer = nullptr;
    // The run only changed the targets' bits: their rows follow now.
    if ((control.load() & ResultsMergedBit) && windowTargetList)
        updateTargetListView(*windowTargetList, *model, RefreshAllRows);
    // Commands held back go to the program's queue now that the run is over. The held list is
    // emptied so that the next run's end does not queue them again.
    if (prg && prg->runState && held.getCount() > 0) {
        prg->runState->commandQueue.appendAll(held);
        held.clearArray();
    }
}

// Works out the command states afresh from the list, the selection and the run, so no other code
// has to report a change. It is also where the end of a run is noticed.
void TBatchWizardForm::updateMenuState()
{
    // Returns before lastRunActive is touched: a run that ends while the window is hidden is still
    // seen to end at the first pass after it is shown again.
    if ((prg && prg->runState && prg->runState->closing) || QCoreApplication::closingDown() || !isVisible()) return;
    const bool page = pages->currentWidget() == targetSheet;
    const bool selected = listView->selectionModel() && listView->selectionModel()->hasSelection();
    const bool targets = windowTargetList && windowTargetList->getCount() > 0;
    const bool active = runActive();
    const bool changed = windowTargetList && !isListUnchanged(*windowTargetList);
    const bool paused = active && (control.load() & PauseBit);
    // Acts once, on the pass where an active run has become inactive. It comes before the enabling
    // below, which sets several of the same actions by finer rules and must have the last word.
    if (active != lastRunActive && !active) setRunningState(false);
    lastRunActive = active;

    const bool onSelection = selected && !active && page;
    for (const char* name : {"SelectionDelete", "PopupDelete", "TargetDelete", "TargetProperties"})
        action(name)->setEnabled(onSelection);
    if (auto* selection = findChild<QMenu*>(QStringLiteral("TargetSelection"))) selection->menuAction()->setEnabled(onSelection);
    const batchwizclass* options = wizardOptions();
    action("FileReopenLastReport")->setEnabled(options && (options->state & batchwizclass::LastReportExists));
    action("ToolbarStart")->setEnabled(targets || active);
    // Start is offered for an idle list with targets and for a paused run, where it resumes; the
    // popup's start item is offered only when idle.
    action("FileStartProcessing")->setEnabled((targets && !active) || paused);
    action("OptionsWizard")->setEnabled(!active);
    action("PopupStartProcessing")->setEnabled(targets && !active);
    for (const char* name : {"FileStopProcessing", "FilePauseProcessing", "PopupStopProcessing"})
        action(name)->setEnabled(active);
    action("FileSave")->setEnabled(!active && changed);

    // F6 starts, resumes, and pauses a running run: the key goes with the
    // item it triggers, so the File menu shows which one that is.
    const bool f6Pauses = active && !paused;
    // F6 sits on one of the two items at a time. Qt treats a key shared by two enabled actions as
    // ambiguous and triggers neither. With a run working, Pause holds it; when idle or paused,
    // Start does.
    action("FileStartProcessing")->setShortcut(f6Pauses ? QKeySequence() : QKeySequence(Qt::Key_F6));
    action("FilePauseProcessing")->setShortcut(f6Pauses ? QKeySequence(Qt::Key_F6) : QKeySequence());

    QAction* start = action("ToolbarStart");
    // The label names what FileStartProcessingClick would do in the same state: start, resume or
    // pause.
    const QString caption = !active ? QStringLiteral("Start") : paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
    start->setText(caption);
    start->setIconText(caption);
    start->setStatusTip(!active  ? action("FileStartProcessing")->statusTip()
                        : paused ? QStringLiteral("Resume processing.")
                                 : action("FilePauseProcessing")->statusTip());

    if (!firstPromptDone) {
        // Set before the prompt opens, so an idle pass that comes while it is open does not open a
        // second one. A list that already has targets uses up this one chance as well.
        firstPromptDone = true;
        if (!targets && !(state & NoAddTargetPrompt)) TargetAddBtnClick();
    }
}

void TBatchWizardForm::progressTimerTimer()
{
    if (!job || !(state & Running)) return;
    // A busy lock skips this tick: a run's thread may hold it while it waits
    // for this thread.
    job->takeProgress();
    // The caption follows the counts and the pause while no line comes too
    // (a run waiting for its downloads or for the link checker).
    BatchRun::MainPhaseProgress main;
    // With main phase counts the caption is built anew from them. Otherwise the last caption is
    // shown again, which is enough to add or drop its pause mark.
    if (job->mainPhaseProgress(main)) {
        if (main.total > 0) showProgressStatus(main.percent, main.done, 0x24, main.total);
    } else if (captionPausable) {
        showProgressCaption(toQString(captionText));
    }
}

// Takes one batch of progress from the run. Updates that arrive after the run has withdrawn are
// dropped. The run's main phase counts take precedence over a pending bar request, which is used
// only when there are none.
void TBatchWizardForm::updateProgress(const BatchProgressUpdate& update)
{
    if (!job || !(state & Running)) return;
    const ProgressRequests& requests = update.requests;
    BatchRun::MainPhaseProgress main;
    if (job->mainPhaseProgress(main)) {
        // "Overall: 40% [12<>30]": the targets done of the targets known.
        if (main.total > 0) showProgressStatus(main.percent, main.done, 0x24, main.total);
    } else if (requests.bar.pending) {
        showProgressStatus(requests.bar.value, requests.bar.done, requests.bar.mode, requests.bar.total);
    }
    // Handled after the bar: when both are pending, the percentage decides the final position and
    // caption.
    if (requests.percentage.pending) showOverallProgress(requests.percentage.value, requests.percentage.mode);
    if (requests.status.pending) setStatusText(requests.status.code);
    if (update.count > 0) commitProgressLines(update);
}

void TBatchWizardForm::commitProgressLines(const BatchProgressUpdate& update)
{
    // The whole batch, including the trimming of old lines, forms one undo step in the editor
    // control.
    progress->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (int i = 0; i < update.count; ++i) {
        const ProgressCacheClass& line = update.line(i);
        // The cache flag keeps addProgressLine from scrolling for each line; the view scrolls once
        // after the batch, and only with auto-scroll on.
        addProgressLine(line.level, line.text.getText(), line.flags | ProgressFlags::FromCache);
    }
    progress->trimHistory();
    progress->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (state & AutoScroll) progress->scrollToLastLine();
}

// Bits 1, 2, 4 and 8 set the bar to zero, add value to it, set it to value or fill it, and the
// lowest one given wins. 0x10 stops after the bar, 0x20 adds the counts, 0x40 leaves out the
// overall part and 0x80 makes a report caption instead.
void TBatchWizardForm::showProgressStatus(int value, int done, int options, int total)
{
    if (!job) return;
    int position = -1;
    if (options & 1) position = 0;
    else if (options & 2) position = progressBar->value() + value;
    else if (options & 4) position = value;
    else if (options & 8) position = 100;
    // Only the bar is capped; position keeps its real value for the test further down. A bar at 95
    // with 10 added shows 100, while position is 105 and counts as complete.
    if (position >= 0) progressBar->setValue(std::min(position, 100));
    if (options & 0x10) return;
    if (options & 0x80) {
        // Guards the division below. The percentage is cut, not rounded: 3 of 8 pages gives
        // "Report Pages: 37% [3<>8]".
        if (total == 0) return;
        QString caption = QStringLiteral("Report Pages: ") +
                          number(static_cast<int64_t>(static_cast<double>(value) / total * 100)) + QStringLiteral("% [") +
                          number(value) + QStringLiteral("<>") + number(total) + QLatin1Char(']');
        showProgressCaption(caption);
        return;
    }
    if (position >= 100) {
        updateCaption(1);
        return;
    }
    QString caption;
    // With 0x40 the caption stays empty here, so the link part below stands alone without its
    // leading separator.
    if (!(options & 0x40)) {
        caption = QStringLiteral("Overall: ") + number(position) + QLatin1Char('%');
        if (options & 0x20) caption += QStringLiteral(" [") + number(done) + QStringLiteral("<>") + number(total) + QLatin1Char(']');
        else caption += QStringLiteral(" Complete");
    }
    // This run's links: the checker's round that the run began.
    if (job->linkCheckCopy() != 0 && job->linksHandedOver()) {
        // The counts are fetched at most once in five seconds; the captions in between repeat the
        // last known numbers. A negative count leaves the earlier one in place.
        if (nowMs() - lastLinkPoll > LinkPollMs) {
            lastLinkPoll = nowMs();
            const LinkCheckRoundCounts counts = linkCheckRoundCounts();
            if (counts.listed >= 0) linksTotal = counts.listed;
            if (counts.checked >= 0) linksChecked = static_cast<uint32_t>(counts.checked);
        }
        // No link part until a total is known, which also avoids dividing by zero. With 50 of 200
        // links checked it reads "Links: 25% [50<>200]".
        if (linksTotal > 0) {
            if (!caption.isEmpty()) caption += QStringLiteral("; ");
            caption += QStringLiteral("Links: ") +
                       number(static_cast<int64_t>(static_cast<double>(linksChecked) / linksTotal * 100)) +
                       QStringLiteral("% [") + number(linksChecked) + QStringLiteral("<>") + number(linksTotal) +
                       QLatin1Char(']');
        }
    }
    showProgressCaption(caption);
}

void TBatchWizardForm::showProgressCaption(QString caption)
{
    // The text is stored before the pause mark is added, so showing it again from the timer does
    // not pile up marks. The view is copied to get a string with a terminator.
    captionText.setString(std::u16string(viewOf(caption)).c_str());
    captionPausable = true;
    const uint32_t bits = control.load();
    if ((bits & PauseBit) && !(bits & LinkCheckWaitBit)) caption += QStringLiteral(" (Paused)");
    setWindowTitle(caption);
}

// Uses the same bar bits as showProgressStatus but needs no published run, so startProcessing can
// reset the bar and caption with it before the run exists. With none of the bits the bar stays and
// the caption repeats its position.
void TBatchWizardForm::showOverallProgress(int value, int options)
{
    int position = progressBar->value();
    if (options & 1) position = 0;
    else if (options & 2) position += value;
    else if (options & 4) position = value;
    else if (options & 8) position = 100;
    progressBar->setValue(std::min(position, 100));
    if (options & 0x10) return;
    if (position >= 100) {
        updateCaption(1);
        return;
    }
    showProgressCaption(QStringLiteral("Overall: ") + number(position) + QStringLiteral("% Complete"));
}

// Adds one line to the progress view and, by its flags, to the status bar and the error stream.
// The level is not used. A line flagged Drop leaves no trace in any of them.
void TBatchWizardForm::addProgressLine(int, const char16_t* text, int options)
{
    if (options & ProgressFlags::Drop) return;
    if (!text) text = u"No message.";
    if (options & ProgressFlags::User) {
        // The prefixed text is built in a member because text points into it until the end of the
        // method.
        messageText.setString(u"User: ");
        messageText.append(text);
        text = messageText.getText();
    }
    if (options & ProgressFlags::StatusLine) updateStatusBar(text, StatusText);
    // An unattended run also reports its errors on the error stream, where they can be read
    // without the window.
    if ((options & ProgressFlags::Error) && prg && prg->runState && prg->runState->unattended)
        std::fprintf(stderr, "zorp: batch run: %s\n", toUtf8(std::u16string_view(text)).c_str());
    const int line = progress->addLine(toQString(std::u16string_view(text)), (options & ProgressFlags::Replace) != 0);
    // A line has one mark at most from here: an error flag wins over a highlight flag.
    if (options & ProgressFlags::Error) progress->setLineMark(line, BatchProgressView::ErrorMark);
    else if (options & ProgressFlags::Highlight) progress->setLineMark(line, BatchProgressView::HighlightMark);
    // An urgent line scrolls into view even with auto-scroll off, unless it came from the cache,
    // where commitProgressLines decides for the whole batch.
    if ((options & ProgressFlags::Now) && !(options & ProgressFlags::FromCache)) progress->scrollToLastLine();
}

void TBatchWizardForm::attachOpenDocumentResults(BatchTargetList& runList)
{
    attachDocumentResults(runList);
}
