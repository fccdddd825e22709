#pragma once
// TBatchJobThreadForDLLWork: the engine work thread of one batch run. It takes
// the run's queued targets one at a time and runs the run's tool on each
// through the engine. The run that starts it owns it and waits for its end;
// the thread clears the run's running mark itself when its loop ends.

#include <QThread>

class BatchWizardJobClass;

class TBatchJobThreadForDLLWork : public QThread {
public:
    explicit TBatchJobThreadForDLLWork(BatchWizardJobClass& job);
    ~TBatchJobThreadForDLLWork() override;

protected:
    void run() override;

private:
    void work();
    void processTarget(class BatchWizTargetClass* target);
    void showException(const char16_t* message);

    BatchWizardJobClass& job;
};
