/*
 * Works through the queued targets of a run on one thread: it takes a target, runs the tool on it,
 * compacts what the target keeps and asks for the next, until the queue gives none or the run
 * stops. An Exception raised for one target becomes a progress message and the loop goes on;
 * another std::exception ends the loop and is shown in a box. The job is held by reference, so it
 * has to outlive the thread.
 */
#include "batchjob/tbatchjobthreadfordllwork.h"

#include "app/taskmessagebox.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/racehandover.h"

#include <string>

namespace {

enum RunThreadSlot { WorkThreadSlot = 1 };

} // namespace

TBatchJobThreadForDLLWork::TBatchJobThreadForDLLWork(BatchWizardJobClass& job) : job(job) {}

TBatchJobThreadForDLLWork::~TBatchJobThreadForDLLWork()
{
    // A QThread must not be destroyed while it runs, so the end of run() is awaited before the
    // members go.
    wait();
    handOverAcquire(this);
}

void TBatchJobThreadForDLLWork::run()
{
    job.registerRunThread(WorkThreadSlot);
    try {
        work();
    } catch (const Exception& e) {
        showException(e.message().c_str());
    } catch (const std::exception& e) {
        showException(fromUtf8(e.what()).c_str());
    }
    // Reached after a normal end and after both kinds of caught exception, so the mark is cleared
    // in these cases too.
    job.workAlive = false;
    handOverRelease(this);
}

void TBatchJobThreadForDLLWork::work()
{
    while (!job.stopped() && !(job.runFlags.load() & BatchWizardJobClass::Stopping) && job.workAlive.load() &&
           !isInterruptionRequested()) {
        BatchWizTargetClass* target = nullptr;
        try {
            target = job.getNextQueuedTarget();
            if (!target) break;
            processTarget(target);
        } catch (const EOutOfMemoryError& e) {
            // This handler has to stand before the one for Exception, which would otherwise take
            // the error and let the run go on without stopping it.
            job.stopOnLowMemory();
            job.addProgressMessage(1, (u"2011032000: " + e.message()).c_str(), ProgressFlags::ErrorNow);
        } catch (const Exception& e) {
            job.addProgressMessage(1, (u"2011032001: " + e.message()).c_str(), ProgressFlags::ErrorNow);
        }
    }
}

void TBatchJobThreadForDLLWork::processTarget(BatchWizTargetClass* target)
{
    if (runTestHook) runTestHook(RunHookPoint::TargetWork, *target);
    TargetRun::ProcessJob(&job, target);
    TargetRun::compactResults(target);
}

void TBatchJobThreadForDLLWork::showException(const char16_t* message)
{
    const std::u16string text = u"2011031800: " + std::u16string(message) +
                                u"\n\nPlease report this problem to " u"" ZORP_SUPPORT_ADDRESS u".";
    TaskMessageBox(nullptr, text.c_str(), u"Batch Wizard Job Exception (DLL Work Thread) (v14.0500)", 0x10010);
}
