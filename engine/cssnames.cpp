/*
 * Looks up CSS names without regard to ASCII case, in the short lists kept here and in the tables
 * of CssTables. Properties go through a hash index built on first use, at-rules through a binary
 * search, and the rest through linear scans. The entry pointers returned lead into those tables,
 * and null means the name is not listed.
 */
#include "engine/cssnames.h"

#include "engine/text.h"
#include "foundation/charclass.h"
#include "foundation/textmatch.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

bool equalNoCase(std::u16string_view a, std::u16string_view b) { return TextMatch::equal(a, b, true); }

// The size given for each of these lists must match its entries: too large a size leaves empty
// views at the end, which an empty word would match.
constexpr std::array<std::u16string_view, 5> wideKeywords = {u"initial", u"inherit", u"unset", u"revert",
                                                              u"revert-layer"};
constexpr std::array<std::u16string_view, 4> mediaTypes = {u"all", u"print", u"screen", u"speech"};
// Media Queries 4 keeps these as names that match nothing.
constexpr std::array<std::u16string_view, 7> deprecatedMediaTypes = {u"tty", u"tv", u"projection", u"handheld",
                                                                      u"braille", u"embossed", u"aural"};
// Media Queries 4 and 5.
constexpr std::array<std::u16string_view, 37> mediaFeatures = {
    u"any-hover", u"any-pointer", u"aspect-ratio", u"color", u"color-gamut", u"color-index",
    u"device-aspect-ratio", u"device-height", u"device-width", u"display-mode", u"dynamic-range",
    u"environment-blending", u"forced-colors", u"grid", u"height", u"hover", u"inverted-colors",
    u"monochrome", u"nav-controls", u"orientation", u"overflow-block", u"overflow-inline", u"pointer",
    u"prefers-color-scheme", u"prefers-contrast", u"prefers-reduced-data", u"prefers-reduced-motion",
    u"prefers-reduced-transparency", u"resolution", u"scan", u"scripting", u"update", u"video-color-gamut",
    u"video-dynamic-range", u"width", u"horizontal-viewport-segments", u"vertical-viewport-segments",
};

// Hashing and comparing names in any ASCII case (the tables' names are in lower case).
struct NoCaseHash {
    std::size_t operator()(std::u16string_view name) const
    {
        // Each code unit is folded before it is mixed in, so "Color" and "color" hash alike. Names
        // that NoCaseEqual holds equal must do so, or find would miss them.
        std::size_t h = 14695981039346656037u;
        for (char16_t c : name) h = (h ^ CharClass::foldNoCase(c)) * 1099511628211u;
        return h;
    }
};

struct NoCaseEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return equalNoCase(a, b); }
};

template <std::size_t N>
bool listed(std::u16string_view word, const std::array<std::u16string_view, N>& list)
{
    return std::any_of(list.begin(), list.end(), [&](std::u16string_view w) { return equalNoCase(word, w); });
}

} // namespace

namespace CssNames {

bool isWideKeyword(std::u16string_view word) { return listed(word, wideKeywords); }

bool isVendorPrefixed(std::u16string_view name)
{
    // "-webkit-box" passes; "--name" fails at its second character, and "-webkit" has no second
    // hyphen to end the prefix.
    if (name.size() < 3 || name[0] != u'-' || name[1] == u'-') return false;
    return name.find(u'-', 1) != std::u16string_view::npos;
}

std::u16string_view withoutVendorPrefix(std::u16string_view name)
{
    if (!isVendorPrefixed(name)) return name;
    // In "-webkit-transform" the second hyphen is at 7, so the plain name starts at 8. The view
    // shares the storage of `name`.
    return name.substr(name.find(u'-', 1) + 1);
}

const CssPropertyEntry* property(std::u16string_view name)
{
    // Hashed once: every declaration of every sheet asks.
    static const auto index = [] {
        // The map holds views and pointers into the table, whose entries must therefore stay in
        // place while the program runs. Of entries with equal names the first one wins.
        std::unordered_map<std::u16string_view, const CssPropertyEntry*, NoCaseHash, NoCaseEqual> map;
        for (const CssPropertyEntry& e : CssTables::properties()) map.emplace(e.name, &e);
        return map;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

bool isAtRule(std::u16string_view name)
{
    std::u16string lower = EngineText::lowerAscii(name);
    auto table = CssTables::atRules();
    // Works only while the table is in lower case and sorted by code unit.
    return std::binary_search(table.begin(), table.end(), lower,
                              [](std::u16string_view a, std::u16string_view b) { return a < b; });
}

const CssDescriptorEntry* descriptor(std::u16string_view atRule, std::u16string_view name)
{
    std::u16string rule = EngineText::lowerAscii(atRule), lower = EngineText::lowerAscii(name);
    for (const CssDescriptorEntry& entry : CssTables::descriptors())
        if (rule == entry.atRule && lower == entry.name) return &entry;
    return nullptr;
}

const CssPseudoEntry* pseudo(std::u16string_view name, bool element)
{
    std::u16string lower = EngineText::lowerAscii(name);
    // A name listed only as the other sort, class or element, gives null.
    for (const CssPseudoEntry& entry : CssTables::pseudos())
        if (entry.element == element && lower == entry.name) return &entry;
    return nullptr;
}

bool isMediaType(std::u16string_view name) { return listed(name, mediaTypes) || listed(name, deprecatedMediaTypes); }


bool isMediaFeature(std::u16string_view name)
{
    // Vendor features pass without a look at the list.
    if (isVendorPrefixed(name)) return true;
    std::u16string_view plain = name;
    // One prefix comes off: "min-width" is looked up as "width", but "min-max-width" as
    // "max-width", which is not listed.
    if (TextMatch::startsWith(plain, u"min-", true) || TextMatch::startsWith(plain, u"max-", true)) plain.remove_prefix(4);
    return listed(plain, mediaFeatures);
}

} // namespace CssNames
