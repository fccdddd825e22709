/*
 * Fills the table of an element's known attributes in one pass over libgumbo's attribute list. The
 * table holds pointers to the element's own attributes, so it is usable only while the parsed tree
 * lives.
 */
#include "engine/elementattributes.h"

#include "engine/htmltokens.h"

#include <algorithm>
#include <vector>

namespace {

using HtmlTokens::lowerAscii;

// The known attribute of that name, or Count. The names are sorted by length:
// a name is compared with the few of its length only.
KnownAttribute known(std::string_view name)
{
    constexpr std::size_t longest = std::ranges::max(knownAttributeNames, {}, &std::string_view::size).size();
    // Built on the first call and kept. Each row holds the positions of the names of one length:
    // row 3 has "alt", "dir", "for" and "src".
    static const auto byLength = [] {
        std::array<std::vector<uint8_t>, longest + 1> table;
        for (std::size_t i = 0; i < knownAttributeNames.size(); ++i)
            table[knownAttributeNames[i].size()].push_back(static_cast<uint8_t>(i));
        return table;
    }();
    // Must come before the look-up, since the table has no row for longer names.
    if (name.size() > longest) return KnownAttribute::Count;
    for (uint8_t i : byLength[name.size()]) {
        std::string_view candidate = knownAttributeNames[i];
        // Only the element's name is lowered, so knownAttributeNames must be in lower case.
        if (std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) { return lowerAscii(a) == b; }))
            return static_cast<KnownAttribute>(i);
    }
    return KnownAttribute::Count;
}

} // namespace

void ElementAttributes::read(const GumboElement& e)
{
    found_.fill(nullptr);
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        KnownAttribute k = known(a->name);
        if (k != KnownAttribute::Count && !found_[static_cast<std::size_t>(k)]) found_[static_cast<std::size_t>(k)] = a;
    }
}
