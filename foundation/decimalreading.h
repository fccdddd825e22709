#pragma once
// The decimal readings of a value's text: leading white space, an optional
// sign and digits (integers clamped to 32 bits), or a decimal floating-point
// number. Locale-free; 0 when the text holds no number.

#include <cstdint>

std::int32_t readDecimalInt(const char16_t* text, const char16_t** end = nullptr);
double readDecimalDouble(const char16_t* text, const char16_t** end = nullptr);
