#pragma once
// Names of HTML the engine knows: elements, and which have no end tag.
// Lookups ignore ASCII case.

#include <string_view>

namespace HtmlNames {

bool isElement(std::u16string_view name);
// True for elements written without an end tag ("br", "img", ...).
bool isVoidElement(std::u16string_view name);

} // namespace HtmlNames
