#pragma once
// The processor time a library may take for a page (EngineLimits: a base
// and a share per byte): the time of the calling thread since the budget was
// started, so that other work on the machine does not count.

#include <cstddef>
#include <cstdint>

class TimeBudget {
public:
    explicit TimeBudget(std::size_t pageBytes);
    void start();
    bool spent() const;   // more than the allowed time has passed

private:
    int64_t allowed_;   // in nanoseconds
    int64_t started_ = 0;
};
