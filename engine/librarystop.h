#pragma once
// Work in a C library (HTML Tidy, the HTML parser) that can run far longer on
// a hostile page than on any real one (walking up thousands of open elements
// for each element it reads), bounded by the processor time of the calling
// thread (a base and a share per byte of the page, EngineLimits). When the
// time is up while the thread runs the library's own code, the work is left
// where it stands by a jump out of the library; while it runs other code (the
// C library's, or the engine's that the library called), the stop waits until
// it is back. The caller then releases what the library took (through an
// allocator of its own) and never uses the library's state of that work again.
//
// The time is kept by a timer of the thread's processor time, which sends the
// thread a signal; without such timers (or on a processor whose registers are
// not read here) the work runs to its end.

#include <setjmp.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

class LibraryStop {
public:
    // `libraryFunction`: any function of the library, which names its code.
    LibraryStop(const void* libraryFunction, std::size_t pageBytes);
    LibraryStop(const LibraryStop&) = delete;
    LibraryStop& operator=(const LibraryStop&) = delete;

    // Runs `work`, which may hold nothing that needs destroying while it is in
    // the library: a stop leaves it without returning. False when stopped.
    bool run(void (*work)(void* data), void* data);

    // Stops the running work from code that the library called (an allocator
    // past its budget), which holds nothing that needs destroying.
    [[noreturn]] void stop();
    bool running() const { return armed_; }

    // While a hold is on (in a callback that calls back into the library), a
    // stop by time of the work running on the thread waits.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        LibraryStop* stop_;
    };

private:
    static void onSignal(int, siginfo_t*, void* context);
    bool startTimer();
    void stopTimer();

    uintptr_t codeBegin_ = 0, codeEnd_ = 0;
    int64_t allowed_;   // nanoseconds of the thread's processor time
    timer_t timer_{};
    bool timing_ = false;
    // Read by the signal's handler on the same thread.
    std::atomic<bool> armed_{false};
    std::atomic<int> holds_{0};
    LibraryStop* outer_ = nullptr;   // the stop running on the thread before this one
    sigjmp_buf jump_;
};
