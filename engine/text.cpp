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
    if (end != whole.c_str() + whole.size()) return std::nullopt;
    return value;
}

std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from)
{
    if (from >= text.size()) return std::u16string_view::npos;
    constexpr uint64_t ones = 0x0001000100010001ull, tops = 0x8000800080008000ull;
    const uint64_t pattern = ones * unit;
    const char16_t* p = text.data() + from;
    const char16_t* end = text.data() + text.size();
    for (; end - p >= 4; p += 4) {
        uint64_t units;
        std::memcpy(&units, p, sizeof units);
        uint64_t x = units ^ pattern;   // a lane of zero where the unit stands
        if (((x - ones) & ~x & tops) != 0) break;
    }
    for (; p < end; ++p)
        if (*p == unit) return static_cast<std::size_t>(p - text.data());
    return std::u16string_view::npos;
}

} // namespace EngineText
