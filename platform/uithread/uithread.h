#pragma once
// Handing work to the user-interface thread (the application object's
// thread). Windows and dialogs belong to that thread alone; a worker thread
// hands over what must run there.
//
// The user-interface thread must never wait on a lock that a thread holds
// while it hands work over with runOnUiThread: the two would wait for each
// other.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

// True on the user-interface thread, and wherever no application object
// exists (there is no other thread to hand work to).
inline bool isUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs the function on the user-interface thread, at once when already there;
// otherwise queued with the connection type given.
template <typename Function>
void callOnUiThread(Function&& function, Qt::ConnectionType handOver)
{
    if (isUiThread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Function>(function), handOver);
}

// Runs the function on the user-interface thread and waits until it has run.
template <typename Function>
void runOnUiThread(Function&& function)
{
    callOnUiThread(std::forward<Function>(function), Qt::BlockingQueuedConnection);
}

// Queues the function to run on the user-interface thread and returns at once.
template <typename Function>
void postToUiThread(Function&& function)
{
    callOnUiThread(std::forward<Function>(function), Qt::QueuedConnection);
}
