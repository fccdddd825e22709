#pragma once
// ARIA attributes that say again, or contradict, what the element's own
// attributes say: "aria-disabled" beside "disabled", "aria-checked" on a
// check box, "aria-valuemax" beside "max" and the like.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlAriaNative {

void check(const GumboElement& element, std::string_view name, HtmlProblems& problems);

} // namespace HtmlAriaNative
