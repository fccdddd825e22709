#include "engine/htmltables.h"

#include <algorithm>

namespace HtmlTables {

const ElementEntry* findElement(std::string_view name)
{
    const ElementEntry* end = elements + elementCount;
    const ElementEntry* it =
        std::lower_bound(elements, end, name, [](const ElementEntry& e, std::string_view n) { return e.name < n; });
    return it != end && it->name == name ? it : nullptr;
}

namespace {

const AttributeEntry* findExact(std::string_view element, std::string_view name)
{
    const AttributeEntry* end = attributes + attributeCount;
    auto less = [](const AttributeEntry& a, std::pair<std::string_view, std::string_view> key) {
        return a.element < key.first || (a.element == key.first && a.name < key.second);
    };
    const AttributeEntry* it = std::lower_bound(attributes, end, std::pair{element, name}, less);
    return it != end && it->element == element && it->name == name ? it : nullptr;
}

} // namespace

const AttributeEntry* findAttribute(std::string_view element, std::string_view name)
{
    if (const AttributeEntry* own = findExact(element, name)) return own;
    return findExact({}, name);
}

} // namespace HtmlTables
