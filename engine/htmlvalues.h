#pragma once
// The syntax of typed HTML attribute values, as the HTML standard gives it:
// URLs (the URL standard), integers, dates and times, MIME types, language
// tags, ids, boolean and enumerated values. Each check answers nothing for a
// good value, else why the value is bad ("" when there is nothing to add).
// Values are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace HtmlValues {

using Verdict = std::optional<std::string>;

// A URL, with spaces around it allowed; `nonEmpty`: the empty URL is bad.
Verdict url(std::string_view value, bool nonEmpty);
// The authority of a URL of a special scheme (after "//"): no credentials, a
// host that parses as a domain, an IPv4 or an IPv6 address, a numeric port.
Verdict urlAuthority(std::string_view authority);
Verdict nonNegativeInteger(std::string_view value);
Verdict positiveInteger(std::string_view value);
Verdict integer(std::string_view value);
// A date, or a date and time, or a time, as "datetime" of del and ins takes.
Verdict dateOrDateTime(std::string_view value);
Verdict mimeType(std::string_view value);
// A language tag in the well-formed syntax of BCP 47; `allowEmpty` for "lang".
Verdict languageTag(std::string_view value, bool allowEmpty);
Verdict id(std::string_view value);
// A boolean attribute: empty or the attribute's name, any case.
Verdict boolean(std::string_view value, std::string_view name);
// One of the space-free keywords of `keywords` ("|"-separated), any case.
Verdict keyword(std::string_view value, std::string_view keywords);

// An image candidate list ("srcset"); `sizes`: the element has "sizes".
// `widths` tells whether a candidate has a width descriptor.
Verdict srcset(std::string_view value, bool sizes, bool& widths);
// A source size list ("sizes" of img and source).
Verdict sizes(std::string_view value);
// An autofill detail list ("autocomplete" of a form control).
// `element`: "input" takes no multi-line field ("street-address").
Verdict autofill(std::string_view value, std::string_view element);

// The content of a meta refresh: seconds, then optionally "; url=" and a URL.
Verdict refresh(std::string_view value);

} // namespace HtmlValues
