/*
 * Answers two questions from fixed tables: whether an element may carry a role, and whether a role
 * may carry an "aria-" attribute. Both functions are plain lookups without state and see only
 * names, so a condition that hangs on the element's other attributes is left to the caller. Names
 * without a row get opposite defaults: such an element takes any role, while such a role takes
 * none of the role-bound states. Two of the tables are searched by halving, so an entry put out of
 * order there can be missed without any error.
 */
#include "engine/htmlaria.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>

namespace HtmlAria {

namespace {

// A row narrows its element from every role to the ones listed. The implicit role has to be
// repeated in it, because the lookup knows nothing of implicit roles and would otherwise refuse a
// heading role written on an h1.
struct Allowed {
    std::string_view element;
    std::string_view roles;   // " "-separated, the implicit role among them
};

// Elements that take only some roles. Others take any role, or none where
// the document cannot show them (head, script ...), which is left to the
// attribute tables.
constexpr Allowed allowedRoles[] = {
    {"h1", "heading tab none presentation doc-subtitle"},
    {"h2", "heading tab none presentation doc-subtitle"},
    {"h3", "heading tab none presentation doc-subtitle"},
    {"h4", "heading tab none presentation doc-subtitle"},
    {"h5", "heading tab none presentation doc-subtitle"},
    {"h6", "heading tab none presentation doc-subtitle"},
    {"ul", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"ol", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"menu", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"nav", "navigation doc-index doc-pagelist doc-toc menu menubar none presentation tablist"},
    {"article", "article application document feed main none presentation region"},
    {"aside", "complementary doc-dedication doc-example doc-footnote doc-glossary doc-pullquote doc-tip feed none "
              "note presentation region search"},
    {"header", "banner group none presentation"},
    {"footer", "contentinfo group none presentation doc-footnote"},
    {"section", "region alert alertdialog application banner complementary contentinfo dialog document feed group "
                "log main marquee navigation none note presentation search status tabpanel doc-abstract "
                "doc-acknowledgments doc-afterword doc-appendix doc-bibliography doc-chapter doc-colophon "
                "doc-conclusion doc-credit doc-credits doc-dedication doc-endnotes doc-epigraph doc-epilogue "
                "doc-errata doc-example doc-foreword doc-glossary doc-index doc-introduction doc-notice "
                "doc-pagelist doc-part doc-preface doc-prologue doc-pullquote doc-qna doc-toc"},
    // An img with text in "alt"; without "alt" it may also be none or presentation.
    {"img", "img button checkbox link math menuitem menuitemcheckbox menuitemradio meter option progressbar radio "
            "scrollbar separator slider switch tab treeitem doc-cover"},
    {"main", "main"},
    {"button", "button checkbox combobox gridcell link menuitem menuitemcheckbox menuitemradio option radio "
               "separator slider switch tab treeitem"},
    {"form", "form search none presentation"},
    {"fieldset", "group none presentation radiogroup"},
    {"hr", "separator none presentation doc-pagebreak"},
    {"details", "group"},
    {"textarea", "textbox"},
    {"select", "combobox listbox menu"},
    {"option", "option"},
    {"dl", "group list none presentation"},
};

// The states and properties that belong to some roles only, without the
// "aria-" prefix. Sorted.
constexpr std::string_view roleStates[] = {
    "activedescendant", "autocomplete", "checked", "colcount", "colindex", "colspan", "expanded", "level", "modal",
    "multiline", "multiselectable", "orientation", "placeholder", "posinset", "pressed", "readonly", "required",
    "rowcount", "rowindex", "rowspan", "selected", "setsize", "sort", "valuemax", "valuemin", "valuenow",
    "valuetext"};

// Goes together with roleStates, and a new state belongs in both. Put into roleStates alone, it
// would be refused for every role; put into a row here alone, it would be accepted for every role,
// because the lookup returns before it gets to this table.
struct Supported {
    // The search key. A second row for the same role would never be read, since the search stops
    // at the first.
    std::string_view role;
    std::string_view states;   // " "-separated, of roleStates
};

// The roles that take some of them, sorted; any other role takes none.
constexpr Supported supported[] = {
    {"alert", "expanded"},
    {"alertdialog", "expanded modal"},
    {"application", "activedescendant expanded"},
    {"article", "expanded posinset setsize"},
    {"banner", "expanded"},
    {"button", "expanded pressed"},
    {"cell", "colindex colspan rowindex rowspan"},
    {"checkbox", "checked expanded readonly required"},
    {"columnheader", "colindex colspan expanded readonly required rowindex rowspan selected sort"},
    {"combobox", "activedescendant autocomplete expanded orientation readonly required"},
    {"complementary", "expanded"},
    {"contentinfo", "expanded"},
    {"definition", "expanded"},
    {"dialog", "expanded modal"},
    {"document", "expanded"},
    {"feed", "expanded"},
    {"figure", "expanded"},
    {"form", "expanded"},
    {"grid", "activedescendant colcount expanded level multiselectable readonly rowcount"},
    {"gridcell", "colindex colspan expanded level readonly required rowindex rowspan selected"},
    {"group", "activedescendant expanded"},
    {"heading", "expanded level"},
    {"image", "expanded"},
    {"img", "expanded"},
    {"link", "expanded"},
    {"list", "expanded"},
    {"listbox", "activedescendant multiselectable orientation readonly required"},
    {"listitem", "expanded level posinset setsize"},
    {"log", "expanded"},
    {"main", "expanded"},
    {"marquee", "expanded"},
    {"math", "expanded"},
    {"menu", "activedescendant expanded orientation"},
    {"menubar", "activedescendant expanded orientation"},
    {"menuitem", "expanded posinset setsize"},
    {"menuitemcheckbox", "checked expanded posinset setsize"},
    {"menuitemradio", "checked expanded posinset selected setsize"},
    {"meter", "valuemax valuemin valuenow valuetext"},
    {"navigation", "expanded"},
    {"note", "expanded"},
    {"option", "checked posinset selected setsize"},
    {"progressbar", "valuemax valuemin valuenow valuetext"},
    {"radio", "checked posinset selected setsize"},
    {"radiogroup", "activedescendant expanded orientation readonly required"},
    {"region", "expanded"},
    {"row", "activedescendant colindex expanded level posinset rowindex selected setsize"},
    {"rowgroup", "activedescendant expanded"},
    {"rowheader", "colindex colspan expanded readonly required rowindex rowspan selected sort"},
    {"scrollbar", "orientation valuemax valuemin valuenow valuetext"},
    {"search", "expanded orientation"},
    {"searchbox", "activedescendant autocomplete multiline placeholder readonly required"},
    {"separator", "expanded orientation valuemax valuemin valuenow valuetext"},
    {"slider", "orientation readonly valuemax valuemin valuenow valuetext"},
    {"spinbutton", "activedescendant readonly required valuemax valuemin valuenow valuetext"},
    {"status", "expanded"},
    {"switch", "checked expanded readonly required"},
    {"tab", "expanded posinset selected setsize"},
    {"table", "colcount rowcount"},
    {"tablist", "activedescendant expanded level multiselectable orientation"},
    {"tabpanel", "expanded"},
    {"term", "expanded"},
    {"textbox", "activedescendant autocomplete multiline placeholder readonly required"},
    {"timer", "expanded"},
    {"toolbar", "activedescendant expanded orientation"},
    {"tooltip", "expanded"},
    {"tree", "activedescendant expanded multiselectable orientation required"},
    {"treegrid", "activedescendant colcount expanded level multiselectable orientation readonly required rowcount"},
    {"treeitem", "checked expanded level posinset selected setsize"},
};

} // namespace

// Whether the attribute may stand beside the role, which must be a single role and not the whole
// "role" value. For "button", "aria-pressed" passes because the row lists "pressed",
// "aria-checked" fails because it is role-bound but not in that row, and "aria-label" passes
// because it is not role-bound. An empty role matches no row and so fails for every role-bound
// state; callers that have no role must decide for themselves.
bool roleTakesAttribute(std::string_view role, std::string_view attribute)
{
    // Ordinary attributes such as "class" are no concern of roles. This test also has to come
    // before the prefix is cut, which would otherwise take five characters off any name.
    if (!attribute.starts_with("aria-")) return true;
    attribute.remove_prefix(5);
    // Whatever is not role-bound is accepted here without looking at the role. That covers the
    // global attributes and also misspelt or unknown "aria-" names, so true does not mean that the
    // attribute exists.
    if (!std::binary_search(std::begin(roleStates), std::end(roleStates), attribute)) return true;
    // Finds the first row whose role is not less than the one sought, which need not be the role
    // itself: "generic" has no row and lands on "grid".
    auto it = std::lower_bound(std::begin(supported), std::end(supported), role,
                               [](const Supported& s, std::string_view r) { return s.role < r; });
    // The end test must come first, as a role sorting after "treeitem" leaves nothing to
    // dereference. The equality test then keeps "generic" from borrowing the states of "grid".
    return it != std::end(supported) && it->role == role && HtmlTokens::listed(attribute, it->states, ' ');
}

// Whether the element may be given this one role. On "h1", "tab" is allowed and "button" is not,
// while "div" has no row and takes either. The answer for "img" is the one for an image with text
// in "alt", since attributes are not seen here.
bool roleAllowed(std::string_view element, std::string_view role)
{
    // A scan from the top, because these rows are grouped by kind and not sorted by name; a binary
    // search would miss some of them.
    auto it = std::find_if(std::begin(allowedRoles), std::end(allowedRoles),
                           [&](const Allowed& a) { return a.element == element; });
    // No row means no restriction, so an unknown or custom element name also comes out as allowed.
    if (it == std::end(allowedRoles)) return true;
    return HtmlTokens::listed(role, it->roles, ' ');
}

} // namespace HtmlAria
