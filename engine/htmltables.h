#pragma once
// The element and attribute tables of the HTML conformance pass
// (htmltables.cpp, written by scripts/gen_html_tables.py): every element and
// attribute of HTML, which are obsolete, which elements HTML 4.01 had and
// which are void. Names are lower-case ASCII.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace HtmlTables {

enum Flag : uint8_t { Obsolete = 0x1, InHtml4 = 0x2, Void = 0x4 };

struct ElementEntry {
    std::string_view name;
    uint8_t flags;
};

struct AttributeEntry {
    std::string_view element;   // "" for an attribute of every element
    std::string_view name;
    uint8_t flags;
};

extern const ElementEntry elements[];
extern const std::size_t elementCount;
extern const AttributeEntry attributes[];
extern const std::size_t attributeCount;

// The entry of an element, or null when HTML has no such element.
const ElementEntry* findElement(std::string_view name);
// The entry of an attribute on `element`, or of a global attribute; null when
// neither exists.
const AttributeEntry* findAttribute(std::string_view element, std::string_view name);

} // namespace HtmlTables
