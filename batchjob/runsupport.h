#pragma once
// Small helpers the parts of a run share.

#include "foundation/strstorew.h"

#include <cstdint>
#include <string>

class batchwizclass;

// Milliseconds of a steady clock, for the run's durations.
int64_t runClockMilliseconds();
// The tools that write a report and may follow and check links: validate,
// link check, spell check.
bool toolWritesReport(int32_t tool);
// The wizard's options (built-in defaults without a program object).
const batchwizclass& wizardOptions();
// The text between two double quotes.
std::u16string quoted(const StrStoreW& text);
// "target" for 1, else "targets" (the word given, "s" appended).
std::u16string plural(int64_t count, const char16_t* word);
