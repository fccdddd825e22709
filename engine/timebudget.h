#pragma once
// The processor time a library may take for a page: the time of the calling
// thread since the budget was started, so that other work on the machine
// does not count.

#include <cstdint>

class TimeBudget {
public:
    explicit TimeBudget(int64_t seconds) : allowed_(seconds * 1000000000) { start(); }
    void start();
    bool spent() const;   // more than the allowed time has passed

private:
    int64_t allowed_;   // in nanoseconds
    int64_t started_ = 0;
};
