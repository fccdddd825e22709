/*
 * Small UTF-16 helpers that keep no state. Both searches let pastPlainGroups skip four units at a
 * time with one 64-bit test, then compare unit by unit from the first flagged group, or from the
 * last units when too few are left for a group. The group test may therefore flag too much, but
 * must not miss a match.
 */
#include "engine/text.h"

#include "foundation/charclass.h"
#include "foundation/strstorew.h"

#include <cstring>

namespace EngineText {

std::u16string lowerAscii(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out) c = CharClass::foldNoCase(c);
    return out;
}

void appendCodePoint(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

std::optional<int32_t> parseInt(std::u16string_view text)
{
    std::u16string whole(text);
    if (whole.empty() || whole.front() == u' ' || whole.front() == u'+') return std::nullopt;
    const char16_t* end = nullptr;
    int value = StrStoreW::parseInteger(whole.c_str(), &end);
    // A text that the parser leaves partly unread gives nothing, not the number in front.
    if (end != whole.c_str() + whole.size()) return std::nullopt;
    return value;
}

namespace {

constexpr uint64_t ones = 0x0001000100010001ull, tops = 0x8000800080008000ull;

// Where scanning one unit at a time goes on: past every group of four units
// from `from` on in which `flagged` finds nothing.
template <typename Flagged>
const char16_t* pastPlainGroups(std::u16string_view text, std::size_t from, Flagged flagged)
{
    const char16_t* p = text.data() + from;
    const char16_t* end = text.data() + text.size();
    for (; end - p >= 4; p += 4) {
        uint64_t units;
        // Copied, since p need not be aligned for a 64-bit read.
        std::memcpy(&units, p, sizeof units);
        if (flagged(units)) break;
    }
    return p;
}

} // namespace

std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from)
{
    if (from >= text.size()) return std::u16string_view::npos;
    const uint64_t pattern = ones * unit;
    auto hasUnit = [pattern](uint64_t units) {
        uint64_t x = units ^ pattern;   // a lane of zero where the unit stands
        // Subtracting one sets the top bit of a zero lane; ~x drops lanes whose top bit was set
        // before. A borrow can also flag a lane above a zero one, which the unit loop sorts out.
        return ((x - ones) & ~x & tops) != 0;
    };
    for (const char16_t* p = pastPlainGroups(text, from, hasUnit); p < text.data() + text.size(); ++p)
        if (*p == unit) return static_cast<std::size_t>(p - text.data());
    return std::u16string_view::npos;
}

std::size_t findLineEnd(std::u16string_view text, std::size_t from)
{
    if (from >= text.size()) return text.size();
    // A tab flags its group too; the comparison below still accepts just the two line ends.
    auto hasControl = [](uint64_t units) { return ((units - ones * 0x0E) & ~units & tops) != 0; };   // a unit below 0x0E
    for (const char16_t* p = pastPlainGroups(text, from, hasControl); p < text.data() + text.size(); ++p)
        if (*p == u'\n' || *p == u'\r') return static_cast<std::size_t>(p - text.data());
    return text.size();
}

} // namespace EngineText
