// Day, month and marker names and the default date and time pictures of the
// user's default locale, taken from ICU. ICU's own patterns are translated
// into the picture language.

#include "foundation/datepicture.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

std::u16string fromIcu(const icu::UnicodeString& s)
{
    return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

void copyNames(std::u16string* target, int count, const icu::UnicodeString* names, int32_t available, int first)
{
    for (int i = 0; i < count && first + i < available; ++i) target[i] = fromIcu(names[first + i]);
}

// One ICU field run as a picture; empty for fields the pictures do not have.
std::u16string pictureField(char16_t letter, int run)
{
    auto repeat = [](char16_t c, int n) { return std::u16string(static_cast<std::size_t>(n), c); };
    switch (letter) {
    case u'E':
    case u'c': return run >= 4 ? u"dddd" : u"ddd";
    case u'd': return repeat(u'd', run > 2 ? 2 : run);
    case u'M':
    case u'L': return repeat(u'M', run > 4 ? 4 : run);
    case u'y': return run == 2 ? u"yy" : u"yyyy";
    case u'G': return u"gg";
    case u'h':
    case u'H':
    case u'm':
    case u's': return repeat(letter, run > 2 ? 2 : run);
    case u'a': return u"tt";
    default: return {};
    }
}

// Quoted text is the same in both languages. The narrow no-break space that
// newer locale data puts before the day-period marker becomes a plain space.
std::u16string toPicture(const std::u16string& pattern)
{
    std::u16string picture;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            const std::size_t close = pattern.find(u'\'', i + 1);
            const std::size_t end = close == std::u16string::npos ? pattern.size() : close + 1;
            picture.append(pattern, i, end - i);
            i = end;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c) ++run;
            picture += pictureField(c, static_cast<int>(run));
            i += run;
        } else {
            picture.push_back(c == u'\u202F' ? u' ' : c);
            ++i;
        }
    }
    return picture;
}

std::u16string defaultPattern(std::unique_ptr<icu::DateFormat> format)
{
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return fromIcu(pattern);
}

} // namespace

DateNames userDateNames()
{
    const icu::Locale& locale = icu::Locale::getDefault();
    DateNames names;
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        int32_t n = 0;
        const icu::UnicodeString* list = symbols.getWeekdays(n);   // index 1 is Sunday
        copyNames(names.days, 7, list, n, 1);
        list = symbols.getShortWeekdays(n);
        copyNames(names.shortDays, 7, list, n, 1);
        list = symbols.getMonths(n);
        copyNames(names.months, 12, list, n, 0);
        list = symbols.getShortMonths(n);
        copyNames(names.shortMonths, 12, list, n, 0);
        list = symbols.getAmPmStrings(n);
        if (n >= 2) {
            names.am = fromIcu(list[0]);
            names.pm = fromIcu(list[1]);
        }
        list = symbols.getEras(n);
        if (n >= 2) names.era = fromIcu(list[1]);
    }
    names.longDatePicture =
        toPicture(defaultPattern(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(
            icu::DateFormat::kFull, locale))));
    names.timePicture =
        toPicture(defaultPattern(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(
            icu::DateFormat::kMedium, locale))));
    return names;
}
