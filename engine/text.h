#pragma once
// Text helpers of the engine beyond the foundation's: ASCII letters in lower
// case, code points as UTF-16, and a whole decimal integer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EngineText {

std::u16string lowerAscii(std::u16string_view text);
// Appends a code point (up to U+10FFFF) as one or two UTF-16 units.
void appendCodePoint(std::u16string& out, char32_t c);
// A whole decimal integer (optional sign); nothing for anything else.
std::optional<int32_t> parseInt(std::u16string_view text);

} // namespace EngineText
