/*
 * Answers questions about ARIA roles and attributes from constant tables, with short condition
 * chains where the answer depends on more than a name. The functions keep no state, so they can be
 * called in any order and from several threads. Comparisons are exact, so names must arrive in
 * lower case to be found. An empty view stands for "no role" or "no attribute" in the functions
 * that return text.
 */
#include "engine/htmlaria.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>

namespace HtmlAria {

namespace {

// Searched from front to back by isRole, so unlike the tables below its order carries no meaning
// and a new role may go anywhere.
constexpr std::string_view roles[] = {
    "alert", "alertdialog", "application", "article", "banner", "blockquote", "button", "caption", "cell",
    "checkbox", "code", "columnheader", "combobox", "complementary", "contentinfo", "definition", "deletion",
    "dialog", "directory", "doc-abstract", "doc-acknowledgments", "doc-afterword", "doc-appendix",
    "doc-backlink", "doc-biblioentry", "doc-bibliography", "doc-biblioref", "doc-chapter", "doc-colophon",
    "doc-conclusion", "doc-cover", "doc-credit", "doc-credits", "doc-dedication", "doc-endnote",
    "doc-endnotes", "doc-epigraph", "doc-epilogue", "doc-errata", "doc-example", "doc-footnote",
    "doc-foreword", "doc-glossary", "doc-glossref", "doc-index", "doc-introduction", "doc-noteref",
    "doc-notice", "doc-pagebreak", "doc-pagelist", "doc-part",
    "doc-preface", "doc-prologue", "doc-pullquote", "doc-qna", "doc-subtitle", "doc-tip", "doc-toc",
    "document", "emphasis", "feed", "figure", "form", "graphics-document", "graphics-object",
    "graphics-symbol", "grid", "gridcell", "group", "heading", "image", "img", "insertion", "link", "list",
    "listbox", "listitem", "log", "main", "marquee", "math", "menu", "menubar", "menuitem",
    "menuitemcheckbox", "menuitemradio", "meter", "navigation", "none", "note", "option", "paragraph",
    "presentation", "progressbar", "radio", "radiogroup", "region", "row", "rowgroup", "rowheader",
    "scrollbar", "search", "searchbox", "separator", "slider",
    "spinbutton", "status", "strong", "subscript", "superscript", "switch", "tab", "table",
    "tablist", "tabpanel", "term", "textbox", "time", "timer", "toolbar", "tooltip", "tree", "treegrid",
    "treeitem"};

// Sorted, without the "aria-" prefix.
constexpr std::string_view ariaAttributes[] = {
    "activedescendant", "atomic", "autocomplete", "braillelabel", "brailleroledescription", "busy", "checked",
    "colcount", "colindex", "colspan", "controls", "current", "describedby", "description",
    "details", "disabled", "dropeffect", "errormessage", "expanded", "flowto", "grabbed", "haspopup", "hidden",
    "invalid", "keyshortcuts", "label", "labelledby", "level", "live", "modal", "multiline", "multiselectable",
    "orientation", "owns", "placeholder", "posinset", "pressed", "readonly", "relevant", "required",
    "roledescription", "rowcount", "rowindex", "rowspan", "selected", "setsize", "sort",
    "valuemax", "valuemin", "valuenow", "valuetext"};

// Those every element takes. Sorted, without the "aria-" prefix.
constexpr std::string_view globalAttributes[] = {
    "atomic", "braillelabel", "brailleroledescription", "busy", "controls", "current", "describedby", "description",
    "details", "disabled", "dropeffect", "errormessage", "flowto", "grabbed", "haspopup", "hidden", "invalid",
    "keyshortcuts", "label", "labelledby", "live", "owns", "relevant", "roledescription"};

// One row of the table below, which is searched by `element`; several elements may share a role,
// as "ol", "ul" and "menu" do with "list".
struct Implicit {
    std::string_view element;
    std::string_view role;
};

// Elements whose role does not depend on their attributes or context. Sorted.
constexpr Implicit fixedRoles[] = {
    {"article", "article"},   {"aside", "complementary"}, {"blockquote", "blockquote"}, {"button", "button"},
    {"code", "code"},         {"datalist", "listbox"},    {"del", "deletion"},          {"details", "group"},
    {"dialog", "dialog"},     {"em", "emphasis"},         {"fieldset", "group"},        {"figure", "figure"},
    {"h1", "heading"},        {"h2", "heading"},          {"h3", "heading"},            {"h4", "heading"},
    {"h5", "heading"},        {"h6", "heading"},          {"hr", "separator"},          {"ins", "insertion"},
    {"li", "listitem"},       {"main", "main"},           {"math", "math"},             {"menu", "list"},
    {"meter", "meter"},       {"nav", "navigation"},      {"ol", "list"},               {"optgroup", "group"},
    {"option", "option"},     {"output", "status"},       {"p", "paragraph"},           {"progress", "progressbar"},
    {"search", "search"},     {"section", "region"},      {"strong", "strong"},         {"table", "table"},
    {"tbody", "rowgroup"},    {"td", "cell"},             {"textarea", "textbox"},      {"tfoot", "rowgroup"},
    {"thead", "rowgroup"},    {"tr", "row"},              {"ul", "list"},
};

} // namespace

// A linear search over the whole table; an empty token matches no entry and gives false.
bool isRole(std::string_view role) { return std::find(std::begin(roles), std::end(roles), role) != std::end(roles); }

// Tokens that are not known roles are passed over, so "foo button link" gives "button". The result
// is empty when no token is known, and also for an empty value.
std::string_view firstRole(std::string_view value)
{
    std::string_view first;
    HtmlTokens::forEachToken(value, [&](std::string_view token) {
        // An empty `first` doubles as the "nothing found yet" mark, which works because no role in
        // the table is empty. Once it is set, later tokens change nothing.
        if (first.empty() && isRole(token)) first = token;
    });
    return first;
}

bool isAriaAttribute(std::string_view name)
{
    // The tables leave the prefix out, so without this test a plain "label" would pass as
    // "aria-label".
    if (!name.starts_with("aria-")) return false;
    // Five is the length of "aria-". Only this function's copy of the view is shortened. A bare
    // "aria-" leaves an empty name, which is not in the table.
    name.remove_prefix(5);
    // The binary search relies on the table's sorting: an entry out of place could be missed, and
    // so could its neighbours.
    return std::binary_search(std::begin(ariaAttributes), std::end(ariaAttributes), name);
}

// Works like isAriaAttribute on the shorter table. Each name there also stands in the full table,
// so a new global attribute has to be added to both, or this would accept a name the other
// rejects.
bool isGlobalAriaAttribute(std::string_view name)
{
    if (!name.starts_with("aria-")) return false;
    name.remove_prefix(5);
    return std::binary_search(std::begin(globalAttributes), std::end(globalAttributes), name);
}

// Tries the fixed table first, then the elements whose attributes decide. The views returned point
// at string literals, so they outlive the facts passed in.
std::string_view implicitRole(const ElementFacts& e)
{
    auto it = std::lower_bound(std::begin(fixedRoles), std::end(fixedRoles), e.name,
                               [](const Implicit& i, std::string_view n) { return i.element < n; });
    // lower_bound gives the first entry not less than the name, which need not be a match: "div"
    // lands on "em", and "video" runs past the end. Both tests are needed, the end test first.
    if (it != std::end(fixedRoles) && it->element == e.name) return it->role;
    // Without "href" these two fall through to the empty result at the bottom.
    if ((e.name == "a" || e.name == "area") && e.hasHref) return "link";
    // An image whose alt text is empty or missing gets no role here, so a written role on it is
    // not taken as a repetition.
    if (e.name == "img" && e.hasNonEmptyAlt) return "img";
    if (e.name == "input") {
        if (e.inputType == "checkbox") return "checkbox";
        if (e.inputType == "radio") return "radio";
        if (e.inputType == "range") return "slider";
        if (e.inputType == "number") return "spinbutton";
        // Four input types act as buttons. Types not named here, such as "text", and an empty type
        // end with no role.
        if (e.inputType == "button" || e.inputType == "submit" || e.inputType == "reset" || e.inputType == "image")
            return "button";
    }
    return {};
}

// Judges by the role alone. Whether the element already has the state natively, as a checkbox
// input does, is for the caller to rule out first.
std::string_view requiredState(std::string_view role)
{
    if (role == "heading") return "aria-level";
    // These five roles share one attribute because each has an on or off state to announce.
    if (role == "checkbox" || role == "radio" || role == "switch" || role == "menuitemcheckbox" ||
        role == "menuitemradio")
        return "aria-checked";
    if (role == "combobox") return "aria-expanded";
    if (role == "slider" || role == "scrollbar") return "aria-valuenow";
    // Reached by roles with no entry above and by an empty role, so the result of firstRole can be
    // passed in unchecked.
    return {};
}

} // namespace HtmlAria
