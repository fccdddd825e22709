/*
 * Reports attributes that are wrong only in combination, such as a meta without its partner
 * attribute or an image whose "srcset" and "sizes" do not fit. check() takes one element with its
 * name and hands it to checkMeta or checkImage, or tests an input itself; other names pass without
 * a message. Nothing is kept between calls, since each rule reads the parsed element afresh. A
 * source is also judged by its parent and later siblings, so the node must already stand in its
 * finished tree.
 */
#include "engine/htmlconformance_attributes.h"

#include "engine/htmlvalues.h"
#include "engine/htmlconformance_report.h"

#include <algorithm>
#include <string>

namespace HtmlAttributeRules {

namespace {

using std::string_view;

const GumboAttribute* attribute(const GumboElement& e, const char* name)
{
    return gumbo_get_attribute(&e.attributes, name);
}

// The tests form one chain, so a meta gets at most one message and their order decides which. With
// "name" alone the third test asks for "content" or "property"; with "name" and "property" that
// test lets it through and the next one asks for "content".
void checkMeta(const GumboElement& e, HtmlProblems& problems)
{
    // These flags hold presence, not value: an attribute written with an empty value still counts
    // as there.
    bool content = attribute(e, "content"), property = attribute(e, "property");
    bool name = attribute(e, "name"), equiv = attribute(e, "http-equiv"), itemprop = attribute(e, "itemprop");
    const GumboAttribute* charset = attribute(e, "charset");
    if (charset && content) {
        addHtmlProblem(problems, HtmlIssue::AttributeNotAllowed, attribute(e, "content")->name_start, "content", "meta");
    } else if (!charset && !content && !property && !name && !equiv && !itemprop) {
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "charset|content|http-equiv|itemprop|name|property");
    } else if (name && !content && !property) {
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "content|property");
    } else if ((equiv || itemprop || property) && !content) {
        addHtmlProblem(problems, HtmlIssue::MissingAttribute, e.start_pos, "content", "meta");
    } else if (content && !charset && !name && !equiv && !itemprop && !property) {
        addHtmlProblem(problems, HtmlIssue::MissingOneOf, e.start_pos, "meta", "http-equiv|itemprop|name|property");
    }
}

// Lower-cases the value but not the prefix, so the prefix must be given in lower case. The size is
// compared first because std::equal reads as many characters of the value as the prefix has.
bool startsWithNoCase(const GumboAttribute* a, string_view prefix)
{
    return a && string_view(a->value).size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), a->value,
                      [](char p, char c) { return p == (c >= 'A' && c <= 'Z' ? c + 32 : c); });
}

// A source in a picture whose img is lazy-loaded and sizes itself ("sizes"
// starting with "auto") needs no "sizes" of its own.
bool sizedByImage(const GumboNode* source)
{
    const GumboNode* picture = source->parent;
    if (!picture || picture->type != GUMBO_NODE_ELEMENT || picture->v.element.tag != GUMBO_TAG_UNKNOWN) return false;
    // The parser knows no picture element: its name is read from the tag.
    string_view tag(picture->v.element.original_tag.data, picture->v.element.original_tag.length);
    // Eight characters of name and one that ends it: without the ninth, a tag such as "<pictures>"
    // would match too.
    if (tag.size() < 9 || !std::equal(tag.begin(), tag.begin() + 8, "<picture",
                                      [](char t, char p) { return (t >= 'A' && t <= 'Z' ? t + 32 : t) == p; }) ||
        !(tag[8] == '>' || tag[8] == '/' || tag[8] == ' ' || tag[8] == '\t' || tag[8] == '\n' || tag[8] == '\f' ||
          tag[8] == '\r'))
        return false;
    const GumboVector& children = picture->v.element.children;
    // The search starts after the source, and the first img found decides; later ones are not
    // looked at.
    for (unsigned i = source->index_within_parent + 1; i < children.length; ++i) {
        auto* c = static_cast<const GumboNode*>(children.data[i]);
        if (c->type != GUMBO_NODE_ELEMENT || c->v.element.tag != GUMBO_TAG_IMG) continue;
        const GumboElement& img = c->v.element;
        return valueIs(attribute(img, "loading"), "lazy") && startsWithNoCase(attribute(img, "sizes"), "auto");
    }
    return false;
}

void checkImage(const GumboNode* node, string_view name, HtmlProblems& problems)
{
    const GumboElement& e = node->v.element;
    const GumboAttribute* srcset = attribute(e, "srcset");
    const GumboAttribute* sizes = attribute(e, "sizes");
    bool lazy = valueIs(attribute(e, "loading"), "lazy");
    // Without "srcset" the value "auto" is the one accepted "sizes", and on an img it also needs
    // lazy loading. A source is not asked for that here, as "loading" is read from the element
    // itself.
    if (sizes && !srcset) {
        // An img that sizes itself needs no candidates to choose from.
        if (!valueIs(sizes, "auto"))
            addHtmlProblem(problems, HtmlIssue::SizesWithoutSrcset, e.start_pos);
        else if (name == "img" && !lazy)
            addHtmlProblem(problems, HtmlIssue::SizesAutoNotLazy, e.start_pos);
        return;
    }
    if (!srcset) return;
    bool widths = false;
    HtmlValues::srcset(srcset->value, sizes != nullptr, widths);
    // Candidates given by width cannot be chosen without knowing the displayed size, hence the
    // need for "sizes". The last argument tells the message apart for a source, where a lazy img
    // could have supplied the size.
    if (widths && !sizes && !(name == "source" && sizedByImage(node)))
        addHtmlProblem(problems, HtmlIssue::SrcsetNeedsSizes, e.start_pos, {}, {}, name == "source" ? "lazy" : "");
    if (sizes && name == "img" && string_view(sizes->value).substr(0, 4) == "auto" && !lazy)
        addHtmlProblem(problems, HtmlIssue::SizesAutoNotLazy, e.start_pos);
}

// Input types that do not take "autocomplete".
constexpr string_view noAutofillInputTypes[] = {"checkbox", "radio", "file", "submit", "image", "reset", "button"};

} // namespace

// Compares the whole value without trimming, so " lazy" does not match "lazy". Only the
// attribute's side is lower-cased ('L' is 76, plus 32 gives 'l'), so an upper-case letter in the
// wanted value could never match.
bool valueIs(const GumboAttribute* a, string_view value)
{
    if (!a) return false;
    string_view v = a->value;
    if (v.size() != value.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((v[i] >= 'A' && v[i] <= 'Z' ? v[i] + 32 : v[i]) != value[i]) return false;
    return true;
}

bool isFormAssociated(string_view element)
{
    return element == "button" || element == "fieldset" || element == "input" || element == "object" ||
           element == "output" || element == "select" || element == "textarea";
}

// The node must be an element: its union member is read without a test of the type.
void check(const GumboNode* node, string_view name, HtmlProblems& problems)
{
    const GumboElement& e = node->v.element;
    if (name == "meta") {
        checkMeta(e, problems);
    } else if (name == "img" || name == "source") {
        checkImage(node, name, problems);
    } else if (name == "input") {
        const GumboAttribute* type = attribute(e, "type");
        const GumboAttribute* autocomplete = attribute(e, "autocomplete");
        // An input without "type" is a text field, which takes "autocomplete", so there is nothing
        // to report.
        if (!autocomplete || !type) return;
        for (string_view t : noAutofillInputTypes)
            if (valueIs(type, t)) addHtmlProblem(problems, HtmlIssue::AutocompleteNotAllowed, autocomplete->name_start);
    }
}

} // namespace HtmlAttributeRules
