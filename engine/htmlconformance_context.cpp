#include "engine/htmlconformance_context.h"

#include "engine/htmlconformance_report.h"
#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>

namespace HtmlRoleContext {

namespace {

using std::string_view;

using HtmlTokens::forEachToken;
using HtmlTokens::listed;

bool equalNoCase(string_view a, string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Whether any token of a "role" value is one of the "|"-separated roles,
// in any case.
bool anyTokenIn(string_view value, string_view roles)
{
    bool found = false;
    forEachToken(value, [&](string_view token) {
        for (std::size_t start = 0; start <= roles.size() && !found;) {
            std::size_t end = std::min(roles.find('|', start), roles.size());
            found = equalNoCase(token, roles.substr(start, end - start));
            start = end + 1;
        }
    });
    return found;
}

const GumboAttribute* attribute(const GumboNode* node, const char* name)
{
    return gumbo_get_attribute(&node->v.element.attributes, name);
}

} // namespace

// A role that needs a context, the roles that make one (in the order the
// message names them) and the elements that are one without a "role".
struct RoleNeed {
    string_view role;
    string_view contexts;   // "|"-separated
    string_view elements;   // "|"-separated
};

namespace {

constexpr RoleNeed needs[] = {
    {"tab", "tablist", ""},
    {"option", "listbox", "datalist"},
    {"menuitem", "menubar|menu", ""},
    {"menuitemcheckbox", "menubar|menu", ""},
    {"menuitemradio", "menubar|menu|group", "details|fieldset"},
    {"treeitem", "tree|group", "details|fieldset"},
    {"listitem", "list|group", "ul|ol|details|fieldset"},
    {"row", "treegrid|grid|rowgroup|table", "table"},
    {"rowgroup", "treegrid|grid|table", "table"},
    {"cell", "row", "tr"},
    {"gridcell", "row", "tr"},
    {"columnheader", "row", "tr"},
    {"rowheader", "row", "tr"},
};

// Whether an ancestor gives the context: its "role" as written, or its own
// role where it has none. Template contents stand apart from the page.
bool contained(const GumboNode* node, const RoleNeed& need)
{
    for (const GumboNode* p = node->parent; p && p->type != GUMBO_NODE_DOCUMENT; p = p->parent) {
        if (p->type == GUMBO_NODE_TEMPLATE) return true;
        if (const GumboAttribute* role = attribute(p, "role"); role && listed(role->value, need.contexts)) return true;
        const GumboElement& e = p->v.element;
        if (!need.elements.empty() && e.tag_namespace == GUMBO_NAMESPACE_HTML && e.tag != GUMBO_TAG_UNKNOWN &&
            listed(gumbo_normalized_tagname(e.tag), need.elements))
            return true;
    }
    return false;
}

} // namespace

void ContextCheck::element(const GumboNode* node)
{
    const GumboAttribute* role = attribute(node, "role");
    if (!role) return;
    if (const GumboAttribute* owns = attribute(node, "aria-owns")) owners_.push_back({role->value, owns->value});
    string_view value = role->value;
    const GumboAttribute* idAttribute = attribute(node, "id");
    string_view id = idAttribute ? string_view(idAttribute->value) : string_view();
    bool tab = false, panel = false;
    forEachToken(value, [&](string_view token) {
        tab = tab || token == "tab";
        panel = panel || token == "tabpanel";
    });
    if (const GumboAttribute* selected = attribute(node, "aria-selected");
        tab && selected && string_view(selected->value) == "true") {
        const GumboAttribute* controls = attribute(node, "aria-controls");
        ActiveTab active{id, controls ? controls->value : nullptr, node->v.element.start_pos};
        auto same = std::find_if(activeTabs_.begin(), activeTabs_.end(), [&](const ActiveTab& t) { return t.id == id; });
        if (same == activeTabs_.end()) activeTabs_.push_back(active);
        else *same = active;
    }
    if (panel) {
        const GumboAttribute* labelledBy = attribute(node, "aria-labelledby");
        Panel p{id, labelledBy ? labelledBy->value : nullptr};
        auto same = std::find_if(panels_.begin(), panels_.end(), [&](const Panel& q) { return q.id == id; });
        if (same == panels_.end()) panels_.push_back(p);
        else *same = p;
    }
    auto need = std::find_if(std::begin(needs), std::end(needs), [&](const RoleNeed& n) { return n.role == value; });
    if (need == std::end(needs) || contained(node, *need)) return;
    uncontained_.push_back({need, id, node->v.element.start_pos});
}

void ContextCheck::finish(HtmlProblems& problems)
{
    for (const Uncontained& u : uncontained_) {
        bool owned = !u.id.empty() && std::any_of(owners_.begin(), owners_.end(), [&](const Owner& o) {
            bool names = false;
            forEachToken(o.owns, [&](string_view token) { names = names || token == u.id; });
            return names && listed(o.role, u.need->contexts);
        });
        if (!owned) addHtmlProblem(problems, HtmlIssue::RoleNeedsContext, u.at, u.need->role, u.need->contexts);
    }
    // A tab names its panel by "aria-controls", or the panel names its tab by
    // "aria-labelledby", each with one id.
    for (const ActiveTab& t : activeTabs_) {
        bool paired = std::any_of(panels_.begin(), panels_.end(), [&](const Panel& p) {
            return (t.controls && *t.controls && p.id == t.controls) || (p.labelledBy && !t.id.empty() && t.id == p.labelledBy);
        });
        if (!paired) addHtmlProblem(problems, HtmlIssue::ActiveTabWithoutPanel, t.at);
    }
}

void checkListItem(const GumboNode* item, const GumboAttribute& role, HtmlProblems& problems)
{
    bool explicitList = false, listBox = false, menu = false, anyRole = false, plainList = false;
    for (const GumboNode* p = item->parent; p && p->type == GUMBO_NODE_ELEMENT; p = p->parent) {
        if (const GumboAttribute* r = attribute(p, "role")) {
            anyRole = true;
            explicitList = explicitList || anyTokenIn(r->value, "list");
            listBox = listBox || anyTokenIn(r->value, "list|listbox");
            menu = menu || anyTokenIn(r->value, "menu|menubar");
        } else if (p->v.element.tag_namespace == GUMBO_NAMESPACE_HTML) {
            GumboTag t = p->v.element.tag;
            plainList = plainList || t == GUMBO_TAG_UL || t == GUMBO_TAG_OL || t == GUMBO_TAG_MENU;
        }
    }
    // A list without a role of its own counts only where no ancestor has one.
    const GumboSourcePosition& at = item->v.element.start_pos;
    if ((explicitList || (plainList && !anyRole)) && !anyTokenIn(role.value, "listitem"))
        addHtmlProblem(problems, HtmlIssue::ListItemRole, at);
    if (listBox && !anyTokenIn(role.value, "group|option|none|presentation"))
        addHtmlProblem(problems, HtmlIssue::ListBoxItemRole, at);
    if (menu && !anyTokenIn(role.value, "group|menuitem|menuitemcheckbox|menuitemradio|separator|none|presentation"))
        addHtmlProblem(problems, HtmlIssue::MenuItemRole, at);
}

} // namespace HtmlRoleContext
