#pragma once
// Spans of time: days between two points in time, and a duration in words.

#include "foundation/strstorew.h"
#include "foundation/systemtime.h"

// Days from `second` to `first` (negative when `first` is earlier), counted in
// units of 2^32 file-time ticks (about 7.2 minutes); -1 when either time is
// not a valid time.
long double daysBetween(const SystemTime& first, const SystemTime& second);

// "1 day, 2 hours, 0 minutes, 3.50 seconds": days, hours and minutes from the
// first one that is not 0, then the seconds with two decimals. Returns out.
StrStoreW& formatDuration(StrStoreW& out, int milliseconds);
