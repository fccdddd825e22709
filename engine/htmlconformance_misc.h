#pragma once
// Rules on single elements that need little context: the slash of a void
// element's start tag, the value a plain button shows, elements that take no
// name from "aria-label" or "aria-labelledby", where an image map's
// area and a description list's entries may stand, what a description list
// ends with, the columns a table's column markup sets up.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlMiscRules {

// The start tag of a void element written "<br/>": the slash does nothing in
// HTML syntax (a page in XML syntax is not told so).
void checkStartTag(const GumboElement& element, bool voidElement, HtmlProblems& problems);

void check(const GumboNode* element, std::string_view name, HtmlProblems& problems);

// A div holding dt and dd elements is allowed only as a group of a dl's entries.
bool groupsListEntries(const GumboNode* div);

// A dl, or a div group of one, whose last term has no dd after it: the
// group is reported at its end.
void checkTermsDescribed(const GumboElement& dl, HtmlProblems& problems);

// The columns a table's col and colgroup elements set up; 0 without any.
int columnsOfMarkup(const GumboElement& table);

} // namespace HtmlMiscRules
