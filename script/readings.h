#pragma once
// The readings of a value by the operators of the script language.

#include "foundation/variablestore.h"

#include <cstdint>

// An integer itself; a double truncated toward zero to 64 bits, of which the
// low 32 bits are kept (NaN, infinities and values out of the 64-bit range
// give 0); a string by its leading decimal number, clamped to 32 bits; else 0.
std::int32_t integerReading(const VariableStore& value);
