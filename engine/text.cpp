#include "engine/text.h"

#include "foundation/charclass.h"
#include "foundation/strstorew.h"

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

} // namespace EngineText
