#include "engine/htmlaria_native.h"

#include "engine/htmlaria.h"
#include "engine/htmlconformance_report.h"
#include "engine/htmltokens.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace HtmlAriaNative {

namespace {

using HtmlTokens::among;

using std::string_view;

std::string lower(string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Elements whose own role takes no name from the author, unless a role
// that does is given them ("a" without "href").
constexpr string_view unnamed[] = {
    "a", "abbr", "b", "bdi", "bdo", "caption", "cite", "code", "data", "del", "div", "em", "figcaption", "i", "ins",
    "kbd", "legend", "mark", "p", "pre", "q", "s", "samp", "small", "span", "strong", "sub", "sup", "time", "u", "var"};
constexpr string_view unnamedRoles[] = {"caption",   "code",         "deletion", "emphasis",  "generic",    "insertion",
                                        "paragraph", "presentation", "strong",   "subscript", "superscript"};

// Elements of no semantics of their own, which take a state or property of
// some roles only with such a role (the figure takes "aria-expanded").
constexpr string_view plain[] = {"b", "blockquote", "code", "div", "em", "figure", "i",
                                 "label", "p", "pre", "small", "span", "strong", "summary"};

// What such an element needs beside each of those states or properties: a
// role, or a state that would make it one of the roles that take it.
struct Beside {
    string_view attribute;
    string_view needs;   // "|"-separated, sorted
    bool roleOnly;       // nothing but a role will do
};

// Sorted by attribute.
constexpr Beside besides[] = {
    {"aria-activedescendant", "aria-expanded|role", false},
    {"aria-autocomplete", "aria-expanded|role", false},
    {"aria-checked", "role", false},
    {"aria-colcount", "role", false},
    {"aria-colindex", "role", false},
    {"aria-colspan", "role", false},
    {"aria-expanded", "aria-checked|aria-level|role", false},
    {"aria-level", "role", false},
    {"aria-modal", "role", false},
    {"aria-multiline", "role", false},
    {"aria-multiselectable", "role", false},
    {"aria-orientation", "aria-expanded|aria-valuenow|role", false},
    {"aria-placeholder", "role", false},
    {"aria-posinset", "aria-checked|role", false},
    {"aria-pressed", "role", true},
    {"aria-readonly", "aria-checked|aria-expanded|aria-valuenow|role", false},
    {"aria-required", "aria-checked|aria-expanded|role", false},
    {"aria-rowcount", "role", false},
    {"aria-rowindex", "role", false},
    {"aria-rowspan", "role", false},
    {"aria-selected", "aria-checked|role", false},
    {"aria-setsize", "aria-checked|role", false},
    {"aria-sort", "role", false},
    {"aria-valuemax", "aria-valuenow|role", false},
    {"aria-valuemin", "aria-valuenow|role", false},
    {"aria-valuenow", "role", false},
    {"aria-valuetext", "aria-valuenow|role", false},
};

struct Pair {
    const char* aria;
    const char* native;
    bool boolean;   // the element's attribute is a boolean one: "true" says the same
};

constexpr Pair pairs[] = {
    {"aria-disabled", "disabled", true}, {"aria-hidden", "hidden", true},   {"aria-readonly", "readonly", true},
    {"aria-required", "required", true}, {"aria-colspan", "colspan", false}, {"aria-rowspan", "rowspan", false},
};

// Other elements take some of those states and properties with the role
// they have of their own, and never take others; what the rest need
// depends on what else would give the element a role that takes them.
struct Fit {
    string_view element;    // the element, with what decides its role
    string_view own;        // states and properties its own role takes, " "-separated, without "aria-"
    string_view refused;    // those it never takes; "*" all but its own and the required ones
    string_view added;      // what else would do, "|"-separated
    string_view addedTo;    // the states and properties `added` is for; "" all
    string_view kept;       // what of the list above still does; "" all
    string_view required;   // those that need a role and nothing else (instead of the list above), or
                            // "name=attribute" for another attribute
    string_view overrides;  // "name=needs" each, " "-separated
};

// What the role of a text field takes.
constexpr string_view textField = "activedescendant autocomplete multiline placeholder readonly required";

constexpr Fit fits[] = {
    {"li", "expanded level posinset setsize", "", "", "", "", "pressed", ""},
    {"a", "", "", "href", "checked expanded level posinset pressed readonly required selected setsize", "", "", ""},
    {"a href", "expanded",
     "activedescendant autocomplete colcount colindex colspan modal multiline multiselectable orientation placeholder "
     "rowcount rowindex rowspan sort valuemax valuemin valuenow valuetext",
     "", "", "aria-checked|role", "level pressed", ""},
    {"button", "expanded pressed", "colcount modal multiline multiselectable placeholder rowcount sort", "type", "", "",
     "", ""},
    {"input", "activedescendant autocomplete multiline placeholder readonly required",
     "colcount modal multiselectable rowcount sort", "alt|type", "", "", "",
     "expanded=alt|list|role|type orientation=alt|aria-expanded|aria-valuenow|list|role|type"},
    {"input text", textField, "*", "", "", "", "expanded orientation valuemax valuemin valuenow valuetext", ""},
    {"input search", textField, "*", "", "", "", "", ""},
    {"input email", textField, "*", "", "", "", "expanded=list orientation", ""},
    {"input password", "placeholder required", "*", "", "", "", "", ""},
    {"input number", "placeholder required valuemax valuemin valuenow valuetext", "*", "", "", "",
     "activedescendant readonly", ""},
    {"input range", "orientation valuemax valuemin valuenow valuetext", "*", "", "", "", "readonly", ""},
    {"input radio", "checked posinset required selected setsize", "*", "", "", "", "expanded", ""},
    {"input button", "expanded pressed", "colcount modal multiline multiselectable placeholder rowcount sort", "", "", "",
     "activedescendant autocomplete colindex colspan rowindex rowspan", ""},
    {"input checkbox", "checked expanded readonly required",
     "activedescendant autocomplete colcount colindex colspan level modal multiline multiselectable orientation "
     "placeholder rowcount rowindex rowspan sort valuemax valuemin valuenow valuetext",
     "", "", "role", "pressed selected", ""},
    {"td", "colindex colspan expanded level readonly required rowindex rowspan selected", "", "", "", "", "pressed", ""},
    {"th", "colindex colspan expanded readonly required rowindex rowspan selected sort", "", "", "", "", "pressed", ""},
    {"tr", "activedescendant colindex expanded level posinset rowindex selected setsize", "", "", "", "", "pressed", ""},
    {"img alt", "expanded",
     "activedescendant autocomplete colcount colindex colspan modal multiline multiselectable placeholder rowcount "
     "rowindex rowspan sort",
     "", "", "aria-checked|aria-valuenow|role", "level pressed", ""},
    {"section", "expanded",
     "autocomplete checked colcount colindex colspan level multiline multiselectable placeholder posinset pressed "
     "readonly required rowcount rowindex rowspan selected setsize sort valuemax valuemin valuenow valuetext",
     "", "", "role", "orientation", ""},
};

// The element's entry among the fits; null for the elements of no semantics
// of their own, which take the lists as they stand.
const Fit* fitOf(const GumboElement& e, string_view name, string_view type)
{
    std::string key(name);
    if (name == "a" && gumbo_get_attribute(&e.attributes, "href")) key = "a href";
    if (name == "img") {
        const GumboAttribute* alt = gumbo_get_attribute(&e.attributes, "alt");
        if (!alt || !*alt->value) return nullptr;
        key = "img alt";
    }
    if (name == "input") {
        // A text field whose type is written takes fewer of them.
        if (!gumbo_get_attribute(&e.attributes, "type")) key = "input";
        else if (type == "button" || type == "submit" || type == "reset") key = "input button";
        else if (type == "email" || type == "tel" || type == "url") key = "input email";
        else if (type == "text" || type == "search" || type == "password" || type == "number" || type == "range" ||
                 type == "radio" || type == "checkbox")
            key = "input " + std::string(type);
        else return nullptr;
    }
    for (const Fit& f : fits)
        if (f.element == key) return &f;
    return nullptr;
}

// The words of both "|"-separated lists, sorted, each once.
std::string merged(string_view a, string_view b)
{
    std::vector<string_view> words;
    for (string_view list : {a, b})
        if (!list.empty()) HtmlTokens::forEachList(list, [&](string_view w) { words.push_back(w); });
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string out;
    for (string_view w : words) out += (out.empty() ? "" : "|") + std::string(w);
    return out;
}

// What the state or property needs on the element.
std::string needsOf(const Beside& b, string_view bare, const Fit* fit)
{
    if (!fit) return std::string(b.needs);
    std::string overridden;
    HtmlTokens::forEachToken(fit->overrides, [&](string_view entry) {
        std::size_t equals = entry.find('=');
        if (entry.substr(0, equals) == bare) overridden = entry.substr(equals + 1);
    });
    if (!overridden.empty()) return overridden;
    std::string needs;
    HtmlTokens::forEachList(b.needs, [&](string_view need) {
        if (fit->kept.empty() || HtmlTokens::listed(need, fit->kept)) needs += (needs.empty() ? "" : "|") + std::string(need);
    });
    if (fit->addedTo.empty() || HtmlTokens::listed(bare, fit->addedTo, ' ')) needs = merged(needs, fit->added);
    return needs;
}

// The attribute the state or property needs and nothing else will do for,
// by the fit's list of them; "" for none.
string_view requiredOf(string_view bare, string_view list)
{
    string_view what;
    HtmlTokens::forEachToken(list, [&](string_view entry) {
        std::size_t equals = entry.find('=');
        if (entry.substr(0, equals) == bare) what = equals == string_view::npos ? "role" : entry.substr(equals + 1);
    });
    return what;
}

// One message for the element: what all its states and properties need. A
// role alone, where no state of their own would do for them all, is required.
void checkWithoutRole(const GumboElement& e, string_view name, const Fit* fit, HtmlProblems& problems)
{
    struct Found {
        std::string needs;
        string_view required;   // the one attribute it needs; "" where a list will do
    };
    std::vector<Found> found;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
        string_view attribute = a.name;
        auto b = std::lower_bound(std::begin(besides), std::end(besides), attribute,
                                  [](const Beside& x, string_view n) { return x.attribute < n; });
        if (b == std::end(besides) || b->attribute != attribute || (name == "figure" && attribute == "aria-expanded"))
            continue;
        string_view bare = attribute.substr(5);
        if (fit && HtmlTokens::listed(bare, fit->own, ' ')) continue;
        string_view required = fit ? requiredOf(bare, fit->required) : b->roleOnly ? "role" : "";
        if (fit && (HtmlTokens::listed(bare, fit->refused, ' ') || (fit->refused == "*" && required.empty()))) {
            addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, a.name_start, attribute, name);
            continue;
        }
        found.push_back({needsOf(*b, bare, fit), required});
    }
    if (found.empty()) return;
    std::string needs;
    HtmlTokens::forEachList(found.front().needs, [&](string_view need) {
        bool all = std::all_of(found.begin(), found.end(), [&](const Found& f) { return HtmlTokens::listed(need, f.needs); });
        if (all) needs += (needs.empty() ? "" : "|") + std::string(need);
    });
    bool someList = std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.needs == needs; });
    auto required = std::find_if(found.begin(), found.end(), [](const Found& f) { return !f.required.empty(); });
    if (required != found.end())
        addHtmlProblem(problems, HtmlIssue::MissingAttribute, e.start_pos, required->required, name);
    else if (!someList && needs == "role")
        addHtmlProblem(problems, HtmlIssue::MissingAttribute, e.start_pos, "role", name);
    else
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, name, needs);
}

// Deprecated states, and global ones on an element whose role takes its
// semantics away (browsers keep the role the element has then).
void checkPresentation(const GumboElement& e, string_view own, HtmlProblems& problems)
{
    bool presentation = own == "none" || own == "presentation";
    bool global = false;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
        string_view attribute = a.name;
        if (attribute == "aria-grabbed" || attribute == "aria-dropeffect")
            addHtmlProblem(problems, HtmlIssue::DeprecatedAriaAttribute, a.name_start, attribute);
        if (presentation && attribute != "aria-hidden" && HtmlAria::isGlobalAriaAttribute(attribute)) global = true;
        // States of a control: the element is none.
        if (presentation && HtmlTokens::listed(attribute, "aria-disabled|aria-errormessage|aria-haspopup|aria-invalid"))
            addHtmlProblem(problems, HtmlIssue::AriaOnPresentation, a.name_start, attribute, own);
    }
    if (global) {
        const GumboAttribute* role = gumbo_get_attribute(&e.attributes, "role");
        addHtmlProblem(problems, HtmlIssue::PresentationWithGlobalAria, role->name_start, own);
    }
}

} // namespace

void check(const GumboElement& e, string_view name, HtmlProblems& problems)
{
    bool anyAria = false;
    for (unsigned i = 0; i < e.attributes.length && !anyAria; ++i)
        anyAria = string_view(static_cast<const GumboAttribute*>(e.attributes.data[i])->name).starts_with("aria-");
    if (!anyAria) return;
    auto get = [&](const char* attribute) { return gumbo_get_attribute(&e.attributes, attribute); };

    for (const Pair& p : pairs) {
        const GumboAttribute* aria = get(p.aria);
        const GumboAttribute* native = aria ? get(p.native) : nullptr;
        if (!native) continue;
        string_view value = aria->value;
        HtmlIssue issue = HtmlIssue::AriaDiffersFromNative;
        if (p.boolean && value == "true" && string_view(p.native) == "hidden" && lower(native->value) == "until-found")
            issue = HtmlIssue::AriaHiddenUntilFound;
        else if (p.boolean ? value == "true" || value.empty() : value == native->value)
            issue = HtmlIssue::AriaUnnecessary;
        else if (p.boolean && value == "false")
            issue = HtmlIssue::AriaWithNative;
        addHtmlProblem(problems, issue, aria->name_start, p.aria, p.native);
    }
    std::string type;
    if (name == "input")
        if (const GumboAttribute* t = get("type")) type = lower(t->value);
    bool nativeChecked = type == "checkbox" || type == "radio";
    const GumboAttribute* role = get("role");
    string_view own = role ? HtmlAria::firstRole(role->value) : string_view();
    // A role takes its own states; a check box's checked state is its own
    // whatever the role (below).
    if (!own.empty())
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
            string_view attribute = a.name;
            if (HtmlAria::isAriaAttribute(attribute) && !HtmlAria::roleTakesAttribute(own, attribute) &&
                !(nativeChecked && attribute == "aria-checked"))
                addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, a.name_start, attribute, name);
        }
    if (!role) {
        const Fit* fit = fitOf(e, name, type);
        if (fit || among(name, plain)) checkWithoutRole(e, name, fit, problems);
    }
    checkPresentation(e, own, problems);
    if (among(name, unnamed) && !(name == "a" && get("href"))) {
        if (!role || (!own.empty() && among(own, unnamedRoles)))
            for (const char* naming : {"aria-label", "aria-labelledby"})
                if (const GumboAttribute* a = get(naming))
                    addHtmlProblem(problems, HtmlIssue::NamingProhibited, a->name_start, naming, name);
    }
    if (const GumboAttribute* a = get("aria-placeholder"); a && get("placeholder"))
        addHtmlProblem(problems, HtmlIssue::AriaNotSpecified, a->name_start, a->name, "placeholder");

    for (const char* limit : {"max", "min"}) {
        std::string aria = std::string("aria-value") + limit;
        const GumboAttribute* a = get(aria.c_str());
        if (!a) continue;
        if (get(limit) && (name == "input" || name == "meter" || name == "progress"))
            addHtmlProblem(problems, HtmlIssue::AriaValueWithLimit, a->name_start, aria, limit);
        else if (type == "range" || type == "number")
            addHtmlProblem(problems, HtmlIssue::AriaDiscouraged, a->name_start, aria, name, type);
    }
    if (name == "meter") {
        // A meter's value is its own.
        if (const GumboAttribute* a = get("aria-valuenow"))
            addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, a->name_start, a->name, name);
    } else if (name == "option") {
        if (const GumboAttribute* a = get("aria-selected"))
            addHtmlProblem(problems, HtmlIssue::AriaDiscouraged, a->name_start, a->name, name);
    } else if (name == "select") {
        if (const GumboAttribute* a = get("aria-multiselectable"))
            addHtmlProblem(problems, HtmlIssue::AriaDiscouraged, a->name_start, a->name, name);
    } else if (type == "hidden") {
        if (const GumboAttribute* a = get("aria-hidden"))
            addHtmlProblem(problems, HtmlIssue::AriaNotSpecified, a->name_start, a->name, type);
    } else if (nativeChecked) {
        if (const GumboAttribute* a = get("aria-checked")) {
            // With a role of its own the state is not the role's either.
            if (role) addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, a->name_start, a->name, name);
            addHtmlProblem(problems, HtmlIssue::AriaCheckedOnInput, a->name_start, type);
        }
    }
}

} // namespace HtmlAriaNative
