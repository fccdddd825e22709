/*
 * Runs work on a second thread while a local event loop serves the application's thread, then
 * joins the worker and raises its exception again.
 */
#include "foundation_qt/paintingwait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// A count, because a timer served by one wait may start another.
int activeWaits = 0;

} // namespace

void runWhilePainting(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued to the loop's own thread, so a quit posted before exec() starts still ends the
        // loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ++activeWaits;
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    --activeWaits;
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

bool paintingWaitActive()
{
    return activeWaits > 0;
}
