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

constexpr std::string_view voidElements[] = {
    "area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input", "isindex",
    "keygen", "link", "meta", "param", "source", "track", "wbr",
};

constexpr std::string_view cssProperties[] = {
    "align-content", "align-items", "align-self", "all", "animation", "animation-delay",
    "animation-direction", "animation-duration", "animation-fill-mode",
    "animation-iteration-count", "animation-name", "animation-play-state",
    "animation-timing-function", "aspect-ratio", "backface-visibility", "background",
    "background-attachment", "background-clip", "background-color", "background-image",
    "background-origin", "background-position", "background-repeat", "background-size",
    "border", "border-bottom", "border-bottom-color", "border-bottom-left-radius",
    "border-bottom-right-radius", "border-bottom-style", "border-bottom-width",
    "border-collapse", "border-color", "border-image", "border-left", "border-left-color",
    "border-left-style", "border-left-width", "border-radius", "border-right",
    "border-right-color", "border-right-style", "border-right-width", "border-spacing",
    "border-style", "border-top", "border-top-color", "border-top-left-radius",
    "border-top-right-radius", "border-top-style", "border-top-width", "border-width", "bottom",
    "box-shadow", "box-sizing", "caption-side", "clear", "clip", "color", "column-count",
    "column-gap", "column-rule", "column-width", "columns", "content", "counter-increment",
    "counter-reset", "cursor", "direction", "display", "empty-cells", "filter", "flex",
    "flex-basis", "flex-direction", "flex-flow", "flex-grow", "flex-shrink", "flex-wrap",
    "float", "font", "font-family", "font-size", "font-stretch", "font-style", "font-variant",
    "font-weight", "gap", "grid", "grid-area", "grid-column", "grid-row", "grid-template",
    "grid-template-areas", "grid-template-columns", "grid-template-rows", "height", "hyphens",
    "justify-content", "left", "letter-spacing", "line-height", "list-style",
    "list-style-image", "list-style-position", "list-style-type", "margin", "margin-bottom",
    "margin-left", "margin-right", "margin-top", "max-height", "max-width", "min-height",
    "min-width", "object-fit", "opacity", "order", "outline", "outline-color", "outline-offset",
    "outline-style", "outline-width", "overflow", "overflow-x", "overflow-y", "padding",
    "padding-bottom", "padding-left", "padding-right", "padding-top", "page-break-after",
    "page-break-before", "page-break-inside", "perspective", "pointer-events", "position",
    "quotes", "resize", "right", "row-gap", "table-layout", "text-align", "text-decoration",
    "text-indent", "text-overflow", "text-shadow", "text-transform", "top", "transform",
    "transform-origin", "transition", "transition-delay", "transition-duration",
    "transition-property", "transition-timing-function", "unicode-bidi", "user-select",
    "vertical-align", "visibility", "white-space", "width", "word-break", "word-spacing",
    "word-wrap", "writing-mode", "z-index",
};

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
bool isCssProperty(std::u16string_view name) { return contains(cssProperties, name); }

} // namespace HtmlNames
