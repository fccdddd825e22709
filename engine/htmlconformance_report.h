#pragma once
// Reporting a conformance problem found in the parsed tree at the parser's
// position of what it concerns.

#include "engine/htmlproblems.h"
#include "foundation/char16.h"

#include <gumbo.h>

#include <string_view>

inline void addHtmlProblem(HtmlProblems& problems, HtmlIssue issue, const GumboSourcePosition& at,
                           std::string_view subject = {}, std::string_view detail = {}, std::string_view extra = {})
{
    problems.add(HtmlProblem(issue, static_cast<int32_t>(at.line), static_cast<int32_t>(at.column), 0,
                             fromUtf8(subject), fromUtf8(detail), fromUtf8(extra)));
}
