/*
 * Splits an autofill value into lower-case tokens, finds the field name from the end of the list,
 * then walks the tokens before it from the front. The walk accepts each optional prefix at most
 * once and in one fixed order, so the value is good exactly when the walk arrives at the field
 * name. A token that stops it is then classified only to pick the message. Words are compared with
 * fixed tables, and nothing is kept between calls.
 */
#include "engine/htmlvalues.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace HtmlValues {

namespace {

using HtmlTokens::among;
using HtmlTokens::quoted;

using std::string_view;

// Field names that may not follow a kind of contact: "home name" is refused, "home email" is not.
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

} // namespace

Verdict autofill(string_view value, string_view element)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; };
    std::vector<std::string> tokens;   // lower case
    for (std::size_t at = 0; at < value.size();) {
        while (at < value.size() && space(value[at])) ++at;
        std::string token;
        for (; at < value.size() && !space(value[at]); ++at)
            token += static_cast<char>(value[at] >= 'A' && value[at] <= 'Z' ? value[at] + 32 : value[at]);
        // Trailing spaces lead to one last round without a token, which must not be stored as an
        // empty one.
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    if (tokens.empty()) return std::string("Must not be empty.");
    // "on" and "off" count only when they stand alone; in neither table, they are refused as a
    // field name beside other tokens.
    if (tokens.size() == 1 && (tokens[0] == "on" || tokens[0] == "off")) return std::nullopt;
    std::size_t last = tokens.size() - 1;
    // A closing "webauthn" is set aside, so "username webauthn" has the field "username". Alone it
    // stays the field and gets the message below.
    if (tokens[last] == "webauthn" && last > 0) --last;
    const std::string& field = tokens[last];
    bool contactField = among(field, contactFieldNames);
    if (field == "webauthn")
        return std::string("The token \xe2\x80\x9cwebauthn\xe2\x80\x9d must only appear as the very last token in a "
                           "list of autofill detail tokens.");
    // Tested before the tables, so that a prefix with no field after it is called misplaced and
    // not unknown.
    if (among(field, contactKinds) || field == "shipping" || field == "billing" || field.starts_with("section-"))
        return "The token " + quoted(field) + " must only appear before any autofill field names.";
    if (!contactField && !among(field, fieldNames))
        return "The string " + quoted(field) + " is not a valid autofill field name.";
    // What may stand before the field name, in this order: a section, a
    // shipping or billing mode, a kind of contact.
    std::size_t i = 0;
    // Each step moves on only if its prefix is present and the field is not yet reached.
    // "section-a shipping home tel" takes i to 1, 2 and 3, which is `last`, so nothing is left
    // over.
    if (i < last && tokens[i].starts_with("section-")) ++i;
    if (i < last && (tokens[i] == "shipping" || tokens[i] == "billing")) ++i;
    if (field == "street-address" && element == "input")
        return "The autofill field name " + quoted(field) + " is not allowed in this context.";
    if (i < last && among(tokens[i], contactKinds)) {
        if (!contactField)
            return "The autofill field name " + quoted(field) + " is not allowed in this context.";
        ++i;
    }
    // Something before the field name did not fit the order. In "shipping section-a name" the walk
    // stops at i = 1, on the section token, and the tests below choose the message for it.
    if (i < last) {
        const std::string& t = tokens[i];
        if (t.starts_with("section-"))
            return std::string("A \xe2\x80\x9csection-*\xe2\x80\x9d indicator must only appear as the first token in a "
                               "list of autofill detail tokens.");
        if (t == "shipping" || t == "billing")
            return "The token " + quoted(t) + " must only appear as either the first token in a list of autofill "
                   "detail tokens, or, if the first token is a \xe2\x80\x9csection-*\xe2\x80\x9d indicator, as the "
                   "second token.";
        if (t == "webauthn")
            return std::string("The token \xe2\x80\x9cwebauthn\xe2\x80\x9d must only appear as the very last token "
                               "in a list of autofill detail tokens.");
        if (among(t, contactKinds)) return "The token " + quoted(t) + " must only appear before any autofill field names.";
        return "The string " + quoted(t) + " is not a valid autofill field name.";
    }
    return std::nullopt;
}

} // namespace HtmlValues
