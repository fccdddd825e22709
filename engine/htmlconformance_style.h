#pragma once
// A style element in the body applies to the whole page unless its rules sit
// inside an "@scope" rule: each style rule outside one is reported, and each
// "@scope" rule with a scope start outside another.

#include "engine/htmlproblems.h"

#include <gumbo.h>

namespace HtmlStyleScope {

void reportRulesOutsideScope(const GumboElement& style, HtmlProblems& problems);

} // namespace HtmlStyleScope
