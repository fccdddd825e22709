// The window's way of starting a run: a control thread made and started here.
#include "batchjob/tbatchjobthread.h"

#include "batchwizard/batchrunstarter.h"

namespace {

QThread* startBatchRun(uint32_t mode, std::vector<fileinfoclass*> documents)
{
    auto* thread = new TBatchJobThread(mode, std::move(documents));
    thread->start();
    return thread;
}

} // namespace

void installBatchRunStarter()
{
    batchRunStarter = &startBatchRun;
}
