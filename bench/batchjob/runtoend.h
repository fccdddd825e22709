#pragma once
// Runs a batch run's control thread to its end, the calling (window) thread
// answering the run's hand-overs meanwhile.

#include "batchjob/tbatchjobthread.h"

#include <QEventLoop>
#include <QTimer>

inline void runToEnd(TBatchJobThread& thread)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (thread.isFinished()) loop.quit();
    });
    poll.start();
    thread.start();
    loop.exec();
    thread.wait();
}
