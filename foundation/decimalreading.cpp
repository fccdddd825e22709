/*
 * Reads a number by copying its accepted characters into an ASCII string and converting that with
 * the C library under a fixed "C" locale. The scan alone decides where the number ends, so end
 * never depends on the conversion.
 */
#include "foundation/decimalreading.h"

#include "foundation/charclass.h"

#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double readDecimalDouble(const char16_t* text, const char16_t** end)
{
    // Set first, so a failed reading reports the start of the text, before any white space or
    // sign.
    if (end) *end = text;
    if (!text) return 0.0;
    const char16_t* p = text;
    while (CharClass::isWhitespace(*p)) ++p;
    std::string digits;
    if (*p == u'+' || *p == u'-') {
        if (*p == u'-') digits += '-';
        ++p;
    }
    const char16_t* start = p;
    while (isDigit(*p)) digits += static_cast<char>(*p++);
    if (*p == u'.') {
        digits += '.';
        ++p;
        while (isDigit(*p)) digits += static_cast<char>(*p++);
    }
    // Needs a digit on either side of the point: "5." and ".5" pass, "." and "-" do not.
    if (p == start || (p == start + 1 && *start == u'.')) return 0.0;
    if (*p == u'e' || *p == u'E') {
        const char16_t* e = p + 1;
        std::string exponent = "e";
        if (*e == u'+' || *e == u'-') exponent += static_cast<char>(*e++);
        // The exponent counts only with a digit: "12e+" gives 12 and leaves end on the "e".
        if (isDigit(*e)) {
            while (isDigit(*e)) exponent += static_cast<char>(*e++);
            digits += exponent;
            p = e;
        }
    }
    // Created once and kept, so a process locale with a decimal comma cannot change the result.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    double value = strtod_l(digits.c_str(), nullptr, cLocale);
    if (end) *end = p;
    return value;
}
