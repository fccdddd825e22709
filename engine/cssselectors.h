#pragma once
// Checks the selectors of style rules (Selectors Level 4 and the nesting
// selector "&"): the structure of compound and complex selectors, attribute
// selectors, pseudo-classes and pseudo-elements known by name, and the
// arguments of the functional ones (selector lists, An+B). Also the
// selectors of keyframes.

#include "engine/cssparser.h"

namespace CssSelectors {

// `relative`: the selectors may begin with a combinator (nested rules). The
// prelude holds more than whitespace.
void checkSelectorList(std::u16string_view source, const std::vector<CssNode>& prelude, bool relative,
                       CssProblems& problems);
void checkKeyframeSelector(std::u16string_view source, const std::vector<CssNode>& prelude, CssProblems& problems);

} // namespace CssSelectors
