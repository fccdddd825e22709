#pragma once
// Names of the CSS language the checker knows, from the grammar tables and
// from the CSS specifications: properties, at-rules, pseudo-classes and
// pseudo-elements, media types and features. Look-ups ignore ASCII case.

#include "engine/csstables.h"

#include <string_view>

namespace CssNames {

// "initial", "inherit", "unset", "revert", "revert-layer".
bool isWideKeyword(std::u16string_view word);
// "-webkit-box", "-moz-..." (but not a custom property "--name").
bool isVendorPrefixed(std::u16string_view name);
// The name without its vendor prefix ("-webkit-transform" -> "transform").
std::u16string_view withoutVendorPrefix(std::u16string_view name);

const CssPropertyEntry* property(std::u16string_view name);
bool isAtRule(std::u16string_view name);
// A descriptor of an at-rule (both without "@", in any case).
const CssDescriptorEntry* descriptor(std::u16string_view atRule, std::u16string_view name);
const CssPseudoEntry* pseudo(std::u16string_view name, bool element);

bool isMediaType(std::u16string_view name);
// A media feature, with or without "min-"/"max-".
bool isMediaFeature(std::u16string_view name);

} // namespace CssNames
