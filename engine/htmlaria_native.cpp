#include "engine/htmlaria_native.h"

#include "engine/htmlaria.h"
#include "engine/htmlconformance_report.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace HtmlAriaNative {

namespace {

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

template <std::size_t N>
bool among(string_view word, const string_view (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

struct Pair {
    const char* aria;
    const char* native;
    bool boolean;   // the element's attribute is a boolean one: "true" says the same
};

constexpr Pair pairs[] = {
    {"aria-disabled", "disabled", true}, {"aria-hidden", "hidden", true},   {"aria-readonly", "readonly", true},
    {"aria-required", "required", true}, {"aria-colspan", "colspan", false}, {"aria-rowspan", "rowspan", false},
};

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
            addHtmlProblem(problems, HtmlIssue::AriaValueOnInput, a->name_start, aria, type);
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
