/*
 * Converts between broken-down calendar times and counts of 100-nanosecond ticks, and reads the
 * local clock. Both directions go through a day number relative to 1 January 1970: daysFromCivil
 * and civilFromDays do the calendar arithmetic, and a fixed shift of 134774 days moves the origin
 * to 1601. Range checks come before the output is written, so a failed conversion leaves it
 * untouched.
 */
#include "foundation/systemtime.h"

#include <ctime>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr std::int64_t kDaysFrom1601To1970 = 134'774;

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; isValidDate checks it first.
int daysInMonth(int y, int m)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls at the end, and January and February
    // belong to the year before. 1 January 1970 becomes year 1969, era 4, year of era 369, day 306
    // and day of era 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out the leap days before dividing by 365. Day 0 has day of era 135080,
    // and (135080 - 92 + 3 - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

int weekdayOfDays(std::int64_t days1970)
{
    // The remainder is -6 to 6, so adding 11 keeps it positive for dates before 1970; day 0 gives
    // 11 % 7 = 4.
    return static_cast<int>(((days1970 % 7) + 11) % 7);   // 1 January 1970 was a Thursday
}

} // namespace

SystemTime localNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    SystemTime t;
    t.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    t.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    t.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    t.day = static_cast<std::uint16_t>(local.tm_mday);
    t.hour = static_cast<std::uint16_t>(local.tm_hour);
    t.minute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second can be reported as 60, which isValidTimeOfDay would refuse.
    t.second = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    t.milliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1'000'000);
    return t;
}

bool isValidDate(const SystemTime& t)
{
    return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month);
}

bool isValidTimeOfDay(const SystemTime& t)
{
    return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

int dayOfWeekOf(const SystemTime& t)
{
    return weekdayOfDays(daysFromCivil(t.year, t.month, t.day));
}

bool systemTimeToFileTime(const SystemTime& t, FileTime& out)
{
    if (!isValidDate(t) || !isValidTimeOfDay(t)) return false;
    const std::int64_t days = daysFromCivil(t.year, t.month, t.day) + kDaysFrom1601To1970;
    const std::int64_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
    out.ticks = static_cast<std::uint64_t>(days * kTicksPerDay + seconds * kTicksPerSecond +
                                           t.milliseconds * std::int64_t{10'000});
    return true;
}

bool fileTimeToSystemTime(const FileTime& time, SystemTime& out)
{
    const std::int64_t ticks = static_cast<std::int64_t>(time.ticks);
    // Tick counts from 2^63 up turn negative here and are refused.
    if (ticks < 0) return false;
    const std::int64_t days = ticks / kTicksPerDay;
    const std::int64_t inDay = ticks % kTicksPerDay;
    int y;
    unsigned m, d;
    civilFromDays(days - kDaysFrom1601To1970, y, m, d);
    if (y > 30827) return false;
    out.year = static_cast<std::uint16_t>(y);
    out.month = static_cast<std::uint16_t>(m);
    out.day = static_cast<std::uint16_t>(d);
    out.dayOfWeek = static_cast<std::uint16_t>(weekdayOfDays(days - kDaysFrom1601To1970));
    out.hour = static_cast<std::uint16_t>(inDay / (3600 * kTicksPerSecond));
    out.minute = static_cast<std::uint16_t>(inDay / (60 * kTicksPerSecond) % 60);
    out.second = static_cast<std::uint16_t>(inDay / kTicksPerSecond % 60);
    // Ticks below a whole millisecond are dropped.
    out.milliseconds = static_cast<std::uint16_t>(inDay / 10'000 % 1000);
    return true;
}
