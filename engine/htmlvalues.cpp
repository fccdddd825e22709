/*
 * Checks attribute values with hand-written scans: std::nullopt means the value is good, a string
 * says why it is bad, and an empty string means bad with nothing to add. The readers digits, take,
 * date, time and zone share one cursor, `at`, passed by reference, so each starts where the one
 * before stopped. A reader that fails may leave the cursor part way, so callers give up then, and
 * a caller that needs the whole value consumed must compare the cursor with the size itself. url
 * looks at the scheme and the characters here and passes host and port to urlAuthority. No state
 * outlives a call.
 */
#include "engine/htmlvalues.h"

#include "engine/htmltokens.h"

namespace HtmlValues {

namespace {

using HtmlTokens::isSpace;
using HtmlTokens::lowerAscii;
using HtmlTokens::equalNoCase;
using HtmlTokens::trimmed;
using HtmlTokens::quoted;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Characters that the URL standard does not allow unescaped in any part.
bool illegalInUrl(char c)
{
    // The cast matters where char is signed: without it the UTF-8 bytes from 0x80 up would be
    // negative and count as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`' ||
           c == '{' || c == '}' || c == '|' || c == '^' || c == 0x7f;
}

const char* partName(std::size_t at, std::size_t query, std::size_t fragment)
{
    // The fragment is tested first because url sets `query` equal to `fragment` when there is no
    // query; "a#b" gives 1 for both, and offset 1 must be named fragment.
    if (at >= fragment) return "fragment";
    if (at >= query) return "query";
    return "path segment";
}

// Only looks at the characters and never converts them, so a number of any length passes without
// overflow. `empty` is the caller's message for an empty value.
Verdict digitsOnly(std::string_view v, const char* empty)
{
    if (v.empty()) return std::string(empty);
    for (char c : v)
        if (!isDigit(c)) return "Expected a digit but saw " + quoted(std::string(1, c)) + " instead.";
    return std::nullopt;
}

// Reads exactly `count` digits. On failure the cursor stays on the character that was no digit, or
// at the end.
bool digits(std::string_view v, std::size_t& at, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, ++at)
        if (at >= v.size() || !isDigit(v[at])) return false;
    return true;
}

// Moves the cursor only on a match, so several characters can be tried in turn at one place, as
// zone does with "+" and "-".
bool take(std::string_view v, std::size_t& at, char c)
{
    if (at < v.size() && v[at] == c) {
        ++at;
        return true;
    }
    return false;
}

// Checks neither bounds nor characters: the range must already have been read as digits, and be
// short enough for an int.
int number(std::string_view v, std::size_t from, std::size_t count)
{
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (v[i] - '0');
    return n;
}

// yyyy-mm-dd with a real day of the month.
bool date(std::string_view v, std::size_t& at)
{
    std::size_t start = at;
    while (at < v.size() && isDigit(v[at])) ++at;
    std::size_t yearDigits = at - start;
    if (yearDigits < 4) return false;
    // More than six digits are not converted, as a long enough year would overflow the int; 0
    // stands in for them.
    int year = yearDigits <= 6 ? number(v, start, yearDigits) : 0;
    // One past the cursor, since the "-" before the month is only taken on the next line. The
    // offset is used once digits has confirmed both characters.
    std::size_t m = at + 1;
    if (!take(v, at, '-') || !digits(v, at, 2) || !take(v, at, '-')) return false;
    std::size_t d = at;
    if (!digits(v, at, 2)) return false;
    int month = number(v, m, 2), day = number(v, d, 2);
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February has 29 days there, and the leap
    // year test below settles whether the 29th exists.
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1]) return false;
    // 2000 is a leap year, being divisible by 400; 1900 is not, so 1900-02-29 is refused.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// hh:mm, :ss and a fraction optional.
bool time(std::string_view v, std::size_t& at)
{
    std::size_t h = at;
    if (!digits(v, at, 2) || !take(v, at, ':')) return false;
    std::size_t m = at;
    if (!digits(v, at, 2)) return false;
    if (number(v, h, 2) > 23 || number(v, m, 2) > 59) return false;
    if (take(v, at, ':')) {
        std::size_t s = at;
        if (!digits(v, at, 2) || number(v, s, 2) > 59) return false;
        if (take(v, at, '.')) {
            std::size_t f = at;
            while (at < v.size() && isDigit(v[at])) ++at;
            // A "." needs one to three digits after it: "10:30:05.5" passes, "10:30:05." does not.
            if (at == f || at - f > 3) return false;
        }
    }
    return true;
}

// Z, or +hh:mm / -hh:mm (the colon optional).
bool zone(std::string_view v, std::size_t& at)
{
    if (take(v, at, 'Z')) return true;
    if (!take(v, at, '+') && !take(v, at, '-')) return false;
    if (!digits(v, at, 2)) return false;
    // The result is dropped on purpose: with or without the colon, two more digits must follow.
    take(v, at, ':');
    return digits(v, at, 2);
}

} // namespace

Verdict url(std::string_view value, bool nonEmpty)
{
    std::string_view v = trimmed(value);
    if (v.empty()) return nonEmpty ? Verdict("Must be non-empty.") : std::nullopt;
    std::size_t query = v.find('?'), fragment = v.find('#');
    if (fragment == std::string_view::npos) fragment = v.size();
    // Keeps query <= fragment, so the two offsets cut the value into path, query and fragment.
    // "a?b#c" gives 1 and 3; in "a#b?c" the "?" belongs to the fragment, and both become 1.
    if (query == std::string_view::npos || query > fragment) query = fragment;
    // A scheme, when the text before the first ":" may be one.
    std::size_t colon = v.find(':');
    std::size_t slash = v.find_first_of("/?#");
    // In "a/b:c" the slash comes first, so the colon is part of a path. With no slash at all, npos
    // is larger than every offset and the test still works.
    if (colon != std::string_view::npos && colon < slash && colon > 0) {
        std::string s;
        for (std::size_t i = 0; i < colon; ++i) s += lowerAscii(v[i]);
        if (s == "file" && !v.substr(colon + 1).starts_with("//"))
            return std::string("\"file\" scheme is not followed by \"//\".");
        if ((s == "http" || s == "https" || s == "ftp" || s == "ws" || s == "wss") &&
            v.substr(colon + 1).starts_with("//")) {
            // Skips the colon and both slashes. The authority ends at the first "/", "?", "#" or
            // backslash, or at the end of the value when none is found.
            std::string_view rest = v.substr(colon + 3);
            if (Verdict bad = urlAuthority(rest.substr(0, rest.find_first_of("/?#\\")))) return bad;
        }
    }
    // Runs over the whole value, scheme and authority included, so what urlAuthority accepted must
    // pass these character rules too.
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '%') {
            // "%41" at the end just fits, as i + 2 is its last character; "%4" is refused before
            // anything past the end is read.
            if (i + 2 >= v.size() || !isHex(v[i + 1]) || !isHex(v[i + 2]))
                return std::string("Percentage (\xe2\x80\x9c%\xe2\x80\x9d) is not followed by two hexadecimal digits.");
        } else if (c == '\\' && i < query) {
            return std::string("Backslash (\xe2\x80\x9c\\\xe2\x80\x9d) used as path segment delimiter.");
        } else if (c == ' ' || (illegalInUrl(c) && !(c == '|' && i >= query))) {
            std::string what = c == ' ' ? "space" : quoted(std::string(1, c));
            return std::string("Illegal character in ") + partName(i, query, fragment) + ": " + what + " is not allowed.";
        } else if (c == '#' && i > fragment) {
            // The "#" at `fragment` itself is the delimiter; only a later one is an error.
            return std::string("Illegal character in fragment: \xe2\x80\x9c#\xe2\x80\x9d is not allowed.");
        }
    }
    return std::nullopt;
}

Verdict nonNegativeInteger(std::string_view value)
{
    return digitsOnly(value, "The empty string is not a valid non-negative integer.");
}

Verdict positiveInteger(std::string_view value)
{
    if (Verdict bad = digitsOnly(value, "The empty string is not a valid positive integer.")) return bad;
    // The value is known to be nothing but digits here, so no character other than "0" means zero:
    // "000" is refused, "007" passes.
    if (value.find_first_not_of('0') == std::string_view::npos) return std::string("Zero is not a positive integer.");
    return std::nullopt;
}

Verdict integer(std::string_view value)
{
    std::string_view v = value;
    // Only a minus is dropped. "+5" fails on the "+", and "-" alone gets the message for the empty
    // string.
    if (!v.empty() && v.front() == '-') v.remove_prefix(1);
    return digitsOnly(v, "The empty string is not a valid integer.");
}

Verdict dateOrDateTime(std::string_view value)
{
    std::size_t at = 0;
    std::string_view v = value;
    bool good = date(v, at);
    if (good && at < v.size()) {
        // The && order is the reading order: a "T" or one space, the time, then a zone if text is
        // left, as in "2024-02-29T10:30Z".
        good = (take(v, at, 'T') || take(v, at, ' ')) && time(v, at) && (at == v.size() || zone(v, at));
    }
    // Text left after a good date or time, such as a trailing space, makes the value bad.
    if (good && at == v.size()) return std::nullopt;
    return std::string("The literal did not satisfy the date or time format.");
}

Verdict mimeType(std::string_view value)
{
    auto tokenChar = [](char c) {
        return isAlpha(c) || isDigit(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    std::size_t at = 0;
    std::string_view v = value;
    std::size_t start = at;
    while (at < v.size() && tokenChar(v[at])) ++at;
    if (at == start) return std::string("Expected a token character but saw ") +
                            (at < v.size() ? quoted(std::string(1, v[at])) : std::string("end of value")) + " instead.";
    if (!take(v, at, '/')) return std::string("Expected \xe2\x80\x9c/\xe2\x80\x9d but saw ") +
                                  (at < v.size() ? quoted(std::string(1, v[at])) : std::string("end of value")) + " instead.";
    start = at;
    while (at < v.size() && tokenChar(v[at])) ++at;
    if (at == start) return std::string("Subtype missing.");
    // One round for each parameter. Something is left on entry, so reaching the end after the
    // spaces means the value ended in whitespace.
    while (at < v.size()) {
        while (at < v.size() && isSpace(v[at])) ++at;
        if (at == v.size()) return std::string("Trailing whitespace.");
        if (!take(v, at, ';')) return "Expected \xe2\x80\x9c;\xe2\x80\x9d but saw " + quoted(std::string(1, v[at])) + " instead.";
        while (at < v.size() && isSpace(v[at])) ++at;
        start = at;
        while (at < v.size() && tokenChar(v[at])) ++at;
        // No spaces are allowed around the "=", and a ";" with nothing after it ends here as well.
        if (at == start || !take(v, at, '=')) return std::string("Bad parameter.");
        // A backslash skips the character after it, so an escaped quote does not end the string. A
        // backslash at the very end can put the cursor past the size; take then finds no quote and
        // the string counts as unfinished.
        if (take(v, at, '"')) {
            while (at < v.size() && v[at] != '"') at += v[at] == '\\' ? 2 : 1;
            if (!take(v, at, '"')) return std::string("Unfinished quoted string.");
        } else {
            start = at;
            while (at < v.size() && tokenChar(v[at])) ++at;
            if (at == start) return std::string("Bad parameter value.");
        }
    }
    return std::nullopt;
}

Verdict languageTag(std::string_view value, bool allowEmpty)
{
    if (value.empty()) return allowEmpty ? std::nullopt : Verdict("The empty string is not a valid language tag.");
    std::size_t index = 0, start = 0;
    bool privateUse = false, extension = false;
    while (start <= value.size()) {
        std::size_t end = value.find('-', start);
        if (end == std::string_view::npos) end = value.size();
        std::string_view part = value.substr(start, end - start);
        // Two hyphens in a row, or one at either end, give an empty subtag: "en-" has a last part
        // of size 0.
        if (part.empty() || part.size() > 8) return "Bad language tag: subtag " + quoted(part) + " is not valid.";
        for (char c : part)
            if (!isAlpha(c) && !isDigit(c)) return "Bad character " + quoted(std::string(1, c)) + " in language tag.";
        bool letters = true;
        for (char c : part) letters = letters && isAlpha(c);
        if (index == 0) {
            // A first subtag other than "x" or "i" must be two, three or five to eight letters.
            if (part.size() == 1 && lowerAscii(part[0]) == 'x') privateUse = true;
            else if (part.size() == 1 && lowerAscii(part[0]) == 'i') extension = true;   // grandfathered i- tags
            else if (!letters || part.size() == 4 || part.size() < 2)
                return "Bad language tag: language subtag " + quoted(part) + " is not valid.";
        } else if (part.size() == 1) {
            // A single letter or digit starts a sequence with its own rules, so from here on only
            // the length and character tests above apply to the subtags.
            if (lowerAscii(part[0]) == 'x') privateUse = true;
            else extension = true;
        } else if (!privateUse && !extension && part.size() < 5 && !(part.size() == 4 && letters) &&
                   !(part.size() == 2 && letters) && !(part.size() == 3) && !(part.size() == 4 && isDigit(part[0]))) {
            // Reached by two characters that are not both letters, or by four that start with a
            // letter but hold a digit: "en-a1" is refused, "en-Latn", "en-419" and "de-1996" pass.
            return "Bad language tag: subtag " + quoted(part) + " is not valid.";
        }
        ++index;
        start = end + 1;
        if (end == value.size()) break;
    }
    return std::nullopt;
}

Verdict id(std::string_view value)
{
    if (value.empty()) return std::string("An ID must not be the empty string.");
    for (char c : value)
        if (isSpace(c)) return std::string("An ID must not contain whitespace.");
    return std::nullopt;
}

Verdict boolean(std::string_view value, std::string_view name)
{
    if (value.empty() || equalNoCase(value, name)) return std::nullopt;
    // An engaged result holding an empty string, so callers must test the Verdict and not the
    // text.
    return std::string();
}

Verdict keyword(std::string_view value, std::string_view keywords)
{
    std::size_t start = 0;
    // The <= lets an empty last word count: with the list "a|" the second round compares against
    // "", so an empty value is accepted.
    while (start <= keywords.size()) {
        std::size_t end = keywords.find('|', start);
        if (end == std::string_view::npos) end = keywords.size();
        if (equalNoCase(value, keywords.substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return std::string();
}

Verdict refresh(std::string_view value)
{
    std::size_t at = 0;
    while (at < value.size() && isSpace(value[at])) ++at;
    std::size_t start = at;
    while (at < value.size() && isDigit(value[at])) ++at;
    // At least one digit must come before any ".", so ".5" is refused while "5.5" passes.
    if (at == start) return std::string("Expected a digit.");
    while (at < value.size() && (isDigit(value[at]) || value[at] == '.')) ++at;
    if (at == value.size()) return std::nullopt;
    if (value[at] != ';' && value[at] != ',' && !isSpace(value[at]))
        return "Expected \xe2\x80\x9c;\xe2\x80\x9d, \xe2\x80\x9c,\xe2\x80\x9d or a space character, but saw " +
               quoted(std::string(1, value[at])) + " instead.";
    while (at < value.size() && isSpace(value[at])) ++at;
    // The separator may be left out when a space stands in its place: "5 url=x" is read like "5;
    // url=x".
    if (at < value.size() && (value[at] == ';' || value[at] == ',')) ++at;
    while (at < value.size() && isSpace(value[at])) ++at;
    if (at == value.size()) return std::nullopt;
    if (lowerAscii(value[at]) != 'u')
        return "Expected a space character or the letter \xe2\x80\x9cu\xe2\x80\x9d, but saw " +
               quoted(std::string(1, value[at])) + " instead.";
    std::string_view rest = value.substr(at);
    // The size test guards the two reads after it and leaves room for at least one character after
    // "url".
    if (rest.size() < 4 || lowerAscii(rest[1]) != 'r' || lowerAscii(rest[2]) != 'l')
        return std::string("Expected \xe2\x80\x9curl=\xe2\x80\x9d.");
    std::size_t eq = 3;
    while (eq < rest.size() && isSpace(rest[eq])) ++eq;
    // Spaces before the "=" are allowed. The scan ends at the "=" and the URL after it is not
    // looked at.
    if (eq == rest.size() || rest[eq] != '=') return std::string("Expected \xe2\x80\x9c=\xe2\x80\x9d after \xe2\x80\x9curl\xe2\x80\x9d.");
    return std::nullopt;
}

} // namespace HtmlValues
