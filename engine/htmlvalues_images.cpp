#include "engine/htmlvalues.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace HtmlValues {

namespace {

using std::string_view;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(string_view s) { return "\xe2\x80\x9c" + std::string(s) + "\xe2\x80\x9d"; }

// A valid floating-point number of the HTML standard; its value in `number`.
bool floatingPoint(string_view v, double& number)
{
    std::size_t at = 0;
    if (at < v.size() && v[at] == '-') ++at;
    std::size_t digits = at;
    while (at < v.size() && isDigit(v[at])) ++at;
    bool whole = at > digits;
    if (at < v.size() && v[at] == '.') {
        std::size_t fraction = ++at;
        while (at < v.size() && isDigit(v[at])) ++at;
        if (at == fraction) return false;
        whole = true;
    }
    if (!whole) return false;
    if (at < v.size() && (v[at] == 'e' || v[at] == 'E')) {
        ++at;
        if (at < v.size() && (v[at] == '-' || v[at] == '+')) ++at;
        std::size_t exponent = at;
        while (at < v.size() && isDigit(v[at])) ++at;
        if (at == exponent) return false;
    }
    if (at != v.size()) return false;
    number = std::strtod(std::string(v).c_str(), nullptr);   // out of range: an infinity, no exception
    return true;
}

constexpr string_view lengthUnits[] = {
    "em",  "ex",  "ch",  "rem", "cap", "ic",   "vw",    "svw",   "lvw",   "dvw",  "vh",    "svh",   "lvh",
    "dvh", "vi",  "svi", "lvi", "dvi", "vb",   "svb",   "lvb",   "dvb",   "vmin", "svmin", "lvmin", "dvmin",
    "vmax", "svmax", "lvmax", "dvmax", "cm", "mm", "q", "in", "pc", "pt", "px"};

std::string unitList()
{
    std::string out;
    for (string_view unit : lengthUnits) out += (out.empty() ? "" : ", ") + quoted(unit);
    return out;
}

// A CSS length that is not a percentage: a number with a unit, 0, or a math function.
Verdict sourceSizeValue(string_view v)
{
    for (string_view function : {"calc(", "min(", "max(", "clamp("})
        if (v.size() > function.size() && std::equal(function.begin(), function.end(), v.begin(),
                                                     [](char a, char b) { return a == (b | 0x20) || a == b; }))
            return std::nullopt;
    std::size_t at = 0;
    while (at < v.size() && (isDigit(v[at]) || v[at] == '.' || v[at] == '-' || v[at] == '+')) ++at;
    if (at == 0) return "Expected a length but saw " + quoted(v) + " instead.";
    string_view unit = v.substr(at);
    if (unit.empty() && v.find_first_not_of("0.+-") == string_view::npos) return std::nullopt;
    std::string lower;
    for (char c : unit) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (std::find(std::begin(lengthUnits), std::end(lengthUnits), lower) != std::end(lengthUnits)) return std::nullopt;
    return "Expected units (one of " + unitList() + ") but found " + quoted(unit.empty() ? v.substr(at) : unit) +
           " at " + quoted(v) + ".";
}

string_view trimmed(string_view v)
{
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    return v;
}

} // namespace

Verdict srcset(string_view value, bool sizes, bool& widths)
{
    struct Candidate {
        string_view url;
        double density = 1;
        long width = -1;
    };
    std::vector<Candidate> seen;
    widths = false;
    std::size_t at = 0;
    while (true) {
        while (at < value.size() && (isSpace(value[at]) || value[at] == ',')) ++at;
        if (at >= value.size()) break;
        std::size_t start = at;
        while (at < value.size() && !isSpace(value[at])) ++at;
        Candidate c;
        c.url = value.substr(start, at - start);
        std::vector<string_view> descriptors;
        if (c.url.ends_with(',')) {
            while (c.url.ends_with(',')) c.url.remove_suffix(1);
        } else {
            while (true) {
                while (at < value.size() && isSpace(value[at])) ++at;
                if (at >= value.size() || value[at] == ',') break;
                std::size_t d = at;
                while (at < value.size() && !isSpace(value[at]) && value[at] != ',') ++at;
                descriptors.push_back(value.substr(d, at - d));
            }
            if (at < value.size()) ++at;   // the comma
        }
        std::size_t end = std::min(at, value.size());
        string_view context = value.substr(start, end - start);
        if (!descriptors.empty()) {
            string_view d = descriptors[0];
            string_view number = d.substr(0, d.size() - 1);
            char kind = d.back();
            double n = 0;
            if (kind == 'w' && !number.empty() && std::all_of(number.begin(), number.end(), isDigit)) {
                c.width = std::stol(std::string(number.substr(0, 15)));
                if (c.width == 0) return "Width must be greater than zero at " + quoted(context) + ".";
                widths = true;
            } else if (kind == 'x' && floatingPoint(number, n)) {
                if (n <= 0)
                    return "Bad positive floating point number: Zero is not a valid positive floating point number "
                           "at " + quoted(context) + ".";
                c.density = n;
            } else {
                // Up to the character after the descriptor.
                std::size_t after = static_cast<std::size_t>(d.data() - value.data()) + d.size() + 1;
                return "Expected number followed by \xe2\x80\x9cw\xe2\x80\x9d or \xe2\x80\x9cx\xe2\x80\x9d but found " +
                       quoted(d) + " at " + quoted(value.substr(start, std::min(after, value.size()) - start)) + ".";
            }
        }
        if (descriptors.size() > 1)
            return "Expected single descriptor but found extraneous descriptor " + quoted(descriptors[1]) + " at " +
                   quoted(context) + ".";
        if (sizes && c.width < 0) {
            // The candidate with a little of the one before it.
            std::size_t from = start > 6 ? start - 6 : 0;
            std::string shown = (from > 0 ? "\xe2\x80\xa6 " : "") + std::string(value.substr(from, end - from));
            return "Expected width descriptor but found " + quoted(descriptors.empty() ? c.url : descriptors[0]) + " at " +
                   quoted(shown) + ". (When the \xe2\x80\x9csizes\xe2\x80\x9d attribute is present, all image candidate "
                   "strings must specify a width.)";
        }
        for (const Candidate& before : seen) {
            if (c.width < 0 && before.width < 0 && before.density == c.density)
                return "Density for image " + quoted(c.url) + " is identical to density for image " + quoted(before.url) + ".";
            if (c.width >= 0 && before.width == c.width)
                return "Width for image " + quoted(c.url) + " is identical to width for image " + quoted(before.url) + ".";
        }
        seen.push_back(c);
    }
    if (seen.empty()) return std::string("Must contain one or more image candidate strings.");
    return std::nullopt;
}

Verdict sizes(string_view value)
{
    string_view v = trimmed(value);
    if (v.empty()) return std::string("Must not be empty.");
    std::size_t start = 0;
    while (start <= v.size()) {
        // The next entry, up to a comma outside parentheses.
        std::size_t at = start;
        int depth = 0;
        while (at < v.size() && !(v[at] == ',' && depth == 0)) {
            if (v[at] == '(') ++depth;
            if (v[at] == ')' && depth > 0) --depth;
            ++at;
        }
        bool last = at >= v.size();
        string_view entry = trimmed(v.substr(start, at - start));
        // The size is what follows the media condition.
        std::size_t size = entry.size();
        while (size > 0 && !isSpace(entry[size - 1]) && entry[size - 1] != ')') --size;
        if (size > 0 && entry[size - 1] == ')' && entry.substr(size).empty()) {
            // A function ends the entry ("calc(...)"): it is the size.
            std::size_t open = entry.rfind('(');
            std::size_t begin = open;
            while (begin > 0 && !isSpace(entry[begin - 1]) && entry[begin - 1] != ')') --begin;
            size = begin;
        }
        string_view condition = trimmed(entry.substr(0, size));
        string_view length = entry.substr(size);
        if (!last && condition.empty())
            return "Expected media condition before \xe2\x80\x9c\xe2\x80\x9d at " +
                   quoted(std::string(entry) + ",") + ".";
        if (!(last && condition.empty() && (length == "auto" || length == "AUTO")))
            if (Verdict bad = sourceSizeValue(length)) return bad;
        if (last) break;
        start = at + 1;
    }
    return std::nullopt;
}

} // namespace HtmlValues
