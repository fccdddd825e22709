#pragma once
// Rules on single elements that need little context: the slash of a void
// element's start tag, the value a plain button shows, elements that take no
// name from "aria-label" or "aria-labelledby", where an image map's
// area and a description list's entries may stand, what a description list
// ends with, a table's columns.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>
#include <vector>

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

// The columns of a table: those its col and colgroup elements set up, then
// those its cells reach; each column whose cells all begin to its left is
// reported, at the element that set it up.
class TableColumns {
public:
    explicit TableColumns(const GumboElement& table);

    // The columns of the column markup; 0 without any.
    int markup() const { return markup_; }
    // A cell beginning at a column (from 0) and spanning columns.
    void cell(const GumboElement& cell, int column, int colspan);
    void report(HtmlProblems& problems) const;

private:
    struct Column {
        const GumboElement* setUpBy;
        bool cellBegins;
    };
    void reach(const GumboElement& by, int columns);

    std::vector<Column> columns_;
    int markup_ = 0;
};

} // namespace HtmlMiscRules
