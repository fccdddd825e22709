#pragma once
// Critical sections: re-entrant locks (the thread that holds one may enter it
// again), entered with std::lock_guard or with a bounded wait.

#include <mutex>
#include <thread>
#include <chrono>

using CriticalSection = std::recursive_timed_mutex;

// The bounded wait for any lock with try_lock(): one attempt, then, while the
// time slept so far is below the limit, a pause of 50 ms and another attempt.
// A limit of 0 means one attempt. `pause(ms)` sleeps.
template <typename Lockable, typename Pause>
bool tryEnterPolling(Lockable& section, int milliseconds, Pause&& pause)
{
    constexpr int step = 50;
    for (int slept = 0;; slept += step) {
        if (section.try_lock()) return true;
        if (slept >= milliseconds) return false;
        pause(step);
    }
}

// True once the section was entered (the caller leaves it with unlock()); any
// thread may call it.
inline bool tryEnterCriticalSection(CriticalSection& section, int milliseconds)
{
    return tryEnterPolling(section, milliseconds,
                           [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}
