/*
 * Converts between numbers or text and value bytes by shifting, so the stored order does not
 * depend on the machine's own.
 */
#include "platform/registry/registryvalue.h"

#include <cstring>

namespace registry {

// The text "A" becomes the bytes 41 00 00 00: one unit, then the NUL.
Value makeString(std::u16string_view text, ValueType type)
{
    Value v;
    v.type = type;
    v.data.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        v.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        v.data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    v.data.push_back(0);
    v.data.push_back(0);
    return v;
}

Value makeDword(std::uint32_t number)
{
    Value v;
    v.type = TypeDword;
    for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return v;
}

Value makeBinary(const void* bytes, std::size_t count)
{
    Value v;
    v.type = TypeBinary;
    v.data.resize(count);
    if (count) std::memcpy(v.data.data(), bytes, count);
    return v;
}

std::u16string unitsOf(const Value& value)
{
    std::u16string text;
    // Comparing i + 1 with the size covers empty data and an odd last byte: of 3 bytes only the
    // first pair is read.
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

std::optional<std::u16string> stringOf(const Value& value)
{
    if (value.type != TypeSz && value.type != TypeExpandSz) return std::nullopt;
    return unitsOf(value);
}

std::optional<std::uint32_t> dwordOf(const Value& value)
{
    if (value.type != TypeDword || value.data.size() != 4) return std::nullopt;
    std::uint32_t n = 0;
    // Widened before the shift, because a byte promotes to int and a high one shifted by 24 would
    // not fit.
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(value.data[i]) << (8 * i);
    return n;
}

} // namespace registry
