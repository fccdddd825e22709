#pragma once
// Rules on elements that need little context: the slash of a void element's
// start tag, the value a plain button shows, what links and compatibility
// modes need, where an image map's area and a description list's entries may
// stand, what a description list ends with; and the grid of a table's cells.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>
#include <vector>

namespace HtmlMiscRules {

// The start tag of a void element written "<br/>": the slash does nothing in
// HTML syntax (a page in XML syntax is not told so).
void checkStartTag(const GumboElement& element, bool voidElement, HtmlProblems& problems);

// `html5`: rules an older version (HTML 4.01, XHTML 1.0) did not have apply.
void check(const GumboNode* element, std::string_view name, bool html5, HtmlProblems& problems);

// A length of an older version: digits, a percentage sign after them or not.
bool isLegacyLength(std::string_view value);

// A div holding dt and dd elements is allowed only as a group of a dl's entries.
bool groupsListEntries(const GumboNode* div);

// A dl, or a div group of one, whose last term has no dd after it: the
// group is reported at its end.
void checkTermsDescribed(const GumboElement& dl, HtmlProblems& problems);

// The grid of a table's cells: its columns, those its col and colgroup
// elements set up, then those its cells reach; its rows, row group by row
// group. Reports each column whose cells all begin to its left (at the
// element that set it up), each row no cell begins on, each cell that spans
// past the end of its row group.
class TableGrid {
public:
    explicit TableGrid(const GumboElement& table);

    // The columns of the column markup; 0 without any.
    int markup() const { return markup_; }
    void startGroup(const GumboElement& group);
    // A cell of the current row beginning at a column (from 0).
    void cell(const GumboElement& cell, int column, int colspan, int rowspan, HtmlProblems& problems);
    void endRow(const GumboElement& row, HtmlProblems& problems);
    void report(HtmlProblems& problems) const;

private:
    struct Column {
        const GumboElement* setUpBy;
        bool cellBegins;
    };
    void reach(const GumboElement& by, int columns);

    std::vector<Column> columns_;
    int markup_ = 0;
    const char* group_ = "tbody";
    int groupRows_ = 0;
    int row_ = 0;             // the current row in its group, from 0
    bool rowHasCell_ = false;
};

} // namespace HtmlMiscRules
