// The main phase of a run: passes over the temporary list that feed the work
// queue while the engine work thread empties it, then the end of the phase.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "batchjob/tbatchjobthreadfordllwork.h"
#include "batchwizard/batchwizclass.h"
#include "documents/linkhandover.h"
#include "foundation/numberformat.h"

#include <QCoreApplication>

#include <cstdint>

using namespace ProgressFlags;

namespace {

// On every way out of the main phase the work thread is stopped and waited
// for, so the run is never deleted under it.
class WorkThreadEnd {
public:
    explicit WorkThreadEnd(BatchWizardJobClass& job) : job(job) {}
    ~WorkThreadEnd()
    {
        // After a normal end the thread has been joined already and joinWorkThread returns at
        // once. A thread still running, as after an exception, is told to stop first, since the
        // wait that follows has no time limit.
        if (job.workThreadRunning()) job.stopProcessing();
        job.joinWorkThread();
    }

private:
    BatchWizardJobClass& job;
};

} // namespace

// Each pass offers the targets of tempList to the queue, takes in followed links and lets
// downloads run. The loop ends when a stop is asked for, when the work thread ends, or when
// neither list, queue nor downloads have anything left. The link check follows after the work
// thread is joined.
void BatchWizardJobClass::process_Main()
{
    if (stopped()) return;
    try {
        // Stands before startDLLWorkThread, so its destructor covers every exit after the thread
        // was started.
        WorkThreadEnd workThreadEnd(*this);
        // The part of the percentage this phase fills. mainPhaseProgress starts at 15, so the
        // phase ends at 100 when no report follows and at 95 otherwise, which is where
        // process_Finalize goes on.
        progressShare = !toolWritesReport(tool) && !(runMode & RunOverDocuments) ? 85.0f : 80.0f;
        runFlags.fetch_or(MainPhase);
        beginMainProcessing();
        if (stopped()) return;
        startDLLWorkThread();
        auto pauseTest = [this] {
            // A pause takes hold here once the work thread has set WorkPaused or is not running.
            if ((controlBits().load() & ControlBits::Pause) &&
                ((runFlags.load() & WorkPaused) || !workThreadRunning()))
                pauseControlThread();
        };
        auto ended = [this] { return stopped() || (runFlags.load() & Stopping) || !workThreadRunning(); };
        while (!ended() && anotherPass.load()) {
            // Cleared before the pass, so a request raised while the pass runs is still there for
            // the test after it.
            anotherPass = false;
            pauseTest();
            // The range is read once; places added behind it during the pass wait for the next
            // pass.
            const unsigned size = tempList->getUsedRange();
            for (unsigned i = 0; i < size; ++i) {
                dispatchPendingMessages();
                if (stopped()) {
                    addProgressMessage(1, nullptr, Abort);
                    stopProcessing();
                    break;
                }
                if (ended()) break;
                BatchWizTargetClass* target = tempList->getPointer(i);
                if (runTestHook && target) runTestHook(RunHookPoint::PassTarget, *target);
                if (isTargetReadyForDLL(target)) queueTarget(target, true);
            }
            queueFollowedTargets();
            // continue goes back to the loop condition, which tests ended() again and leaves the
            // loop.
            if (ended()) continue;
            if (anotherPass.load() || (runFlags.load() & DownloadsRemain)) {
                addProgressMessage(2, u"Making another pass to validate the remaining and followed links...", Ordinary);
                pauseTest();
                initiateHTTPDownloads();
                waitForHttpDownloads();
                // The flag was cleared at the top of the loop; unless it is set again here, the
                // loop would end although the downloads may have made more targets ready.
                anotherPass = true;
            } else if (!(runFlags.load() & QueueFoundEmpty)) {
                // A short wait also for a short queue: the next pass would find
                // nothing new while the work thread is busy. It ends when the
                // work thread found links to follow or ran out of work.
                runWaitUntil(getQueueLength() > 20 ? 1000 : 100, [&] {
                    return ended() || (runFlags.load() & QueueFoundEmpty) || newTargetsWaiting();
                });
                queueFollowedTargets();
                pauseTest();
                initiateHTTPDownloads();
                waitForHttpDownloads();
                anotherPass = true;
            } else if (!queueFollowedTargets() && queuedCount.load() == 0 &&
                       (runFlags.load() & QueueFoundEmpty)) {
                // The work thread sets its empty-queue mark only after the
                // links of its last target joined newTargets: nothing moved
                // now means nothing is left.
                stopProcessing();
            } else {
                anotherPass = true;
            }
        }
        auto workThreadEnded = [this] { return !workThreadRunning(); };
        // The work thread gets a quarter of a second to end quietly. After that the wait is
        // announced and goes on in steps of 500 ms until the thread has ended.
        runWaitUntil(250, workThreadEnded);
        if (workThreadRunning()) {
            addProgressMessage(1, u"Waiting for DLL thread to finish...", OrdinaryNow);
            while (workThreadRunning()) runWaitUntil(500, workThreadEnded);
        }
        // Joined before the user function, the count line and the link check, so the work thread
        // no longer changes anything they use.
        joinWorkThread();
        onFinishedMainProcessing();
        if (tool == batchwizclass::ToolValidate) {
            const std::u16string line = formatInt(processedCount) + u" " + plural(processedCount, u"target") +
                                        u" validated, " + formatInt(reportCount) + u" target " +
                                        plural(reportCount, u"report") + u" generated.";
            addProgressMessage(1, line.c_str(), OrdinaryNow);
        }
        if (isLinkCheckEnabled()) {
            if ((flags2 & WizardFlags2::MasterLinkReport) && !masterLinkData)
                masterLinkData = std::make_unique<MLRDataClass>();
            runLinkChecker();
        }
        if (zorpDll.ZorpSetInteger3) zorpDll.ZorpSetInteger3(16006, 1);
    } catch (const Exception& e) {
        // Unwinding has already destroyed workThreadEnd at this point, so the work thread is
        // stopped and joined before the line is written.
        writeExceptionLine(u" (2011061703)", e);
        throw;
    }
}

void BatchWizardJobClass::beginMainProcessing()
{
    addProgressMessage(1, u"Processing targets...", Ordinary);
    beginLinkCheckRound();
    // A place within the used range can be empty, hence the test for null before the reset.
    for (unsigned i = 0; i < tempList->getUsedRange(); ++i)
        if (BatchWizTargetClass* target = tempList->getPointer(i)) TargetRun::resetResults(target, TargetRun::ResetCounters | TargetRun::ResetHandled);
    refreshTargetCounts();
    std::lock_guard lock(interpreterLock);
    VariableStore& linkcheck = jobChild(nullptr, u"linkcheck");
    // A tool without a report gets 0 whatever a script has set. For the others a value set by a
    // user function, for instance in onFunctionsLoad, is kept, and the option flag decides while
    // the variable is still undefined, as the constructor left it.
    if (!toolWritesReport(tool)) linkcheck.setInt(0);
    else if (linkcheck.type == VariableStore::TypeUndefined)
        linkcheck.setInt((flags40 & WizardFlags40::EnableLinkChecking) ? 1 : 0);
    // setInt does not pass through setJobVariable, so the copy is renewed here, still under the
    // lock.
    refreshLinkCheckCopy();
}

bool BatchWizardJobClass::mainPhaseProgress(MainPhaseProgress& progress) const
{
    if (!(runFlags.load() & MainPhase)) return false;
    const int known = tempListCount.load();
    int64_t total = known + newTargetsCount.load();
    // The limit caps the total, but not below the targets already listed. With 40 listed and 100
    // new targets, a limit of 60 gives 60 and a limit of 30 gives 40.
    if (toolWritesReport(tool) && targetLimit > 0) total = std::max<int64_t>(std::min<int64_t>(total, targetLimit), known);
    progress.done = doneCount.load();
    progress.total = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    // With a share of 80, 30 of 60 targets done give 0.5 * 80 + 15 = 55. A total of 0 gives 15 and
    // avoids the division.
    progress.percent =
        total > 0 ? static_cast<int>(static_cast<double>(progress.done) / static_cast<double>(total) * progressShare + 15.0)
                  : 15;
    return true;
}

void BatchWizardJobClass::refreshTargetCounts()
{
    // mainPhaseProgress reads these copies, so it needs no access to the lists themselves.
    tempListCount = static_cast<int>(tempList->getCount());
    newTargetsCount = newTargets ? static_cast<int>(newTargets->getCount()) : 0;
}

void BatchWizardJobClass::startDLLWorkThread()
{
    workThread = std::make_unique<TBatchJobThreadForDLLWork>(*this);
    // Raised before start(), so the new thread cannot run, or even end, ahead of its own mark.
    workAlive = true;
    workThread->start();
}

void BatchWizardJobClass::joinWorkThread()
{
    // May be called repeatedly: the first call waits and frees the thread object, and later calls
    // find null.
    if (!workThread) return;
    workThread->wait();
    workThread.reset();
    workAlive = false;
}

void BatchWizardJobClass::dispatchPendingMessages()
{
    // Handles the events waiting for the calling thread. The HTTP clients' events arrive on the
    // control thread, so a long pass calls this for each place of the list.
    QCoreApplication::processEvents();
}

void BatchWizardJobClass::onFinishedMainProcessing()
{
    callUserFunction(u"onFinishedMainProcessing", -1, nullptr, LogCall);
}
