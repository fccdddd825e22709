#include "engine/htmlconformance_roles.h"

#include "engine/htmlaria.h"
#include "engine/htmlconformance_report.h"
#include "engine/htmltokens.h"

#include <cstdlib>
#include <string>

namespace HtmlRoleRules {

namespace {

using HtmlTokens::lowerAscii;

using std::string_view;

struct InputRoles {
    string_view types;   // " "-separated
    string_view roles;   // " "-separated, the implicit role among them; "" takes none
};

// The roles an input may take by its type; types not listed take what the
// element's other rules allow.
constexpr InputRoles inputRoles[] = {
    {"checkbox", "checkbox button menuitemcheckbox option switch"},
    {"radio", "radio menuitemradio"},
    {"button", "button checkbox combobox gridcell link menuitem menuitemcheckbox menuitemradio option radio "
               "separator slider switch tab treeitem"},
    {"submit reset", "button checkbox combobox gridcell link menuitem menuitemcheckbox menuitemradio option radio "
                     "separator slider switch tab treeitem"},
    {"image", "button checkbox gridcell link menuitem menuitemcheckbox menuitemradio radio separator slider "
              "switch tab treeitem"},
    {"range", "slider"},
    {"number", "spinbutton"},
    {"hidden password file color date datetime-local month time week", ""},
};

// An input's type that does not take the role: named where it has one.
void reportType(const GumboElement& e, HtmlProblems& problems)
{
    if (const GumboAttribute* type = gumbo_get_attribute(&e.attributes, "type"))
        addHtmlProblem(problems, HtmlIssue::BadValue, e.start_pos, "type", "input", std::string(type->value) + "\n");
    else
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, "input", "alt|type");
}

// Text fields: a list of suggestions makes them combo boxes.
void checkTextField(const GumboElement& e, const std::string& type, const std::string& role, HtmlProblems& problems)
{
    const GumboAttribute* list = gumbo_get_attribute(&e.attributes, "list");
    string_view own = list ? "combobox" : type == "search" ? "searchbox" : "textbox";
    if (role == own) {
        const GumboAttribute* roleAttribute = gumbo_get_attribute(&e.attributes, "role");
        addHtmlProblem(problems, HtmlIssue::InputRoleUnnecessary, roleAttribute->name_start, role, type,
                       list ? "list" : "");
    }
    bool fits = true;
    if (type == "text") {
        fits = HtmlTokens::listed(role, "textbox searchbox combobox spinbutton", ' ');
    } else if (type == "search") {
        fits = role == "searchbox" && !list;
    } else {
        // E-mail addresses, telephone numbers and URLs are typed in or picked from their list.
        fits = role == "textbox" || role == "combobox";
        if (role == "combobox" && !list)
            addHtmlProblem(problems, HtmlIssue::MissingAttribute, e.start_pos, "list", "input");
        if (role == "textbox" && list)
            addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, list->name_start, "list", "input");
    }
    if (!fits) reportType(e, problems);
}

void checkInput(const GumboElement& e, const std::string& role, HtmlProblems& problems)
{
    const GumboAttribute* type = gumbo_get_attribute(&e.attributes, "type");
    std::string typeName = "text";
    if (type) {
        typeName.clear();
        for (char c : string_view(type->value)) typeName += lowerAscii(c);
    }
    if (HtmlTokens::listed(typeName, "text search email tel url", ' ')) {
        checkTextField(e, typeName, role, problems);
        return;
    }
    // A check box that acts as a toggle button says whether it is pressed.
    if (typeName == "checkbox" && role == "button" && !gumbo_get_attribute(&e.attributes, "aria-pressed"))
        addHtmlProblem(problems, HtmlIssue::AriaPressedRequired, e.start_pos);
    for (const InputRoles& r : inputRoles) {
        if (!HtmlTokens::listed(typeName, r.types, ' ')) continue;
        if (!HtmlTokens::listed(role, r.roles, ' ')) reportType(e, problems);
        return;
    }
}

// Roles a link with "href" may take besides its own.
constexpr string_view linkRoles = "link button checkbox menuitem menuitemcheckbox menuitemradio option radio switch "
                                  "tab treeitem doc-backlink doc-biblioref doc-glossref doc-noteref";

// A row or cell of a table that keeps its table semantics takes no role.
void checkTablePart(const GumboNode* node, string_view name, HtmlProblems& problems)
{
    for (const GumboNode* p = node->parent; p && p->type == GUMBO_NODE_ELEMENT; p = p->parent) {
        if (p->v.element.tag != GUMBO_TAG_TABLE) continue;
        const GumboAttribute* tableRole = gumbo_get_attribute(&p->v.element.attributes, "role");
        std::string_view role = HtmlAria::firstRole(tableRole ? tableRole->value : "");
        if (!tableRole || role == "table" || role == "grid" || role == "treegrid") {
            addHtmlProblem(problems, HtmlIssue::TablePartRole, node->v.element.start_pos, name);
            return;
        }
    }
}

// A header or footer stands for the whole page unless sectioning content or
// main holds it.
bool pageWide(const GumboNode* node)
{
    for (const GumboNode* p = node->parent; p && p->type == GUMBO_NODE_ELEMENT; p = p->parent) {
        GumboTag t = p->v.element.tag;
        if (t == GUMBO_TAG_ARTICLE || t == GUMBO_TAG_ASIDE || t == GUMBO_TAG_MAIN || t == GUMBO_TAG_NAV ||
            t == GUMBO_TAG_SECTION)
            return false;
    }
    return true;
}

// The summary of a details element is its disclosure button: it takes no
// role, nor a state or property of some roles only.
void checkSummary(const GumboNode* node, HtmlProblems& problems)
{
    const GumboNode* details = node->parent;
    if (!details || details->type != GUMBO_NODE_ELEMENT || details->v.element.tag != GUMBO_TAG_DETAILS) return;
    const GumboVector& siblings = details->v.element.children;
    for (unsigned i = 0; i < siblings.length; ++i) {
        auto* sibling = static_cast<const GumboNode*>(siblings.data[i]);
        if (sibling == node) break;
        if (sibling->type == GUMBO_NODE_ELEMENT && sibling->v.element.tag == GUMBO_TAG_SUMMARY) return;
    }
    const GumboElement& e = node->v.element;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
        string_view attribute = a.name;
        if (attribute == "role" || (HtmlAria::isAriaAttribute(attribute) && !HtmlAria::isGlobalAriaAttribute(attribute)))
            addHtmlProblem(problems, HtmlIssue::SummaryAriaState, e.start_pos, attribute);
        if (attribute == "role" && string_view(a.value) == "button")
            addHtmlProblem(problems, HtmlIssue::RedundantRole, a.name_start, "button", "summary");
    }
}

} // namespace

void check(const GumboNode* node, string_view name, HtmlProblems& problems)
{
    const GumboElement& e = node->v.element;
    const GumboAttribute* roleAttribute = gumbo_get_attribute(&e.attributes, "role");
    if (name == "caption" && roleAttribute) {
        addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, roleAttribute->name_start, "role", name);
        return;
    }
    if (e.tag == GUMBO_TAG_SUMMARY) checkSummary(node, problems);
    std::string role(HtmlAria::firstRole(roleAttribute ? roleAttribute->value : ""));
    if (role.empty()) return;
    if (name == "input") {
        checkInput(e, role, problems);
    } else if (name == "a") {
        const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href");
        if (href && !HtmlTokens::listed(role, linkRoles, ' '))
            addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, href->name_start, "href", "a");
    } else if (name == "select") {
        // A select shows a list box where it takes several options or rows.
        const GumboAttribute* size = gumbo_get_attribute(&e.attributes, "size");
        bool listBox = gumbo_get_attribute(&e.attributes, "multiple") || (size && std::atol(size->value) > 1);
        if (role == (listBox ? "listbox" : "combobox"))
            addHtmlProblem(problems, HtmlIssue::RedundantRole, roleAttribute->name_start, role, name);
        else if (role == "listbox")
            addHtmlProblem(problems, HtmlIssue::ListboxOnSelect, e.start_pos);
    } else if (name == "tr" || name == "td" || name == "th") {
        checkTablePart(node, name, problems);
    } else if ((name == "header" && role == "banner") || (name == "footer" && role == "contentinfo")) {
        if (pageWide(node)) addHtmlProblem(problems, HtmlIssue::RedundantRole, roleAttribute->name_start, role, name);
    }
}

} // namespace HtmlRoleRules
