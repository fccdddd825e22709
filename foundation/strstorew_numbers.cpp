// StrStoreW: reading decimal numbers and testing digit texts. Only the digits
// '0' to '9' carry a value; nothing here reads the process locale.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

#include <climits>
#include <cstdint>

namespace {

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads the run of '0'..'9' at p, clamping the value at `limit`; p moves behind it.
std::int64_t readDigits(const char16_t*& p, std::int64_t limit)
{
    std::int64_t v = 0;
    // Once v has passed the limit it stops growing, which rules out overflow, but p still moves
    // on. With limit INT_MAX, "99999999999" gives INT_MAX and leaves p behind all 11 digits.
    for (; isAsciiDigit(*p); ++p)
        if (v <= limit) v = v * 10 + (*p - u'0');
    return v > limit ? limit : v;
}

} // namespace

// Without a digit the result is 0 and end stays at the start of text, before any skipped
// whitespace or sign; that tells a failure from a real 0.
int StrStoreW::parseInteger(const char16_t* text, const char16_t** end)
{
    if (end) *end = text;
    if (!text) return 0;
    const char16_t* p = text;
    while (CharClass::isWhitespace(*p)) ++p;
    bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    if (!isAsciiDigit(*p)) return 0;
    // The negative limit is one larger, so "-2147483648" is read exactly. The sign is applied in
    // 64 bits, where 2147483648 still fits.
    std::int64_t v = readDigits(p, negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX);
    if (end) *end = p;
    return static_cast<int>(negative ? -v : v);
}

// Passing kind permits a leading plus and reports it as 1, with 2 added for text behind the
// number: "+12px" gives value 12 and kind 3.
bool StrStoreW::parseUnsigned(int* value, const char16_t* text, int* kind, const char16_t** end)
{
    if (kind) *kind = 0;
    if (!text) return false;
    const char16_t* p = text;
    while (CharClass::isBlank(*p)) ++p;
    if (!*p) return false;
    bool plus = *p == u'+';
    if (plus) {
        if (!kind) return false;
        ++p;
    }
    if (!isAsciiDigit(*p)) return false;
    std::int64_t v = readDigits(p, INT_MAX);
    if (value) *value = static_cast<int>(v);
    if (end) *end = p;
    // With neither kind nor end the caller could not learn of text behind the number, so it makes
    // the call fail; value has been written by then.
    if (!kind && !end) return *p == 0;
    if (kind) *kind = (plus ? 1 : 0) + (*p ? 2 : 0);
    return true;
}

// An empty text passes, a null one does not.
bool StrStoreW::isAllDigits(const char16_t* text)
{
    if (!text) return false;
    for (; *text; ++text)
        if (!CharClass::isDigit(*text)) return false;
    return true;
}

bool StrStoreW::isZeroNumber(const char16_t* text, flags_t flags)
{
    if (!text || !*text) return false;
    if (!(flags & 1)) return text[0] == u'0' && text[1] == 0;
    for (; *text; ++text)
        if (*text != u'0') return false;
    return true;
}

// Accepts positive whole numbers: a text of zeros alone fails, though zeros before a unit pass, as
// in "0px" with flag 4. Flag 1 limits the value to 1 to 7 and flag 2 refuses leading zeros. On
// failure flagsOut stays 0 and unit stays empty.
bool StrStoreW::checkIntegerValue(const char16_t* text, flags_t* flagsOut, flags_t flags, StrStoreW* unit)
{
    static const char16_t* const kLengthUnits[] = {u"em", u"ex", u"px", u"in", u"cm", u"mm", u"pt", u"pc", u""};
    flags_t out = 0;
    if (flagsOut) *flagsOut = 0;
    if (unit) unit->clear();
    if (!text || !*text) return false;
    const char16_t* p = text;
    while (*p == u'0') ++p;
    const bool leadingZeros = p != text;
    if (leadingZeros) out |= 1;
    if (!*p) return false;
    const char16_t* digits = p;
    std::int64_t value = readDigits(p, INT_MAX);
    if (*p) {
        bool anyDigit = leadingZeros || p != digits;
        if (!(flags & 4) || !anyDigit || !isInListNoCase(p, kLengthUnits)) return false;
        out = 4;
    }
    if (flags & 1) {
        if (value < 1 || value > 7) return false;
        out |= 2;
    }
    if ((flags & 2) && leadingZeros) return false;
    if (flagsOut) *flagsOut = out;
    if (unit && *p) unit->setString(p);
    return true;
}

bool StrStoreW::checkPercentValue(const char16_t* text, flags_t* flagsOut, flags_t flags)
{
    if (flagsOut) *flagsOut = 0;
    std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
    if (t.empty() || t.back() != u'%') return false;
    std::u16string number(t.substr(0, t.size() - 1));
    flags_t ignored = 0;
    // checkIntegerValue refuses plain zeros, so isZeroNumber lets "0%" and "000%" through.
    if (checkIntegerValue(number.c_str(), &ignored, 0, nullptr) || isZeroNumber(number.c_str(), 1)) {
        // Leading zeros do not count: "0150%" has 3 significant digits, "1000%" has 4 and sets bit
        // 2. For zeros alone the search finds nothing and std::min turns that into 0 digits.
        std::size_t significant = number.size() - std::min(number.find_first_not_of(u'0'), number.size());
        if (flagsOut && significant > 3) *flagsOut |= 2;
        return true;
    }
    // The flag 0x020 is PointRequired in checkNumberFormat. "12.5%" therefore sets bit 1, but
    // passes only if the caller gave flag 1.
    if (checkNumberFormat(number.c_str(), 0x020, nullptr)) {
        if (flagsOut) *flagsOut |= 1;
        return (flags & 1) != 0;
    }
    return false;
}
