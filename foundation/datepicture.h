#pragma once
// Date and time pictures in the Windows picture language, formatted by our own
// code with names from a locale. Date pictures: d dd ddd dddd, M MM MMM MMMM,
// y yy yyyy, g gg; time pictures: h hh H HH, m mm, s ss, t tt. Text between
// single quotes is copied ('' is one quote); every other character is copied.
// Digits are always ASCII.

#include "foundation/systemtime.h"

#include <string>
#include <string_view>

struct DateNames {
    std::u16string days[7];         // Sunday first
    std::u16string shortDays[7];
    std::u16string months[12];
    std::u16string shortMonths[12];
    std::u16string am;
    std::u16string pm;
    std::u16string era;             // of the common era
    std::u16string longDatePicture; // the locale's long date, as a picture
    std::u16string timePicture;     // the locale's time, as a picture
};

// Names and default pictures of the user's default locale.
DateNames userDateNames();

// False for an invalid date (the day of the week is computed, not read).
bool formatDatePicture(std::u16string& out, std::u16string_view picture, const SystemTime& time,
                       const DateNames& names);
// False for an invalid time of day.
bool formatTimePicture(std::u16string& out, std::u16string_view picture, const SystemTime& time,
                       const DateNames& names);
