#pragma once
// TBatchJobThread: the control thread of one batch run. The window makes it
// (with the open documents of a run over them) and starts it; the thread
// makes the run, publishes it to the window, runs its phases, ends it and
// deletes it. The thread never deletes itself: whoever made it waits for its
// end (QThread::finished) and deletes it.

#include <QThread>

#include <cstdint>
#include <vector>

class BatchWizardJobClass;
class Exception;
class fileinfoclass;

class TBatchJobThread : public QThread {
public:
    // Mode bit 0: a run over the open documents listed (not owned).
    TBatchJobThread(uint32_t mode, std::vector<fileinfoclass*> documents);
    ~TBatchJobThread() override;

protected:
    void run() override;

private:
    // The phases, an exception that reaches this level shown in a box.
    void runPhases(BatchWizardJobClass& job);
    // What every run does at its end, also after a stop or an exception.
    void endRun(BatchWizardJobClass& job);
    // Runs a step; an exception that leaves it is shown in a box and marks
    // the run as failed.
    template <typename Step>
    void guarded(BatchWizardJobClass& job, Step&& step);
    void showException(const char16_t* message);

    uint32_t runMode;
    std::vector<fileinfoclass*> documents;
};

// Lets the batch wizard window start runs (batchwizard/batchrunstarter.h).
void installBatchRunStarter();
