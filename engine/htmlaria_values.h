#pragma once
// The syntax of the values of ARIA states and properties: true/false and
// other keyword sets, written exactly; integers; floating-point numbers.

#include "engine/htmlvalues.h"

#include <string_view>

namespace HtmlAria {

// Why the value of an "aria-" attribute is bad ("" when there is nothing to
// add); nothing for a good value or an attribute whose value is free text or
// ids.
HtmlValues::Verdict valueVerdict(std::string_view attribute, std::string_view value);

} // namespace HtmlAria
