/*
 * Judges the value of an "aria-" attribute by looking up the attribute's rule and handing the
 * value to the check for its syntax. The result is an optional message: no message means that
 * there is no objection, either because the value fits or because no rule covers the attribute.
 * Keyword, token and floating-point values are checked here, while integers and single ids go to
 * the shared checks in HtmlValues. Nothing is remembered between calls, and ids are not looked up
 * in the document.
 */
#include "engine/htmlaria_values.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace HtmlAria {

namespace {

using std::string_view;
using HtmlTokens::listed;
using HtmlValues::Verdict;

// Chooses the check in valueVerdict. A new kind needs a case in the switch there, or its
// attributes would pass with any value.
enum class Syntax { Keyword, Relevant, Positive, CountOrUnknown, Number, Id, Ids };

struct ValueRule {
    string_view attribute;   // without "aria-"
    Syntax syntax;
    string_view keywords;    // "|"-separated, for Keyword
};

// Sorted by attribute.
constexpr ValueRule rules[] = {
    {"activedescendant", Syntax::Id, ""},
    {"atomic", Syntax::Keyword, "true|false"},
    {"autocomplete", Syntax::Keyword, "inline|list|both|none"},
    {"busy", Syntax::Keyword, "true|false"},
    {"checked", Syntax::Keyword, "true|false|mixed|undefined"},
    {"colcount", Syntax::CountOrUnknown, ""},
    {"colindex", Syntax::Positive, ""},
    {"colspan", Syntax::Positive, ""},
    {"controls", Syntax::Ids, ""},
    {"current", Syntax::Keyword, "page|step|location|date|time|true|false"},
    {"describedby", Syntax::Ids, ""},
    {"details", Syntax::Id, ""},
    {"disabled", Syntax::Keyword, "true|false"},
    {"errormessage", Syntax::Id, ""},
    {"expanded", Syntax::Keyword, "true|false|undefined"},
    {"flowto", Syntax::Ids, ""},
    {"grabbed", Syntax::Keyword, "true|false|undefined"},
    {"haspopup", Syntax::Keyword, "false|true|menu|listbox|tree|grid|dialog"},
    {"hidden", Syntax::Keyword, "true|false"},
    {"invalid", Syntax::Keyword, "grammar|false|spelling|true"},
    {"labelledby", Syntax::Ids, ""},
    {"level", Syntax::Positive, ""},
    {"live", Syntax::Keyword, "assertive|off|polite"},
    {"modal", Syntax::Keyword, "true|false"},
    {"multiline", Syntax::Keyword, "true|false"},
    {"multiselectable", Syntax::Keyword, "true|false"},
    {"orientation", Syntax::Keyword, "horizontal|vertical|undefined"},
    {"owns", Syntax::Ids, ""},
    {"posinset", Syntax::Positive, ""},
    {"pressed", Syntax::Keyword, "true|false|mixed|undefined"},
    {"readonly", Syntax::Keyword, "true|false"},
    {"relevant", Syntax::Relevant, ""},
    {"required", Syntax::Keyword, "true|false"},
    {"rowcount", Syntax::CountOrUnknown, ""},
    {"rowindex", Syntax::Positive, ""},
    {"rowspan", Syntax::Positive, ""},
    {"selected", Syntax::Keyword, "true|false|undefined"},
    {"setsize", Syntax::CountOrUnknown, ""},
    {"sort", Syntax::Keyword, "ascending|descending|none|other"},
    {"valuemax", Syntax::Number, ""},
    {"valuemin", Syntax::Number, ""},
    {"valuenow", Syntax::Number, ""},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "Expected ... but saw “c” instead.", with the whole character at `at`.
std::string saw(string_view expected, string_view value, std::size_t at)
{
    // Takes in the UTF-8 continuation bytes (10xxxxxx) after the first byte, so that the message
    // never holds half a character. For "5€" with `at` 1, `end` moves from 2 to 4 and the whole
    // sign is quoted. `at` must lie inside the value.
    std::size_t end = at + 1;
    while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
    return "Expected " + std::string(expected) + " but saw \xe2\x80\x9c" + std::string(value.substr(at, end - at)) +
           "\xe2\x80\x9d instead.";
}

// A valid floating-point number of the HTML standard.
Verdict floatingPoint(string_view v)
{
    // Must come before the first v[i]. Further down, too, each step forward is compared with the
    // size before the next character is read.
    if (v.empty()) return std::string("The empty string is not a valid floating point number.");
    std::size_t i = 0;
    if (v[i] == '-') {
        if (++i == v.size()) return std::string("The minus sign alone is not a valid floating point number.");
        if (!isDigit(v[i])) return saw("a digit", v, i);
    } else if (!isDigit(v[i])) {
        // A leading plus sign or space ends up here, so "+5" is refused although a plus sign is
        // fine in the exponent.
        return saw("a minus sign or a digit", v, i);
    }
    while (i < v.size() && isDigit(v[i])) ++i;
    // Digits alone are complete: "12" and "-12" end here.
    if (i == v.size()) return std::nullopt;
    if (v[i] == '.') {
        if (++i == v.size()) return std::string("A floating point number must not end with the decimal point.");
        if (!isDigit(v[i])) return saw("a digit after the decimal point", v, i);
        while (i < v.size() && isDigit(v[i])) ++i;
        if (i == v.size()) return std::nullopt;
        // The literals are split before "e" and "E" because these are hexadecimal digits, and the
        // escape \x9c would otherwise swallow them.
        if (v[i] != 'e' && v[i] != 'E') return saw("\xe2\x80\x9c" "e\xe2\x80\x9d, \xe2\x80\x9c" "E\xe2\x80\x9d or a digit", v, i);
    } else if (v[i] != 'e' && v[i] != 'E') {
        return saw("a decimal point, \xe2\x80\x9c" "e\xe2\x80\x9d, \xe2\x80\x9c" "E\xe2\x80\x9d or a digit", v, i);
    }
    // The exponent.
    if (++i == v.size()) return std::string("A floating point number must not end with the exponent \xe2\x80\x9c" "e\xe2\x80\x9d.");
    // The sign is optional, but digits must follow it: "1e-5" goes on, "1e-" does not.
    if (v[i] == '+' || v[i] == '-') {
        if (++i == v.size()) return std::string("A floating point number must not end with only a sign in the exponent.");
        if (!isDigit(v[i])) return saw("a digit", v, i);
    } else if (!isDigit(v[i])) {
        return saw("a minus sign, a plus sign or a digit", v, i);
    }
    while (i < v.size() && isDigit(v[i])) ++i;
    // Anything left after the exponent's digits is an error, such as the second point in "1e5.2".
    if (i < v.size()) return saw("a digit", v, i);
    return std::nullopt;
}

// "all" alone, or a list of what changes a live region announces.
bool relevant(string_view value)
{
    if (value == "all") return true;
    // An empty value has no tokens to fail the test below, so it has to be refused from the start.
    // "all" is not among those tokens, which is why "all text" fails while "text removals" passes.
    bool good = !value.empty();
    HtmlTokens::forEachToken(value, [&](string_view token) { good = good && listed(token, "additions|removals|text"); });
    return good;
}

} // namespace

// For "aria-checked" with "yes", the prefix is cut, the rule for "checked" is found and "yes" is
// not among its keywords, so a verdict is set. "aria-label" has no rule and gets none, whatever
// its text.
Verdict valueVerdict(string_view attribute, string_view value)
{
    if (!attribute.starts_with("aria-")) return std::nullopt;
    attribute.remove_prefix(5);
    auto rule = std::lower_bound(std::begin(rules), std::end(rules), attribute,
                                 [](const ValueRule& r, string_view a) { return r.attribute < a; });
    // The search gives the nearest row at or after the name, so the name must be compared, or
    // "label" would be judged by the rule for "labelledby".
    if (rule == std::end(rules) || rule->attribute != attribute) return std::nullopt;
    switch (rule->syntax) {
    // Verdict() holds nothing and means accepted; a Verdict made from a string is a refusal,
    // whatever the text.
    case Syntax::Keyword: return listed(value, rule->keywords) ? Verdict() : Verdict("");
    case Syntax::Relevant: return relevant(value) ? Verdict() : Verdict("");
    case Syntax::Positive: return HtmlValues::positiveInteger(value);
    // -1 stands for an unknown total and is let through before the check for non-negative
    // integers.
    case Syntax::CountOrUnknown: return value == "-1" ? Verdict() : HtmlValues::nonNegativeInteger(value);
    case Syntax::Number: return floatingPoint(value);
    case Syntax::Id: return HtmlValues::id(value);
    // One id with spaces around it is enough. The test is also true for an empty value, which
    // therefore gets the same message.
    case Syntax::Ids:
        if (std::all_of(value.begin(), value.end(), HtmlTokens::isSpace))
            return std::string("An IDREFS value must contain at least one non-whitespace character.");
        return std::nullopt;
    }
    // Each syntax returns above, so this only gives the function an end.
    return std::nullopt;
}

} // namespace HtmlAria
