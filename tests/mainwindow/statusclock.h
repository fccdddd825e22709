#pragma once
// The status line's clock for a test: the time is `now` (in milliseconds),
// moved on by `step` at every reading; the hold state starts released and is
// put back with the program's own clock at the end.

#include "mainwindow/statusline.h"

#include <cstdint>
#include <functional>

struct StatusClock {
    explicit StatusClock(int64_t step = 0) : step(step)
    {
        previous = statusLineTickCount;
        statusLineTickCount = [this] { return now += this->step; };
        statusHoldReleased = 1;
        lastStatusFlags = 0;
    }
    ~StatusClock()
    {
        statusLineTickCount = previous;
        statusHoldReleased = 1;
        lastStatusFlags = 0;
    }
    StatusClock(const StatusClock&) = delete;
    StatusClock& operator=(const StatusClock&) = delete;

    int64_t now = 1'000'000;
    int64_t step;
    std::function<int64_t()> previous;
};
