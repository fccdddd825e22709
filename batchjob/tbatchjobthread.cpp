#include "batchjob/tbatchjobthread.h"

#include "app/taskmessagebox.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchwizard/batchwizardservices.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/racehandover.h"
#include "platform/uithread/uithread.h"

#include <memory>
#include <string>

namespace {

enum RunThreadSlot { ControlThreadSlot = 0 };

} // namespace

TBatchJobThread::TBatchJobThread(uint32_t mode, std::vector<fileinfoclass*> documents)
    : runMode(mode), documents(std::move(documents))
{
}

TBatchJobThread::~TBatchJobThread()
{
    wait();
    handOverAcquire(this);
}

void TBatchJobThread::run()
{
    BatchWizardServices* window = batchWizardServices;
    auto job = std::make_unique<BatchWizardJobClass>(window);
    job->controlThread = this;
    job->registerRunThread(ControlThreadSlot);
    if (window) runOnUiThread([&] { window->setJob(job.get()); });
    runPhases(*job);
    endRun(*job);
    // The window lets go of the run on its own thread before the run goes:
    // its timer and commands never reach a deleted run.
    if (window)
        runOnUiThread([&] {
            window->setRunning(false);
            window->setJob(nullptr);
        });
    job.reset();
    handOverRelease(this);
}

void TBatchJobThread::runPhases(BatchWizardJobClass& job)
{
    guarded(job, [&] {
        job.process_Initialize(documents, runMode);
        job.process_PrepareTargets(runMode);
        job.process_Main();
        job.runFlags.fetch_and(~BatchWizardJobClass::MainPhase);
        job.process_Finalize(runMode);
    });
}

void TBatchJobThread::endRun(BatchWizardJobClass& job)
{
    // Each request only when the progress lock is free at that moment.
    job.requestPercentage(ProgressModes::Finished, 100);
    job.requestStatus(ProgressStatus::Complete);
    guarded(job, [&] { job.onProcessingComplete(); });
    guarded(job, [&] {
        job.addProgressMessage(1, u"Processing complete.", ProgressFlags::OrdinaryNow);
        job.openResultsInEditor();
        job.flushProgressMessages(true);
    });
    // The report pages are written and the run has ended: the report opens now.
    guarded(job, [&] { job.openReportAfterRun(); });
}

template <typename Step>
void TBatchJobThread::guarded(BatchWizardJobClass& job, Step&& step)
{
    try {
        step();
        return;
    } catch (const Exception& e) {
        showException(e.message().c_str());
    } catch (const std::exception& e) {
        showException(fromUtf8(e.what()).c_str());
    }
    job.controlBits().fetch_or(ControlBits::Failed);
}

void TBatchJobThread::showException(const char16_t* message)
{
    // The box shows on the window thread while this thread, holding no lock
    // of the run, waits for it.
    const std::u16string text = u"2011031502: " + std::u16string(message) +
                                u"\n\nPlease report this problem to " u"" ZORP_SUPPORT_ADDRESS u".";
    TaskMessageBox(nullptr, text.c_str(), u"Batch Wizard Job Exception (v14.0500)", 0x10010);
}
