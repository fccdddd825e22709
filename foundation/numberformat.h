#pragma once
// Numbers to text without the process locale ("." is always the decimal point).

#include <cstdint>
#include <string>

std::u16string formatInt(std::int64_t value);                  // "%d", "%I64d"
std::u16string formatUnsigned(std::uint64_t value);            // "%u", "%I64u"
std::u16string formatFixed(double value, int decimals);        // "%.Nf"; "%lf" is 6
std::u16string formatGeneral(double value, int precision);     // "%.Ng"

// One double through a printf-style format with a single floating conversion
// (%f, %lf, %e, %g with optional flags, width and precision); the rest of the
// format is copied. A format without such a conversion is copied unchanged.
std::u16string formatDouble(const char16_t* format, double value);
