#pragma once
// What the batch wizard window reaches of the running batch job (its `job`
// while the run lives). Every call is made on the window thread; none of them
// waits for a thread of the run.

class BatchRun {
public:
    // The progress timer's take-out: when the run's progress lock is free at
    // this moment and lines wait, the lines and the pending requests go to the
    // window's updateProgress (with the lock held) and the queue is emptied.
    // False when the lock was busy.
    virtual bool takeProgress() = 0;

    // The run's "_JOB.linkcheck" read as a number, as last seen by the run
    // (refreshed after every user-function call and every change the run makes
    // to it): non-zero while the run checks links.
    virtual int linkCheckCopy() const = 0;

    // The main phase's count: the targets done, the targets known (cut to the
    // target limit for the tools that write a report) and the overall
    // percentage from the two.
    struct MainPhaseProgress {
        int percent = 0;
        int done = 0;
        int total = 0;
    };
    // False outside the main phase.
    virtual bool mainPhaseProgress(MainPhaseProgress& progress) const = 0;

    // Empties the run's work queue and tells its threads to stop.
    virtual void stopProcessing() = 0;
    // The run handed links to the engine's link checker.
    virtual bool linksHandedOver() const = 0;

protected:
    ~BatchRun() = default;
};
