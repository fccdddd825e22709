#pragma once
// Rules on attributes that depend on each other: what a meta element must
// name, "srcset" and "sizes" of images, "autocomplete" on form controls.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlAttributeRules {

// Elements that a "form" attribute may tie to a form elsewhere in the page.
bool isFormAssociated(std::string_view element);

void check(const GumboNode* element, std::string_view name, HtmlProblems& problems);

} // namespace HtmlAttributeRules
