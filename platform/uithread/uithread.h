#pragma once
// Handing work to the user-interface thread (the application object's
// thread). Windows and dialogs belong to that thread alone; a worker thread
// hands over what must run there.
//
// The user-interface thread must never wait on a lock that a thread holds
// while it hands work over with runOnUiThread: the two would wait for each
// other.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <mutex>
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

namespace uithread_detail {

// One blocking hand-over. Its event goes to the application object, which
// ignores its type; Qt deletes a delivered event on the receiver's thread, so
// the work runs there, in the event's destructor. The order between the two
// threads is carried by the hand-over's own mutex (taken by the worker while
// it makes the event and posts it, by the user-interface thread before it
// reads the event) and its condition variable, which race detectors see,
// rather than by a wait inside Qt.
struct HandOver {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    void (*call)(void* work) = nullptr;   // runs the caller's function,
    void* work = nullptr;                 // which outlives the wait
};

class HandOverEvent final : public QEvent {
public:
    explicit HandOverEvent(HandOver& handOver) : QEvent(eventType()), handOver(&handOver) {}
    ~HandOverEvent() override
    {
        std::unique_lock hold(postingLock());
        HandOver& h = *handOver;
        hold.unlock();
        std::exception_ptr failure;
        try {
            h.call(h.work);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard ending(h.lock);
        h.failure = failure;
        h.done = true;
        h.ended.notify_one();
    }

    // Held by the worker from making the event until it is posted.
    static std::mutex& postingLock()
    {
        static std::mutex lock;
        return lock;
    }

private:
    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    HandOver* handOver;
};

} // namespace uithread_detail

// Runs the function on the user-interface thread and waits until it has run.
// An exception that leaves the function there is raised again in the caller.
template <typename Function>
void runOnUiThread(Function&& function)
{
    if (isUiThread()) {
        function();
        return;
    }
    using namespace uithread_detail;
    HandOver handOver;
    handOver.work = const_cast<void*>(static_cast<const void*>(std::addressof(function)));
    handOver.call = [](void* work) { (*static_cast<std::remove_reference_t<Function>*>(work))(); };
    {
        std::lock_guard posting(HandOverEvent::postingLock());
        QCoreApplication::postEvent(QCoreApplication::instance(), new HandOverEvent(handOver));
    }
    std::unique_lock hold(handOver.lock);
    handOver.ended.wait(hold, [&] { return handOver.done; });
    if (handOver.failure) std::rethrow_exception(handOver.failure);
}

namespace uithread_detail {

// Work queued for the user-interface thread. The posting thread never touches
// the event after posting it; the event runs the work on that thread when Qt
// deletes it there, unless the application is closing down. The hand-over
// lock orders the two threads where race detectors see it.
class PostedWorkEvent final : public QEvent {
public:
    explicit PostedWorkEvent(std::function<void()> work) : QEvent(eventType()), work(std::move(work)) {}
    ~PostedWorkEvent() override
    {
        std::unique_lock hold(HandOverEvent::postingLock());
        std::function<void()> run = std::move(work);
        hold.unlock();
        if (run && !QCoreApplication::closingDown()) run();
    }

private:
    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    std::function<void()> work;
};

} // namespace uithread_detail

// Queues the function to run on the user-interface thread and returns at
// once (at once on that thread itself).
template <typename Function>
void postToUiThread(Function&& function)
{
    using namespace uithread_detail;
    if (isUiThread()) {
        function();
        return;
    }
    std::lock_guard posting(HandOverEvent::postingLock());
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new PostedWorkEvent(std::function<void()>(std::forward<Function>(function))));
}
