// StrStoreW: the number syntax check with its flags and result codes.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

#include <charconv>
#include <string>

namespace {

enum : unsigned {
    SkipLeadingBlanks = 0x001,
    SkipTrailingBlanks = 0x002,
    MinusAllowed = 0x004,
    MinusRequired = 0x008,
    PointAllowed = 0x010,
    PointRequired = 0x020,
    PercentAllowed = 0x040,
    PercentRequired = 0x080,
    ReturnCode = 0x100,
    CodeAbove100 = 0x200,
    TrailingAllowed = 0x400,
};

const char16_t* skipBlanks(const char16_t* p)
{
    while (CharClass::isBlank(*p)) ++p;
    return p;
}

// The number text read as a decimal floating-point value, without the locale.
bool isAbove100(const char16_t* first, const char16_t* last)
{
    // Reads just the number in front of the percent sign. A character above 0x7F or a value
    // outside the range of double gives false.
    std::string ascii;
    for (const char16_t* p = first; p < last; ++p) {
        if (*p > 0x7F) return false;
        ascii += static_cast<char>(*p);
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return ec == std::errc() && value > 100;
}

} // namespace

// The meaning of the result depends on ReturnCode. Without it, 1 is success and 0 failure; with
// it, 0 is success, 1 a percentage above 100 and a negative number the reason for failure.
int StrStoreW::checkNumberFormat(const char16_t* text, flags_t flags, const char16_t** end)
{
    if (end) *end = nullptr;
    const char16_t* p = text ? text : u"";
    if (flags & SkipLeadingBlanks) p = skipBlanks(p);
    const char16_t* numberStart = p;
    int digits = 0, points = 0, code = 0;
    bool minus = false;
    for (; *p; ++p) {
        if (CharClass::isDigit(*p)) {
            ++digits;
        } else if (*p == u'-' && (flags & (MinusAllowed | MinusRequired))) {
            // A minus must come before digits and point, so "1-2" ends with -2 when a minus is
            // permitted.
            if (digits || minus || points) {
                code = -2;
                break;
            }
            minus = true;
        } else if (*p == u'.' && (flags & (PointAllowed | PointRequired))) {
            if (points) {
                code = -3;
                break;
            }
            points = 1;
        } else {
            break;
        }
    }
    const char16_t* numberEnd = p;
    bool percent = false;
    // The scan errors -2 and -3 skip these checks and keep their code. Otherwise a later check
    // overrides an earlier one: a missing minus together with unexpected text behind the number
    // reports -7, not -4.
    if (code == 0) {
        if ((flags & (PercentAllowed | PercentRequired)) && *p == u'%') {
            percent = true;
            ++p;
        }
        if (flags & SkipTrailingBlanks) p = skipBlanks(p);
        if ((flags & MinusRequired) && !minus) code = -4;
        if ((flags & PointRequired) && points != 1) code = -5;
        if ((flags & PercentRequired) && !percent) code = -6;
        if (code == 0 && digits == 0) code = -8;
        if (*p && !(flags & TrailingAllowed)) code = -7;
    }
    if (code == 0 && end) *end = p;
    if (!(flags & ReturnCode)) return code == 0;
    if (code) return code;
    // With CodeAbove100 "150%" gives 1 and "100%" gives 0, as the comparison is strict.
    return (flags & CodeAbove100) && percent && isAbove100(numberStart, numberEnd) ? 1 : 0;
}
