/*
 * Checks the values of an image's srcset and sizes attributes and words the first fault found as a
 * message; an empty verdict means the value is accepted. srcset walks the candidates, reads the
 * descriptor of each and remembers the widths and densities seen so that it can report duplicates.
 * sizes cuts its value into entries, hands what stands before each size to MediaCondition and the
 * size itself to sourceSizeValue. MediaCondition comes back to sourceSizeValue for media features
 * whose value is a length.
 */
#include "engine/htmlvalues.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace HtmlValues {

namespace {

using HtmlTokens::isSpace;
using HtmlTokens::trimmed;
using HtmlTokens::quoted;

using std::string_view;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A valid floating-point number of the HTML standard; its value in `number`.
bool floatingPoint(string_view v, double& number)
{
    // The scan must accept the whole text before strtod sees it, because strtod also takes forms
    // refused here, such as "inf", "0x10", "+1" or leading space.
    std::size_t at = 0;
    if (at < v.size() && v[at] == '-') ++at;
    std::size_t digits = at;
    while (at < v.size() && isDigit(v[at])) ++at;
    bool whole = at > digits;
    if (at < v.size() && v[at] == '.') {
        std::size_t fraction = ++at;
        while (at < v.size() && isDigit(v[at])) ++at;
        // A point needs a digit after it: "1." fails, while ".5" passes without digits before the
        // point.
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
    // The function name is compared without regard to case: setting 0x20 lowers a letter and
    // leaves "(" as it is. At least one character must follow the parenthesis; the arguments are
    // not examined.
    for (string_view function : {"calc(", "min(", "max(", "clamp("})
        if (v.size() > function.size() && std::equal(function.begin(), function.end(), v.begin(),
                                                     [](char a, char b) { return a == (b | 0x20) || a == b; }))
            return std::nullopt;
    // The number: digits with a point and an exponent ("1.5e3") in any place
    // the digits before the unit allow.
    std::size_t at = 0;
    while (at < v.size() && (isDigit(v[at]) || v[at] == '.' || v[at] == '-' || v[at] == '+')) ++at;
    if (at == 0) return "Expected a length but saw " + quoted(v) + " instead.";
    // Judged before the exponent is read, so "0e3" counts as zero and needs no unit.
    bool zero = v.substr(0, at).find_first_not_of("0.+-") == string_view::npos;
    // An "e" belongs to the number only when a digit follows it, directly or after a sign:
    // "1.5e3px" leaves the unit "px", but "1em" leaves "em".
    if (at + 1 < v.size() && (v[at] == 'e' || v[at] == 'E')) {
        std::size_t digits = at + 1 + (v[at + 1] == '+' || v[at + 1] == '-' ? 1 : 0);
        if (digits < v.size() && isDigit(v[digits])) {
            at = digits;
            while (at < v.size() && isDigit(v[at])) ++at;
        }
    }
    string_view unit = v.substr(at);
    // Zero may stand bare, as "0" or "0.0"; "0%" still has a unit and fails the lookup below.
    if (unit.empty() && zero) return std::nullopt;
    std::string lower;
    for (char c : unit) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (std::find(std::begin(lengthUnits), std::end(lengthUnits), lower) != std::end(lengthUnits)) return std::nullopt;
    return "Expected units (one of " + unitList() + ") but found " + (unit.empty() ? "no units" : quoted(unit)) +
           " at " + quoted(v) + ".";
}

// The context of a fault in a "sizes" entry as the checker shows it: the
// entry with its comma, its last 25 characters where it is longer.
std::string entryContext(string_view entry, bool last)
{
    std::string shown = std::string(entry) + (last ? "" : ",");
    // The length is counted in bytes. A text of 40 bytes is cut at 15, and the loop then steps
    // over UTF-8 continuation bytes, so that the shown part begins with a whole character and may
    // be slightly shorter than 25 bytes.
    if (shown.size() > 25) {
        std::size_t from = shown.size() - 25;
        while (from < shown.size() && (static_cast<unsigned char>(shown[from]) & 0xc0) == 0x80) ++from;
        shown = "\xe2\x80\xa6" + shown.substr(from);
    }
    return quoted(shown);
}

// Media features whose value is a length.
constexpr string_view lengthFeatures[] = {"width",       "min-width",  "max-width",        "height",
                                          "min-height",  "max-height", "device-width",     "min-device-width",
                                          "max-device-width", "device-height", "min-device-height",
                                          "max-device-height"};

// A media condition of a "sizes" entry: "not" and one condition in
// parentheses, or conditions in parentheses joined by "and". A condition in
// parentheses is a nested condition, a feature with or without a value, or a
// range ("width >= 600px"). Answers what is wrong, "" for a plain parse error.
class MediaCondition {
public:
    explicit MediaCondition(string_view text) : text_(text) {}

    std::optional<std::string> fault()
    {
        condition(text_, 0);
        return fault_;
    }

private:
    // Bounds the recursion between condition and inParens, so that a long run of opening
    // parentheses ends in a parse error instead of using up the stack.
    static constexpr int maxDepth = 32;

    static bool isWord(string_view s, std::size_t at, string_view word)
    {
        // `word` must be given in lower case, since only the text is lowered. The test of the next
        // character accepts "not(" and "not (" but keeps "nothing" from being read as "not".
        if (s.size() < at + word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((s[at + i] >= 'A' && s[at + i] <= 'Z' ? s[at + i] + 32 : s[at + i]) != word[i]) return false;
        std::size_t end = at + word.size();
        return end == s.size() || isSpace(s[end]) || s[end] == '(';
    }

    void fail(std::string why = {})
    {
        // The first fault stays; a later one cannot replace its reason.
        if (!fault_) fault_ = std::move(why);
    }

    void condition(string_view s, int depth)
    {
        if (depth > maxDepth) return fail();
        std::size_t at = 0;
        auto skip = [&] {
            while (at < s.size() && isSpace(s[at])) ++at;
        };
        skip();
        bool negated = isWord(s, at, "not");
        if (negated) {
            at += 3;
            skip();
        }
        // Each round reads one condition in parentheses, and every round after the first must
        // begin with "and". A leading "not" allows a single round, so "not (a) and (b)" fails, as
        // does any other joining word.
        for (bool first = true;; first = false) {
            if (!first) {
                skip();
                if (at == s.size()) return;
                if (negated || !isWord(s, at, "and")) return fail();
                at += 3;
                skip();
            }
            if (at >= s.size() || s[at] != '(') return fail();
            // Finds the parenthesis that matches the one at `at`. For "(a (b))" the count goes 1,
            // 2, 1, 0, so `close` stops at the last character; reaching the end of the text means
            // the group was never closed.
            std::size_t close = at + 1;
            for (int open = 1; close < s.size(); ++close) {
                if (s[close] == '(') ++open;
                if (s[close] == ')' && --open == 0) break;
            }
            if (close >= s.size()) return fail();
            inParens(trimmed(s.substr(at + 1, close - at - 1)), depth);
            if (fault_) return;
            at = close + 1;
        }
    }

    void inParens(string_view inner, int depth)
    {
        if (inner.empty()) return fail();
        // A nested group goes back to condition one level deeper, which is what the depth limit
        // counts.
        if (inner.front() == '(' || isWord(inner, 0, "not")) return condition(inner, depth + 1);
        if (inner.find_first_of("<>=") != string_view::npos) return;   // a range
        std::size_t colon = inner.find(':');
        string_view name = trimmed(inner.substr(0, colon));
        if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
                                string_view::npos)
            return fail();
        // A feature without a value, such as "(hover)", needs no more than a well-formed name.
        if (colon == string_view::npos) return;
        string_view value = trimmed(inner.substr(colon + 1));
        if (value.empty()) return fail();
        std::string lower;
        for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // Only length features have their value checked; other features pass with any value that
        // is not empty.
        if (std::find(std::begin(lengthFeatures), std::end(lengthFeatures), lower) == std::end(lengthFeatures)) return;
        if (!sourceSizeValue(value)) return;
        // The message names the feature without its prefix: "(min-width: 600)" fails for want of a
        // unit and reports 600 as not a "width" value.
        string_view feature = string_view(lower).substr(lower.starts_with("min-") || lower.starts_with("max-") ? 4 : 0);
        fail(quoted(value) + " is not a " + quoted(feature) + " value");
    }

    string_view text_;
    std::optional<std::string> fault_;
};

} // namespace

// `sizes` makes a width descriptor compulsory for each candidate. `widths` is cleared on entry and
// set by the first valid width, and it keeps that value even when a later fault is returned.
Verdict srcset(string_view value, bool sizes, bool& widths)
{
    struct Candidate {
        string_view url;
        double density = 1;
        // -1 marks a candidate without a width; a parsed width is made of digits only, so it
        // cannot take this value.
        long width = -1;
    };
    // The first candidate of each density (those without a width) and of each width.
    std::unordered_map<double, string_view> densities;
    std::unordered_map<long, string_view> widthsSeen;
    bool any = false;
    widths = false;
    std::size_t at = 0;
    while (true) {
        while (at < value.size() && (isSpace(value[at]) || value[at] == ',')) ++at;
        if (at >= value.size()) break;
        // The URL runs to the next white space, so a comma inside it belongs to it: "a,b.png 2x"
        // is one candidate.
        std::size_t start = at;
        while (at < value.size() && !isSpace(value[at])) ++at;
        Candidate c;
        c.url = value.substr(start, at - start);
        std::vector<string_view> descriptors;
        // Commas that end the URL close the candidate before any descriptor. In "a.png, b.png 2x"
        // the first image gets no descriptor and keeps density 1.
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
            // A descriptor holds at least one character, which makes back() and the subtraction of
            // 1 valid.
            string_view d = descriptors[0];
            string_view number = d.substr(0, d.size() - 1);
            char kind = d.back();
            double n = 0;
            // A width takes digits only, so "-5w", "1.5w" and a lone "w" all end in the last
            // branch.
            if (kind == 'w' && !number.empty() && std::all_of(number.begin(), number.end(), isDigit)) {
                c.width = std::stol(std::string(number.substr(0, 15)));
                if (c.width == 0) return "Width must be greater than zero at " + quoted(context) + ".";
                widths = true;
            } else if (kind == 'x' && floatingPoint(number, n)) {
                // floatingPoint accepts a minus sign, so negative densities have to be refused
                // here along with zero.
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
        // Reported after the first descriptor was judged, so a malformed first one takes
        // precedence over a surplus second.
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
        if (c.width < 0) {
            // emplace leaves an existing entry alone, so `before` is the first image with this
            // density. "a.png, b.png 1x" fails here, because a missing descriptor also means 1.
            auto [before, added] = densities.emplace(c.density, c.url);
            if (!added)
                return "Density for image " + quoted(c.url) + " is identical to density for image " + quoted(before->second) + ".";
        } else {
            auto [before, added] = widthsSeen.emplace(c.width, c.url);
            if (!added)
                return "Width for image " + quoted(c.url) + " is identical to width for image " + quoted(before->second) + ".";
        }
        any = true;
    }
    // Reached with no candidate when the value is empty or holds nothing but spaces and commas.
    if (!any) return std::string("Must contain one or more image candidate strings.");
    return std::nullopt;
}

Verdict sizes(string_view value)
{
    string_view v = trimmed(value);
    if (v.empty()) return std::string("Must not be empty.");
    std::size_t start = 0;
    // The bound includes v.size() so that the empty entry after a trailing comma is still checked,
    // and refused for having no length.
    while (start <= v.size()) {
        // The next entry, up to a comma outside parentheses.
        std::size_t at = start;
        int depth = 0;
        // Commas within parentheses do not split: "min(10px, 5vw)" stays one entry. An unmatched
        // closing parenthesis leaves the depth at 0.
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
            std::size_t open = 0;
            // Walks back to the parenthesis that opens the final group, then over the name before
            // it. In "(min-width: 1px) calc(1px + 2px)" the size therefore starts at "calc" and
            // the rest is the condition.
            for (std::size_t i = entry.size(), depth = 0; i-- > 0;) {
                if (entry[i] == ')') ++depth;
                if (entry[i] == '(' && --depth == 0) {
                    open = i;
                    break;
                }
            }
            std::size_t begin = open;
            while (begin > 0 && !isSpace(entry[begin - 1]) && entry[begin - 1] != ')') --begin;
            size = begin;
        }
        string_view condition = trimmed(entry.substr(0, size));
        string_view length = entry.substr(size);
        bool automatic = condition.empty() && length.size() == 4 &&
                         std::equal(length.begin(), length.end(), "auto",
                                    [](char c, char a) { return (c >= 'A' && c <= 'Z' ? c + 32 : c) == a; });
        // Only the last entry may lack a condition, except for "auto" in first place, as in "auto,
        // 100vw".
        if (!last && condition.empty() && !(start == 0 && automatic))
            return "Expected media condition before \xe2\x80\x9c\xe2\x80\x9d at " +
                   quoted(std::string(entry) + ",") + ".";
        if (!condition.empty())
            if (std::optional<std::string> fault = MediaCondition(condition).fault())
                return "Bad media condition: " + (fault->empty() ? std::string("Parse Error") : *fault) + " at " +
                       entryContext(entry, last) + ".";
        // The size begins directly after a closing parenthesis, with no space between, as in
        // "(min-width: 600px)50vw".
        if (!condition.empty() && size < entry.size() && entry[size - 1] == ')')
            return "Bad CSS number token: Expected a minus sign or a digit but saw \xe2\x80\x9c(\xe2\x80\x9d instead at " +
                   entryContext(entry, last) + ".";
        // "auto" is not a length and would fail sourceSizeValue, so it skips that check where it
        // is allowed: as the first or the last entry.
        if (!((last || start == 0) && automatic))
            if (Verdict bad = sourceSizeValue(length)) return bad;
        if (last) break;
        start = at + 1;
    }
    return std::nullopt;
}

} // namespace HtmlValues
