/*
 * Turns numbers into UTF-16 text with std::to_chars, which ignores the locale, and adjusts the
 * result to what printf would write. The floating formats share toChars, which handles infinity
 * and NaN before any digits are made. formatDouble reads the conversion itself, gets the digits
 * from those helpers and then applies letter case, sign and padding in that order.
 */
#include "foundation/numberformat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Widens unit by unit, which is right for ASCII, all that to_chars writes.
std::u16string widen(const char* s, std::size_t n)
{
    return std::u16string(s, s + n);
}

// Infinity and NaN as the C library writes them.
bool special(double v, std::u16string& out, bool upper)
{
    if (std::isnan(v)) out = upper ? u"NAN" : u"nan";
    else if (std::isinf(v)) out = v < 0 ? (upper ? u"-INF" : u"-inf") : (upper ? u"INF" : u"inf");
    else return false;
    // Infinity got its sign above; a NaN's sign shows only in its sign bit.
    if (std::signbit(v) && std::isnan(v)) out.insert(out.begin(), u'-');
    return true;
}

std::u16string toChars(double value, std::chars_format fmt, int precision)
{
    std::u16string s;
    if (special(value, s, false)) return s;
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. A result that does not fit becomes "?".
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, fmt, precision);
    if (r.ec != std::errc()) return u"?";
    std::string text(buf, r.ptr);
    if (fmt == std::chars_format::scientific || fmt == std::chars_format::general) {
        // printf writes at least two exponent digits: 1e+05, not 1e+5.
        auto e = text.find('e');
        // Three characters from the "e" on mean a single exponent digit: "1e+5" is cut to "1e+"
        // and gets "0" and "5".
        if (e != std::string::npos && text.size() - e == 3) text = text.substr(0, e + 2) + '0' + text.back();
    }
    return widen(text.data(), text.size());
}

} // namespace

std::u16string formatInt(std::int64_t value)
{
    // The longest 64-bit value takes 20 characters, sign included, so the conversion can't run out
    // of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return widen(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::u16string formatUnsigned(std::uint64_t value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return widen(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::u16string formatFixed(double value, int decimals)
{
    return toChars(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
}

std::u16string formatGeneral(double value, int precision)
{
    // As in printf, %g treats precision 0 as 1.
    if (precision == 0) precision = 1;
    std::u16string s = toChars(value, std::chars_format::general, precision < 0 ? 6 : precision);
    return s;
}

std::u16string formatDouble(const char16_t* format, double value)
{
    std::u16string out;
    if (!format) return out;
    const char16_t* p = format;
    bool done = false;
    while (*p) {
        // There is one value, so after its conversion a further "%" is ordinary text.
        if (*p != u'%' || done) {
            out += *p++;
            continue;
        }
        if (p[1] == u'%') {
            out += u'%';
            p += 2;
            continue;
        }
        const char16_t* start = p++;
        bool left = false, plus = false, space = false, zero = false;
        for (;; ++p) {
            // Flags may come in any order and repeat; "#" is accepted without effect.
            if (*p == u'-') left = true;
            else if (*p == u'+') plus = true;
            else if (*p == u' ') space = true;
            else if (*p == u'0') zero = true;
            else if (*p == u'#') continue;
            else break;
        }
        // The limit is tested before each digit, so the width ends at four digits and can't
        // overflow.
        int width = 0;
        while (*p >= u'0' && *p <= u'9' && width < 1000) width = width * 10 + (*p++ - u'0');
        // -1 means no precision was given and leads to 6; a point without digits means 0.
        int precision = -1;
        if (*p == u'.') {
            ++p;
            precision = 0;
            while (*p >= u'0' && *p <= u'9' && precision < 300) precision = precision * 10 + (*p++ - u'0');
        }
        if (*p == u'l' || *p == u'L') ++p;
        char16_t conv = *p;
        std::u16string body;
        switch (conv) {
        case u'f': case u'F':
            body = formatFixed(value, precision < 0 ? 6 : precision);
            break;
        case u'e': case u'E':
            body = toChars(value, std::chars_format::scientific, precision < 0 ? 6 : precision);
            break;
        case u'g': case u'G':
            body = formatGeneral(value, precision);
            break;
        // p stays on the unknown character, which the main loop copies next; done stays false, so
        // a later conversion can still take the value. A format that ends early also lands here.
        default:
            // Not a floating conversion: copied as it stands.
            out.append(start, p);
            continue;
        }
        ++p;
        done = true;
        if (conv == u'E' || conv == u'G' || conv == u'F')
            for (auto& c : body)
                if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        // A negative body already has its sign; "+" wins over the blank.
        if (!body.empty() && body[0] != u'-') {
            if (plus) body.insert(body.begin(), u'+');
            else if (space) body.insert(body.begin(), u' ');
        }
        if (static_cast<int>(body.size()) < width) {
            std::size_t pad = static_cast<std::size_t>(width) - body.size();
            if (left) body.append(pad, u' ');
            else if (zero && std::isfinite(value)) {
                // Zeros go behind the sign: "%+08.2f" with 3.14159 has the body "+3.14", 3 short
                // of 8, and gives "+0003.14". Infinity and NaN are padded with blanks instead.
                std::size_t at = (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
                body.insert(at, pad, u'0');
            } else body.insert(0, pad, u' ');
        }
        out += body;
    }
    return out;
}
