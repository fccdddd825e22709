#include "engine/htmltables.h"

#include <functional>
#include <unordered_map>
#include <utility>

namespace HtmlTables {

namespace {

using Key = std::pair<std::string_view, std::string_view>;   // element ("" for every element), name

struct KeyHash {
    std::size_t operator()(const Key& k) const
    {
        std::hash<std::string_view> h;
        return h(k.first) * 31 + h(k.second);
    }
};

// The tables hashed once, as the conformance pass asks for every element and
// attribute of every page; the first entry of a name is the one found.
const std::unordered_map<std::string_view, const ElementEntry*>& elementIndex()
{
    static const auto index = [] {
        std::unordered_map<std::string_view, const ElementEntry*> map(elementCount * 2);
        for (std::size_t i = 0; i < elementCount; ++i) map.emplace(elements[i].name, &elements[i]);
        return map;
    }();
    return index;
}

const std::unordered_map<Key, const AttributeEntry*, KeyHash>& attributeIndex()
{
    static const auto index = [] {
        std::unordered_map<Key, const AttributeEntry*, KeyHash> map(attributeCount * 2);
        for (std::size_t i = 0; i < attributeCount; ++i)
            map.emplace(Key{attributes[i].element, attributes[i].name}, &attributes[i]);
        return map;
    }();
    return index;
}

const AttributeEntry* findExact(std::string_view element, std::string_view name)
{
    const auto& index = attributeIndex();
    auto it = index.find(Key{element, name});
    return it == index.end() ? nullptr : it->second;
}

} // namespace

const ElementEntry* findElement(std::string_view name)
{
    const auto& index = elementIndex();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

const AttributeEntry* findAttribute(std::string_view element, std::string_view name)
{
    if (const AttributeEntry* own = findExact(element, name)) return own;
    return findExact({}, name);
}

} // namespace HtmlTables
