#pragma once
// Rules on attributes that depend on each other: what a meta element must
// name, "srcset" and "sizes" of images, "autocomplete" on form controls.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlAttributeRules {

// The attribute is there and its value is `lower` in any case of ASCII letters.
bool valueIs(const GumboAttribute* attribute, std::string_view lower);

// Elements that a "form" attribute may tie to a form elsewhere in the page.
bool isFormAssociated(std::string_view element);

void check(const GumboNode* element, std::string_view name, HtmlProblems& problems);

} // namespace HtmlAttributeRules
