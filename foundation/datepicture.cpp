/*
 * Writes a date or a time of day as text, following a picture such as "dd.MM.yyyy" or "HH:mm".
 * Both functions clear the output and check the value first, so an invalid one gives false and an
 * empty text. walkPicture then splits the picture into runs and hands each to a lambda that
 * appends to the same output. Letters of the other kind count as plain text: an "H" in a date
 * picture is copied.
 */
#include "foundation/datepicture.h"

#include "foundation/numberformat.h"

namespace {

std::u16string number(int value, int minDigits)
{
    std::u16string digits = formatInt(value);
    // A minimum, not a fixed width: 5 with two digits gives "05", 12 with one digit stays "12".
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), u'0');
    return digits;
}

// Walks a picture: quoted text and characters that are no picture letter are
// copied; each run of one letter goes to `field`, which appends its value and
// answers false when the letter is not a picture letter of this kind.
template <typename Field>
void walkPicture(std::u16string& out, std::u16string_view picture, Field field)
{
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        // Must be tested before the single quote, or a doubled one would be read as an empty
        // quoted text and vanish.
        if (c == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
            out.push_back(u'\'');
            i += 2;
            continue;
        }
        if (c == u'\'') {
            ++i;
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    // A doubled quote inside quoted text stands for one: 'o''clock' gives o'clock.
                    // A missing closing quote is no error; the rest of the picture is copied.
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        out.push_back(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.push_back(picture[i++]);
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // The run is copied when field answers false, so field must append nothing in that case.
        if (!field(c, static_cast<int>(run))) out.append(picture.substr(i, run));
        i += run;
    }
}

} // namespace

bool formatDatePicture(std::u16string& out, std::u16string_view picture, const SystemTime& t,
                       const DateNames& names)
{
    out.clear();
    // The check protects the table lookups below, where month 1 reads index 0.
    if (!isValidDate(t)) return false;
    const int weekday = dayOfWeekOf(t);
    walkPicture(out, picture, [&](char16_t c, int run) {
        switch (c) {
        case u'd':
            out += run >= 4 ? names.days[weekday] : run == 3 ? names.shortDays[weekday] : number(t.day, run);
            return true;
        case u'M':
            out += run >= 4   ? names.months[t.month - 1]
                   : run == 3 ? names.shortMonths[t.month - 1]
                              : number(t.month, run);
            return true;
        case u'y':
            // For 2007 "y" gives 7, "yy" 07 and three or more letters 2007. Long runs do not pad:
            // the year 987 stays 987.
            out += run >= 3 ? number(t.year, 1) : run == 2 ? number(t.year % 100, 2) : number(t.year % 10, 1);
            return true;
        case u'g':
            out += names.era;
            return true;
        default:
            return false;
        }
    });
    return true;
}

bool formatTimePicture(std::u16string& out, std::u16string_view picture, const SystemTime& t,
                       const DateNames& names)
{
    out.clear();
    if (!isValidTimeOfDay(t)) return false;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    const int digits12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const std::u16string& marker = t.hour < 12 ? names.am : names.pm;
    walkPicture(out, picture, [&](char16_t c, int run) {
        // Runs longer than two letters behave like two.
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
        case u'h': out += number(digits12, width); return true;
        case u'H': out += number(t.hour, width); return true;
        case u'm': out += number(t.minute, width); return true;
        case u's': out += number(t.second, width); return true;
        // An empty marker is fine for a single "t" too, as substr at position 0 then gives an
        // empty text.
        case u't': out += run >= 2 ? marker : marker.substr(0, 1); return true;
        default: return false;
        }
    });
    return true;
}
