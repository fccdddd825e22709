#include "engine/htmlconformance_attributes.h"

#include "engine/htmlvalues.h"
#include "foundation/char16.h"

#include <string>

namespace HtmlAttributeRules {

namespace {

using std::string_view;

const GumboAttribute* attribute(const GumboElement& e, const char* name)
{
    return gumbo_get_attribute(&e.attributes, name);
}

bool valueIs(const GumboAttribute* a, string_view value)
{
    if (!a) return false;
    string_view v = a->value;
    if (v.size() != value.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((v[i] >= 'A' && v[i] <= 'Z' ? v[i] + 32 : v[i]) != value[i]) return false;
    return true;
}

void add(HtmlProblems& problems, HtmlIssue issue, const GumboSourcePosition& at, string_view subject = {},
         string_view detail = {}, string_view extra = {})
{
    problems.add(HtmlProblem(issue, static_cast<int32_t>(at.line), static_cast<int32_t>(at.column), 0,
                             fromUtf8(subject), fromUtf8(detail), fromUtf8(extra)));
}

void checkMeta(const GumboElement& e, HtmlProblems& problems)
{
    bool content = attribute(e, "content"), property = attribute(e, "property");
    bool name = attribute(e, "name"), equiv = attribute(e, "http-equiv"), itemprop = attribute(e, "itemprop");
    const GumboAttribute* charset = attribute(e, "charset");
    if (charset && content) {
        add(problems, HtmlIssue::AttributeNotAllowed, attribute(e, "content")->name_start, "content", "meta");
    } else if (!charset && !content && !property && !name && !equiv && !itemprop) {
        add(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "charset|content|http-equiv|itemprop|name|property");
    } else if (name && !content && !property) {
        add(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "content|property");
    } else if ((equiv || itemprop || property) && !content) {
        add(problems, HtmlIssue::MissingAttribute, e.start_pos, "content", "meta");
    } else if (content && !charset && !name && !equiv && !itemprop && !property) {
        add(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "http-equiv|itemprop|name|property");
    }
}

void checkImage(const GumboElement& e, string_view name, HtmlProblems& problems)
{
    const GumboAttribute* srcset = attribute(e, "srcset");
    const GumboAttribute* sizes = attribute(e, "sizes");
    if (sizes && !srcset) {
        add(problems, HtmlIssue::SizesWithoutSrcset, e.start_pos);
        return;
    }
    if (!srcset) return;
    bool widths = false;
    HtmlValues::srcset(srcset->value, sizes != nullptr, widths);
    if (widths && !sizes) add(problems, HtmlIssue::SrcsetNeedsSizes, e.start_pos, {}, {}, name == "source" ? "lazy" : "");
    if (sizes && name == "img" && string_view(sizes->value).substr(0, 4) == "auto" && !valueIs(attribute(e, "loading"), "lazy"))
        add(problems, HtmlIssue::SizesAutoNotLazy, e.start_pos);
}

// Input types that do not take "autocomplete".
constexpr string_view noAutofillInputTypes[] = {"checkbox", "radio", "file", "submit", "image", "reset", "button"};

} // namespace

bool isFormAssociated(string_view element)
{
    return element == "button" || element == "fieldset" || element == "input" || element == "object" ||
           element == "output" || element == "select" || element == "textarea";
}

void check(const GumboElement& e, string_view name, HtmlProblems& problems)
{
    if (name == "meta") {
        checkMeta(e, problems);
    } else if (name == "img" || name == "source") {
        checkImage(e, name, problems);
    } else if (name == "input") {
        const GumboAttribute* type = attribute(e, "type");
        const GumboAttribute* autocomplete = attribute(e, "autocomplete");
        if (!autocomplete || !type) return;
        for (string_view t : noAutofillInputTypes)
            if (valueIs(type, t)) add(problems, HtmlIssue::AutocompleteNotAllowed, autocomplete->name_start);
    }
}

} // namespace HtmlAttributeRules
