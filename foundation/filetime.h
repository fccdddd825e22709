#pragma once
// The last-write time of a file, for change detection.

#include "foundation/systemtime.h"

#include <chrono>
#include <cstdint>

// The last-write time (UTC) of an existing file that can be opened for
// reading; `size` (optional) receives the lower 32 bits of its size. A file
// that cannot be opened gives a zero time and sets `opened` (optional) false.
FileTime getFileTime(const char16_t* fileName, std::uint32_t* size, bool* opened);

// A point of the system clock (UTC) as a file time; and the current time so.
FileTime toFileTime(std::chrono::system_clock::time_point time);
FileTime currentFileTimeUtc();
