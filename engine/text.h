#pragma once
// Text helpers of the engine beyond the foundation's: ASCII letters in lower
// case, and a whole decimal integer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EngineText {

std::u16string lowerAscii(std::u16string_view text);
// A whole decimal integer (optional sign); nothing for anything else.
std::optional<int32_t> parseInt(std::u16string_view text);

} // namespace EngineText
