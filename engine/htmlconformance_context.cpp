#include "engine/htmlconformance_context.h"

#include "engine/htmlconformance_report.h"
#include "engine/htmltokens.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>

namespace HtmlRoleContext {

namespace {

using std::string_view;

using HtmlTokens::forEachToken;
using HtmlTokens::listed;

// Whether any token of a "role" value is one of the "|"-separated roles,
// in any case.
bool anyTokenIn(string_view value, string_view roles)
{
    bool found = false;
    forEachToken(value, [&](string_view token) {
        std::string lower(token);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        found = found || listed(lower, roles);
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

constexpr std::size_t needCount = std::size(needs);
static_assert(needCount <= 24, "a bit for each need below the list facts");

// What an element gives the list items inside it, after a bit for each need.
enum ListFact : uint32_t {
    AnyRole = 1u << 24,        // a "role" of any value
    ExplicitList = 1u << 25,   // "role=list"
    ListBox = 1u << 26,        // "role=listbox" or "role=list"
    Menu = 1u << 27,           // "role=menu" or "role=menubar"
    PlainList = 1u << 28,      // ul, ol or menu without a "role"
};

// What the element itself gives: the needs its "role" as written or its own
// role meets, and its list facts ("role" tokens in any case).
uint32_t ownFacts(const GumboNode* node)
{
    const GumboElement& e = node->v.element;
    const GumboAttribute* role = attribute(node, "role");
    bool html = e.tag_namespace == GUMBO_NAMESPACE_HTML && e.tag != GUMBO_TAG_UNKNOWN;
    string_view name = html ? gumbo_normalized_tagname(e.tag) : string_view();
    uint32_t facts = 0;
    for (std::size_t i = 0; i < needCount; ++i)
        if ((role && listed(role->value, needs[i].contexts)) ||
            (html && !needs[i].elements.empty() && listed(name, needs[i].elements)))
            facts |= 1u << i;
    if (role) {
        facts |= AnyRole;
        if (anyTokenIn(role->value, "list")) facts |= ExplicitList | ListBox;
        if (anyTokenIn(role->value, "listbox")) facts |= ListBox;
        if (anyTokenIn(role->value, "menu|menubar")) facts |= Menu;
    } else if (html && (e.tag == GUMBO_TAG_UL || e.tag == GUMBO_TAG_OL || e.tag == GUMBO_TAG_MENU)) {
        facts |= PlainList;
    }
    return facts;
}

// A form control a label can name.
bool labelable(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT || node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
    switch (node->v.element.tag) {
    case GUMBO_TAG_INPUT: {
        const GumboAttribute* type = attribute(node, "type");
        return !(type && strcasecmp(type->value, "hidden") == 0);
    }
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_METER:
    case GUMBO_TAG_OUTPUT:
    case GUMBO_TAG_PROGRESS:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA: return true;
    default: return false;
    }
}

bool holdsLabelable(const GumboNode* node)
{
    // Depth first without recursion: a label may hold a deep tree.
    std::vector<const GumboNode*> open{node};
    while (!open.empty()) {
        const GumboNode* n = open.back();
        open.pop_back();
        if (n != node && labelable(n)) return true;
        if (n->type != GUMBO_NODE_ELEMENT) continue;
        for (unsigned i = 0; i < n->v.element.children.length; ++i)
            open.push_back(static_cast<const GumboNode*>(n->v.element.children.data[i]));
    }
    return false;
}

} // namespace

uint32_t ContextCheck::ancestry(const GumboNode* node)
{
    // The chain up to an element already known, then down again. Template
    // contents stand apart from the page: every need is met there.
    std::vector<const GumboNode*> chain;
    uint32_t above = 0;
    for (const GumboNode* p = node; p; p = p->parent) {
        if (p->type == GUMBO_NODE_TEMPLATE) {
            above = (1u << needCount) - 1;
            break;
        }
        if (p->type != GUMBO_NODE_ELEMENT) break;
        if (auto known = ancestry_.find(p); known != ancestry_.end()) {
            above = known->second;
            break;
        }
        chain.push_back(p);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        above |= ownFacts(*it);
        ancestry_.emplace(*it, above);
    }
    return above;
}

void ContextCheck::element(const GumboNode* node, HtmlProblems& problems)
{
    if (labelable(node))
        if (const GumboAttribute* id = attribute(node, "id")) labelableIds_.insert(id->value);
    const GumboAttribute* role = attribute(node, "role");
    if (!role) return;
    if (node->v.element.tag == GUMBO_TAG_LABEL && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML)
        checkLabel(node, problems);
    if (node->v.element.tag == GUMBO_TAG_LI && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML)
        checkListItem(node, *role, problems);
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
        auto [at, added] = activeTabIds_.emplace(id, activeTabs_.size());
        if (added) activeTabs_.push_back(active);
        else activeTabs_[at->second] = active;
    }
    if (panel) {
        const GumboAttribute* labelledBy = attribute(node, "aria-labelledby");
        panels_[id] = labelledBy ? labelledBy->value : nullptr;
    }
    auto need = std::find_if(std::begin(needs), std::end(needs), [&](const RoleNeed& n) { return n.role == value; });
    if (need == std::end(needs) || (ancestry(node->parent) & (1u << (need - std::begin(needs))))) return;
    uncontained_.push_back({need, id, node->v.element.start_pos});
}

void ContextCheck::finish(HtmlProblems& problems)
{
    if (!uncontained_.empty()) {
        // The needs each id's owners meet.
        std::unordered_map<string_view, uint32_t> owned;
        for (const Owner& o : owners_) {
            uint32_t meets = 0;
            for (std::size_t i = 0; i < needCount; ++i)
                if (listed(o.role, needs[i].contexts)) meets |= 1u << i;
            if (meets) forEachToken(o.owns, [&](string_view id) { owned[id] |= meets; });
        }
        for (const Uncontained& u : uncontained_) {
            auto it = u.id.empty() ? owned.end() : owned.find(u.id);
            if (it == owned.end() || !(it->second & (1u << (u.need - std::begin(needs)))))
                addHtmlProblem(problems, HtmlIssue::RoleNeedsContext, u.at, u.need->role, u.need->contexts);
        }
    }
    for (const auto& [target, at] : labelsFor_)
        if (labelableIds_.contains(target)) addHtmlProblem(problems, HtmlIssue::LabelRole, at, "associated with");
    // A tab names its panel by "aria-controls", or the panel names its tab by
    // "aria-labelledby", each with one id.
    if (activeTabs_.empty()) return;
    std::unordered_set<string_view> labelled;   // the tab ids panels name
    for (const auto& [id, labelledBy] : panels_)
        if (labelledBy) labelled.insert(labelledBy);
    for (const ActiveTab& t : activeTabs_) {
        bool paired = (t.controls && *t.controls && panels_.contains(t.controls)) ||
                      (!t.id.empty() && labelled.contains(t.id));
        if (!paired) addHtmlProblem(problems, HtmlIssue::ActiveTabWithoutPanel, t.at);
    }
}

// A label that holds a form control is named by it; one that names a
// control by "for" is found at the end, when every id is known.
void ContextCheck::checkLabel(const GumboNode* label, HtmlProblems& problems)
{
    if (holdsLabelable(label)) {
        addHtmlProblem(problems, HtmlIssue::LabelRole, label->v.element.start_pos, "an ancestor of");
        return;
    }
    if (const GumboAttribute* target = attribute(label, "for"))
        labelsFor_.emplace_back(target->value, label->v.element.start_pos);
}

void ContextCheck::checkListItem(const GumboNode* item, const GumboAttribute& role, HtmlProblems& problems)
{
    uint32_t above = ancestry(item->parent);
    // A list without a role of its own counts only where no ancestor has one.
    const GumboSourcePosition& at = item->v.element.start_pos;
    if (((above & ExplicitList) || ((above & PlainList) && !(above & AnyRole))) && !anyTokenIn(role.value, "listitem"))
        addHtmlProblem(problems, HtmlIssue::ListItemRole, at);
    if ((above & ListBox) && !anyTokenIn(role.value, "group|option|none|presentation"))
        addHtmlProblem(problems, HtmlIssue::ListBoxItemRole, at);
    if ((above & Menu) && !anyTokenIn(role.value, "group|menuitem|menuitemcheckbox|menuitemradio|separator|none|presentation"))
        addHtmlProblem(problems, HtmlIssue::MenuItemRole, at);
}

} // namespace HtmlRoleContext
