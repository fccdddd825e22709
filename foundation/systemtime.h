#pragma once
// Points in time as the date and time functions take them: a broken-down
// calendar time and a file time (100-nanosecond ticks since 1 January 1601).
// Neither carries a time zone: a file time read from the file system is UTC,
// the current time is local.

#include <cstdint>

struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;       // 1 to 12
    std::uint16_t dayOfWeek = 0;   // 0 Sunday to 6 Saturday; ignored when converting
    std::uint16_t day = 0;         // 1 to 31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

struct FileTime {
    std::uint64_t ticks = 0;
    std::uint32_t high() const { return static_cast<std::uint32_t>(ticks >> 32); }
};

// The current local time, day of the week set.
SystemTime localNow();

// True when the date (1601 to 30827) is a real calendar day.
bool isValidDate(const SystemTime& time);
// True when hour, minute, second and milliseconds are in range.
bool isValidTimeOfDay(const SystemTime& time);
// 0 Sunday to 6 Saturday for a valid date.
int dayOfWeekOf(const SystemTime& time);

// False, leaving `out` alone, when a field is out of range.
bool systemTimeToFileTime(const SystemTime& time, FileTime& out);
// False for a time beyond the year 30827.
bool fileTimeToSystemTime(const FileTime& time, SystemTime& out);
