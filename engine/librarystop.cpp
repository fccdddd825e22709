/*
 * Runs a callback under a limit of CPU time on the calling thread and abandons it with a long jump
 * when the time is up. The constructor finds the code segment that holds the given function; run()
 * sets the jump target and starts a timer that signals this same thread. The handler jumps only if
 * the interrupted instruction lies in that segment and no Hold is alive; otherwise it looks again
 * a millisecond later. The thread-local runningStop links run(), Hold and the handler.
 */
#include "engine/librarystop.h"

#include "engine/limits.h"

#include <link.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

// The signal of the timers: a real-time one, which nothing else in the
// program uses.
int timerSignal() { return SIGRTMIN + 4; }

thread_local LibraryStop* runningStop = nullptr;

// The program counter where the signal found the thread; 0 where unknown.
uintptr_t programCounter(void* context)
{
    const auto* c = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(c->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(c->uc_mcontext.pc);
#else
    (void)c;
    return 0;
#endif
}

// The executable segment of the loaded object that holds `address`.
struct CodeRange {
    uintptr_t address;
    uintptr_t begin = 0, end = 0;
};

int findSegment(dl_phdr_info* info, std::size_t, void* data)
{
    auto& range = *static_cast<CodeRange*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD || !(p.p_flags & PF_X)) continue;
        const uintptr_t begin = info->dlpi_addr + p.p_vaddr;
        if (range.address >= begin && range.address < begin + p.p_memsz) {
            range.begin = begin;
            range.end = begin + p.p_memsz;
            return 1;
        }
    }
    return 0;
}

// SA_SIGINFO gives the handler the timer's value and the thread's registers; SA_RESTART lets
// interrupted system calls that support it resume.
void installHandler(void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(timerSignal(), &action, nullptr);
}

} // namespace

LibraryStop::LibraryStop(const void* libraryFunction, std::size_t pageBytes)
    : allowed_(EngineLimits::libraryTimeBase + EngineLimits::libraryTimePerByte * static_cast<int64_t>(pageBytes))
{
    CodeRange range{reinterpret_cast<uintptr_t>(libraryFunction)};
    dl_iterate_phdr(findSegment, &range);
    codeBegin_ = range.begin;
    codeEnd_ = range.end;
}

bool LibraryStop::run(void (*work)(void*), void* data)
{
    outer_ = runningStop;
    runningStop = this;
    // Returns a second time, with 1, when stop() or the handler jumps. The saved signal mask
    // matters: leaving a handler by a jump would otherwise keep the timer's signal blocked.
    if (sigsetjmp(jump_, 1) != 0) {
        armed_ = false;
        stopTimer();
        runningStop = outer_;
        return false;
    }
    timing_ = startTimer();
    armed_ = true;
    work(data);
    // Disarmed before the timer goes, so a late signal finds nothing to jump out of.
    armed_ = false;
    stopTimer();
    runningStop = outer_;
    return true;
}

void LibraryStop::stop()
{
    armed_ = false;
    siglongjmp(jump_, 1);
}

// Remembers the stop it counted on, so the destructor lowers the same counter; holds can nest, and
// outside a run they do nothing.
LibraryStop::Hold::Hold() : stop_(runningStop)
{
    if (stop_) stop_->holds_.fetch_add(1, std::memory_order_relaxed);
}

LibraryStop::Hold::~Hold()
{
    if (stop_) stop_->holds_.fetch_sub(1, std::memory_order_relaxed);
}

bool LibraryStop::startTimer()
{
    // No segment was found, so no jump could be allowed: the work runs without a limit.
    if (codeBegin_ == codeEnd_) return false;
    static std::once_flag installed;
    std::call_once(installed, [] { installHandler(&LibraryStop::onSignal); });
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = timerSignal();
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));   // the C library names no field for it
    event.sigev_value.sival_ptr = this;
    if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &timer_) != 0) return false;
    itimerspec due{};
    // The limit is in nanoseconds: 2500000000 becomes 2 seconds and 500000000. With no interval
    // set, the timer fires once.
    due.it_value.tv_sec = allowed_ / 1000000000;
    due.it_value.tv_nsec = allowed_ % 1000000000;
    if (timer_settime(timer_, 0, &due, nullptr) != 0) {
        timer_delete(timer_);
        return false;
    }
    return true;
}

void LibraryStop::stopTimer()
{
    if (!timing_) return;
    timing_ = false;
    timer_delete(timer_);
}

void LibraryStop::onSignal(int, siginfo_t* info, void* context)
{
    LibraryStop* s = runningStop;
    if (!s || !s->armed_ || info->si_value.sival_ptr != s) return;
    const uintptr_t at = programCounter(context);
    if (s->holds_.load(std::memory_order_relaxed) == 0 && at >= s->codeBegin_ && at < s->codeEnd_) {
        s->armed_ = false;
        siglongjmp(s->jump_, 1);
    }
    // Elsewhere: looked at again a moment later.
    const int savedErrno = errno;
    itimerspec again{};
    again.it_value.tv_nsec = 1000000;
    timer_settime(s->timer_, 0, &again, nullptr);
    errno = savedErrno;
}
