#pragma once
// Dates and times as text for reports, inserted text and the script language:
// the user's locale supplies names and the default forms, never the process
// locale. Results are at most 255 characters.

#include "foundation/strstorew.h"
#include "foundation/systemtime.h"

// The date by `format` (a date picture; null: the long date form) of `time`
// (null: now). On failure the text "error getting date or in date format".
StrStoreW& getDateString(StrStoreW& out, const char16_t* format, const SystemTime* time);
// The same for the current date into `buffer` of `size` characters, cut to fit.
char16_t* getDateStringBuffer(const char16_t* format, char16_t* buffer, int size);

// The time by `format` (a time picture; null: the locale's time form) of
// `time` (null: now). On failure "error getting time or in time format".
StrStoreW& getTimeString(StrStoreW& out, const char16_t* format, const SystemTime* time);
char16_t* getTimeStringBuffer(const char16_t* format, char16_t* buffer, int size);
