#pragma once
// Roles whose fitness depends on more than the element's name: an input's
// type, a link's href, a list item or table part inside its list or table,
// a header or footer outside sectioning content.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlRoleRules {

void check(const GumboNode* element, std::string_view name, HtmlProblems& problems);

} // namespace HtmlRoleRules
