#include "engine/htmlvalues.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace HtmlValues {

namespace {

using std::string_view;

constexpr string_view fieldNames[] = {
    "name", "honorific-prefix", "given-name", "additional-name", "family-name", "honorific-suffix", "nickname",
    "username", "new-password", "current-password", "one-time-code", "organization-title", "organization",
    "street-address", "address-line1", "address-line2", "address-line3", "address-level4", "address-level3",
    "address-level2", "address-level1", "country", "country-name", "postal-code", "cc-name", "cc-given-name",
    "cc-additional-name", "cc-family-name", "cc-number", "cc-exp", "cc-exp-month", "cc-exp-year", "cc-csc",
    "cc-type", "transaction-currency", "transaction-amount", "language", "bday", "bday-day", "bday-month",
    "bday-year", "sex", "url", "photo"};

// Field names that may follow a kind of contact ("home", "work" ...).
constexpr string_view contactFieldNames[] = {
    "tel", "tel-country-code", "tel-national", "tel-area-code", "tel-local", "tel-local-prefix",
    "tel-local-suffix", "tel-extension", "email", "impp"};

constexpr string_view contactKinds[] = {"home", "work", "mobile", "fax", "pager"};

template <std::size_t N>
bool among(string_view token, const string_view (&list)[N])
{
    return std::find(std::begin(list), std::end(list), token) != std::end(list);
}

std::string quoted(string_view s) { return "\xe2\x80\x9c" + std::string(s) + "\xe2\x80\x9d"; }

} // namespace

Verdict autofill(string_view value, string_view element)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t' || value[at] == '\n' || value[at] == '\f' ||
                                     value[at] == '\r'))
            ++at;
        std::string token;
        while (at < value.size() && !(value[at] == ' ' || value[at] == '\t' || value[at] == '\n' ||
                                      value[at] == '\f' || value[at] == '\r'))
            token += static_cast<char>(value[at] >= 'A' && value[at] <= 'Z' ? value[at] + 32 : value[at]), ++at;
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    if (tokens.empty()) return std::string("Must not be empty.");
    if (tokens.size() == 1 && (tokens[0] == "on" || tokens[0] == "off")) return std::nullopt;
    std::size_t last = tokens.size() - 1;
    if (tokens[last] == "webauthn" && last > 0) --last;
    const std::string& field = tokens[last];
    bool contactField = among(field, contactFieldNames);
    if (among(field, contactKinds) || field == "shipping" || field == "billing" || field.starts_with("section-"))
        return "The token " + quoted(field) + " must only appear before any autofill field names.";
    if (!contactField && !among(field, fieldNames))
        return "The string " + quoted(field) + " is not a valid autofill field name.";
    // What may stand before the field name, in this order: a section, a
    // shipping or billing mode, a kind of contact.
    std::size_t i = 0;
    if (i < last && tokens[i].starts_with("section-")) ++i;
    if (i < last && (tokens[i] == "shipping" || tokens[i] == "billing")) ++i;
    if (field == "street-address" && element == "input")
        return "The autofill field name " + quoted(field) + " is not allowed in this context.";
    if (i < last && among(tokens[i], contactKinds)) {
        if (!contactField)
            return "The autofill field name " + quoted(field) + " is not allowed in this context.";
        ++i;
    }
    if (i < last) return "The token " + quoted(tokens[i + 1 == last ? last : i + 1]) +
                         " must only appear before any autofill field names.";
    return std::nullopt;
}

} // namespace HtmlValues
