#pragma once
// The status line's program-wide state: the clock its hold measures, whether
// the hold is released, and the flag word of the last notice written.

#include <cstdint>
#include <functional>

// Milliseconds of a steady clock. Tests set a clock of their own.
extern std::function<int64_t()> statusLineTickCount;

// 0 while a coloured notice holds the status line against plainer ones.
inline uint8_t statusHoldReleased = 1;
// The flag word of the last notice actually written.
inline uint32_t lastStatusFlags = 0;
