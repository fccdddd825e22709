/*
 * Compares the calling thread's processor time with an allowance that grows with the page. Each
 * thread has its own clock, so spent() must run on the thread that last started the budget.
 */
#include "engine/timebudget.h"

#include "engine/limits.h"

#include <time.h>

namespace {

int64_t threadTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

TimeBudget::TimeBudget(std::size_t pageBytes)
    : allowed_(EngineLimits::libraryTimeBase + EngineLimits::libraryTimePerByte * static_cast<int64_t>(pageBytes))
{
    start();
}

void TimeBudget::start() { started_ = threadTime(); }

bool TimeBudget::spent() const { return threadTime() - started_ > allowed_; }
