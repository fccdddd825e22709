/*
 * Measures the distance between two calendar times through their file times, and writes a length
 * in milliseconds as English words.
 */
#include "foundation/timespan.h"

#include "foundation/numberformat.h"

namespace {

void appendCount(std::u16string& text, int count, const char16_t* unit)
{
    text += formatInt(count);
    text += unit;
    if (count != 1) text += u's';
    text += u", ";
}

} // namespace

long double daysBetween(const SystemTime& first, const SystemTime& second)
{
    FileTime a;
    FileTime b;
    if (!systemTimeToFileTime(first, a) || !systemTimeToFileTime(second, b)) return -1;
    // Widening to signed 64 bits lets an earlier first time give a negative count. Times exactly
    // one day apart differ by 201 or 202 units, giving about 0.999 or 1.004 days.
    const std::int64_t units = static_cast<std::int64_t>(a.high()) - static_cast<std::int64_t>(b.high());
    constexpr float kUnitsPerDay = 201.17f;
    return static_cast<long double>(units) / static_cast<long double>(kUnitsPerDay);
}

StrStoreW& formatDuration(StrStoreW& out, int milliseconds)
{
    const int days = milliseconds / 86'400'000;
    // Each remainder drops the larger units: 93603500 leaves 7203500 after the day, so 2 hours,
    // then 3500, so 0 minutes and 3.5 seconds.
    const int hours = milliseconds % 86'400'000 / 3'600'000;
    const int minutes = milliseconds % 3'600'000 / 60'000;
    const float seconds = static_cast<float>(milliseconds % 60'000 * 0.001);
    std::u16string text;
    if (days > 0) appendCount(text, days, u" day");
    if (hours > 0 || days > 0) appendCount(text, hours, u" hour");
    if (minutes > 0 || hours > 0 || days > 0) appendCount(text, minutes, u" minute");
    text += formatFixed(seconds, 2);
    text += seconds == 1.0f ? u" second" : u" seconds";
    out.setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
    return out;
}
