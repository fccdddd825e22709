#pragma once
// The attributes the conformance walk asks an element for, found in one pass
// over the element's attribute list, in place of a search of the whole list
// per name asked for. Names match as libgumbo's own look-up matches them
// (ASCII letters in either case); of two attributes of one name the first
// counts.

#include <gumbo.h>

#include <array>
#include <cstdint>
#include <string_view>

enum class KnownAttribute : uint8_t {
    Alt,
    AriaActiveDescendant,
    AriaOwns,
    Controls,
    Dir,
    For,
    Form,
    Headers,
    Href,
    HttpEquiv,
    Id,
    ImageSrcset,
    Itemref,
    Label,
    Lang,
    List,
    Name,
    Role,
    Sizes,
    Src,
    Type,
    Usemap,
    XmlLang,
    Count
};

// The name of each known attribute, in the order above.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(KnownAttribute::Count)> knownAttributeNames = {
    "alt", "aria-activedescendant", "aria-owns", "controls", "dir", "for", "form", "headers", "href", "http-equiv",
    "id", "imagesrcset", "itemref", "label", "lang", "list", "name", "role", "sizes", "src", "type", "usemap",
    "xml:lang"};

class ElementAttributes {
public:
    ElementAttributes() = default;
    explicit ElementAttributes(const GumboElement& e) { read(e); }

    void read(const GumboElement& e);
    const GumboAttribute* operator[](KnownAttribute a) const { return found_[static_cast<std::size_t>(a)]; }
    bool has(KnownAttribute a) const { return (*this)[a] != nullptr; }

private:
    std::array<const GumboAttribute*, static_cast<std::size_t>(KnownAttribute::Count)> found_{};
};
