/*
 * Answers whether a name is a known HTML element and whether it is one written without an end tag.
 * Both lookups run the same linear scan over a fixed table, comparing the UTF-16 name with each
 * ASCII entry until one matches. Nothing is stored between calls.
 */
#include "engine/htmlnames.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view elements[] = {
    "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio", "b", "base",
    "basefont", "bdi", "bdo", "big", "blink", "blockquote", "body", "br", "button", "canvas",
    "caption", "center", "cite", "code", "col", "colgroup", "data", "datalist", "dd", "del",
    "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed", "fieldset", "figcaption",
    "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6",
    "head", "header", "hgroup", "hr", "html", "i", "iframe", "img", "input", "ins", "isindex",
    "kbd", "keygen", "label", "legend", "li", "link", "main", "map", "mark", "marquee", "menu",
    "menuitem", "meta", "meter", "nav", "nobr", "noframes", "noscript", "object", "ol",
    "optgroup", "option", "output", "p", "param", "picture", "pre", "progress", "q", "rb", "rp",
    "rt", "rtc", "ruby", "s", "samp", "script", "search", "section", "select", "slot", "small",
    "source", "span", "strike", "strong", "style", "sub", "summary", "sup", "table", "tbody",
    "td", "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr", "track", "tt",
    "u", "ul", "var", "video", "wbr", "xmp",
};

// Each name here is also in elements. The two tables are searched separately, so a new void
// element has to be added to both.
constexpr std::string_view voidElements[] = {
    "area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input", "isindex",
    "keygen", "link", "meta", "param", "source", "track", "wbr",
};

// Only a is folded to lower case, so the table entries passed as b must be lower case already.
// "BR" matches "br", as 66 + 32 is 98.
bool sameNoCase(std::u16string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t c = a[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != static_cast<unsigned char>(b[i])) return false;
    }
    return true;
}

// N is deduced from the array, so a table can grow without a count to update.
template <std::size_t N>
bool contains(const std::string_view (&names)[N], std::u16string_view name)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](std::string_view n) { return sameNoCase(name, n); });
}

} // namespace

namespace HtmlNames {

bool isElement(std::u16string_view name) { return contains(elements, name); }
bool isVoidElement(std::u16string_view name) { return contains(voidElements, name); }

} // namespace HtmlNames
