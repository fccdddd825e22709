#pragma once
// Checks media query lists (Media Queries Level 4) as @media and @import
// write them: media types, "not"/"only", conditions joined by "and"/"or",
// media features in plain, boolean and range form, known by name.

#include "engine/cssparser.h"

namespace CssMedia {

void checkQueryList(std::u16string_view source, const std::vector<CssNode>& nodes, CssProblems& problems);

} // namespace CssMedia
