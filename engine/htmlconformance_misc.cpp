/*
 * Checks that need more than an attribute's value: slashes on void tags, required partners on
 * link, meta, input and area, terms without a description, and the columns and rows of a table.
 * The free functions look at one element and keep nothing. TableGrid gathers state and depends on
 * call order: the constructor lays out the columns from the markup, startGroup opens each row
 * group, cell and endRow follow its rows, and report comes last. The grid stores pointers to the
 * elements, so the parsed tree must outlive it.
 */
#include "engine/htmlconformance_misc.h"

#include "engine/htmlconformance_attributes.h"
#include "engine/htmlconformance_report.h"

#include <algorithm>
#include <string>

namespace HtmlMiscRules {

namespace {

using std::string_view;

// Climbs through ancestors at any depth, stopping at the document node, so the map need not be the
// direct parent.
bool insideMap(const GumboNode* node)
{
    for (const GumboNode* up = node->parent; up && up->type != GUMBO_NODE_DOCUMENT; up = up->parent)
        if (up->type == GUMBO_NODE_ELEMENT && up->v.element.tag == GUMBO_TAG_MAP) return true;
    return false;
}

// Takes null and gives null for it, so callers can pass a parent or child unchecked and use the
// result both as a test and as the element.
const GumboElement* elementOf(const GumboNode* node, GumboTag tag)
{
    return node && node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag ? &node->v.element : nullptr;
}

// A span attribute's value: a number from 1 to 1000, 1 when missing or bad.
int spanOf(const GumboElement& e)
{
    const GumboAttribute* span = gumbo_get_attribute(&e.attributes, "span");
    if (!span) return 1;
    int n = 0;
    const char* p = span->value;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\f' || *p == '\r') ++p;
    // The bound on n ends the loop soon after 1000, so a long run of digits cannot overflow. "3x"
    // gives 3, while "5000" leaves the loop at 5000 and falls back to 1.
    for (; *p >= '0' && *p <= '9' && n <= 1000; ++p) n = n * 10 + (*p - '0');
    return n >= 1 && n <= 1000 ? n : 1;
}

} // namespace

void checkStartTag(const GumboElement& e, bool voidElement, HtmlProblems& problems)
{
    // The length test keeps the step back of two characters inside the tag, and skips elements
    // that have no tag text of their own.
    if (!voidElement || e.original_tag.length < 3) return;
    const char* slash = e.original_tag.data + e.original_tag.length - 2;
    if (slash[0] != '/' || slash[1] != '>') return;
    // An unquoted value that ends in the slash ("<img src=a/>") keeps it.
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
        const GumboStringPiece& value = a.original_value;
        // Both pointers lie in the same source text, so they can be compared. In "<img src=a/>"
        // the value covers offsets 9 and 10 and the slash is at 10, so it belongs to the value.
        if (value.length > 0 && value.data <= slash && slash < value.data + value.length) return;
    }
    addHtmlProblem(problems, HtmlIssue::TrailingSlashOnVoid, e.start_pos);
}

// With html5 false, the rules on link, meta and an area's "href" are skipped; those on a button's
// value and an area's map hold for every version.
void check(const GumboNode* node, string_view name, bool html5, HtmlProblems& problems)
{
    const GumboElement& e = node->v.element;
    auto has = [&e](const char* attribute) { return gumbo_get_attribute(&e.attributes, attribute) != nullptr; };
    if (html5 && name == "link" && !has("rel") && !has("itemprop") && !has("property"))
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, "link", "itemprop|property|rel");
    // A missing "content" is reported as well, because valueIs is false for an absent attribute.
    if (html5 && name == "meta" &&
        HtmlAttributeRules::valueIs(gumbo_get_attribute(&e.attributes, "http-equiv"), "x-ua-compatible") &&
        !HtmlAttributeRules::valueIs(gumbo_get_attribute(&e.attributes, "content"), "ie=edge"))
        addHtmlProblem(problems, HtmlIssue::CompatibilityNotEdge, e.start_pos);
    if (name == "input") {
        const GumboAttribute* value = gumbo_get_attribute(&e.attributes, "value");
        if (HtmlAttributeRules::valueIs(gumbo_get_attribute(&e.attributes, "type"), "button") &&
            (!value || value->value[0] == '\0'))
            addHtmlProblem(problems, HtmlIssue::ButtonWithoutValue, e.start_pos);
    } else if (name == "area") {
        if (!insideMap(node)) addHtmlProblem(problems, HtmlIssue::AreaOutsideMap, e.start_pos);
        // An area with a text or a link's attributes is a link: it needs where to.
        bool linkLike = has("alt") || has("target") || has("download") || has("ping") || has("rel") ||
                        has("hreflang") || has("type") || has("referrerpolicy");
        if (html5 && linkLike && !has("href")) addHtmlProblem(problems, HtmlIssue::MissingAttribute, e.start_pos, "href", "area");
    }
}

// Accepts digits with at most one "%" at the end: "50" and "50%" pass, "50px", "%" and an empty
// value do not.
bool isLegacyLength(string_view value)
{
    std::size_t digits = 0;
    while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
    return digits > 0 && (digits == value.size() || (digits + 1 == value.size() && value[digits] == '%'));
}

bool groupsListEntries(const GumboNode* div)
{
    return elementOf(div, GUMBO_TAG_DIV) && elementOf(div->parent, GUMBO_TAG_DL);
}

// Each div is judged by its own children and the dl by its direct ones, so a dd outside a div does
// not describe a dt inside it.
void checkTermsDescribed(const GumboElement& dl, HtmlProblems& problems)
{
    // The last dt or dd decides: "dt dt dd" ends closed, since one dd serves several terms, while
    // "dt dd dt" ends open.
    auto termLeftOpen = [](const GumboElement& group) {
        bool open = false;   // a dt seen with no dd after it yet
        for (unsigned i = 0; i < group.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(group.children.data[i]);
            if (elementOf(child, GUMBO_TAG_DT)) open = true;
            else if (elementOf(child, GUMBO_TAG_DD)) open = false;
        }
        return open;
    };
    auto report = [&problems](const GumboElement& group, const char* name) {
        // A line of 0 means no end position was recorded; the message then goes to the start.
        addHtmlProblem(problems, HtmlIssue::MissingChild, group.end_pos.line > 0 ? group.end_pos : group.start_pos, name,
                       "dd");
    };
    for (unsigned i = 0; i < dl.children.length; ++i)
        if (const GumboElement* div = elementOf(static_cast<const GumboNode*>(dl.children.data[i]), GUMBO_TAG_DIV))
            if (termLeftOpen(*div)) report(*div, "div");
    if (termLeftOpen(dl)) report(dl, "dl");
}

// A colgroup's own "span" counts only when it holds no col: span 2 alone makes two columns, while
// a col of span 2 beside a plain col makes three.
TableGrid::TableGrid(const GumboElement& table)
{
    for (unsigned i = 0; i < table.children.length; ++i) {
        const GumboElement* group = elementOf(static_cast<const GumboNode*>(table.children.data[i]), GUMBO_TAG_COLGROUP);
        if (!group) continue;
        bool cols = false;
        for (unsigned j = 0; j < group->children.length; ++j)
            if (const GumboElement* col = elementOf(static_cast<const GumboNode*>(group->children.data[j]), GUMBO_TAG_COL)) {
                reach(*col, static_cast<int>(columns_.size()) + spanOf(*col));
                cols = true;
            }
        if (!cols) reach(*group, static_cast<int>(columns_.size()) + spanOf(*group));
    }
    // Taken before any cell can widen the grid, so it keeps the number of columns the markup
    // declared.
    markup_ = static_cast<int>(columns_.size());
}

// Only ever adds columns, so each one stays credited to the element that first reached it.
void TableGrid::reach(const GumboElement& by, int columns)
{
    while (static_cast<int>(columns_.size()) < columns) columns_.push_back({&by, false});
}

void TableGrid::startGroup(const GumboElement& group)
{
    group_ = group.tag == GUMBO_TAG_THEAD ? "thead" : group.tag == GUMBO_TAG_TFOOT ? "tfoot" : "tbody";
    groupRows_ = 0;
    // The rows are counted ahead because cell() must know, while still in an early row, where the
    // group ends.
    for (unsigned i = 0; i < group.children.length; ++i)
        if (elementOf(static_cast<const GumboNode*>(group.children.data[i]), GUMBO_TAG_TR)) ++groupRows_;
    row_ = 0;
    rowHasCell_ = false;
}

void TableGrid::cell(const GumboElement& cell, int column, int colspan, int rowspan, HtmlProblems& problems)
{
    // The grid must be widened before the column is indexed; that holds for a column counted from
    // 0 and a colspan of at least 1. With column 2 and colspan 2 it grows to four columns, but
    // only column 2 is marked as having a cell begin in it.
    reach(cell, column + colspan);
    columns_[column].cellBegins = true;
    rowHasCell_ = true;
    // row_ counts from 0: in a group of three rows, a rowspan of 3 in the second gives 1 + 3 = 4
    // and is reported, while a rowspan of 2 just fits.
    if (rowspan > 1 && row_ + rowspan > groupRows_)
        addHtmlProblem(problems, HtmlIssue::CellPastRowGroup, cell.start_pos, group_);
}

// Must follow the row's last cell() call, as it judges the row by the flag set there and clears it
// for the next.
void TableGrid::endRow(const GumboElement& row, HtmlProblems& problems)
{
    if (!rowHasCell_)
        addHtmlProblem(problems, HtmlIssue::RowWithoutCells, row.end_pos.line > 0 ? row.end_pos : row.start_pos,
                       std::to_string(row_ + 1), group_);
    ++row_;
    rowHasCell_ = false;
}

void TableGrid::report(HtmlProblems& problems) const
{
    for (std::size_t first = 0; first < columns_.size();) {
        std::size_t last = first;
        if (!columns_[first].cellBegins) {
            // Neighbouring empty columns set up by the same element share one message: a col of
            // span 3 with no cells gives "1…3".
            while (last + 1 < columns_.size() && !columns_[last + 1].cellBegins &&
                   columns_[last + 1].setUpBy == columns_[first].setUpBy)
                ++last;
            const GumboElement& by = *columns_[first].setUpBy;
            std::string range = std::to_string(first + 1);
            if (last > first) range += "\xe2\x80\xa6" + std::to_string(last + 1);   // "…"
            addHtmlProblem(problems, HtmlIssue::ColumnWithoutCells, by.start_pos, range,
                           by.tag == GUMBO_TAG_COL ? "col" : by.tag == GUMBO_TAG_COLGROUP ? "colgroup"
                                                            : by.tag == GUMBO_TAG_TH ? "th" : "td");
        }
        // Moves past the whole run; for a column with a cell, last still equals first, so this is
        // a step of one.
        first = last + 1;
    }
}

} // namespace HtmlMiscRules
