#pragma once
// Small UTF-16 text helpers of the engine. ASCII letters only change case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EngineText {

std::u16string lowerAscii(std::u16string_view text);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);
std::u16string_view trim(std::u16string_view text);
std::u16string fromAscii(std::string_view text);
std::u16string decimal(int64_t value);
// A whole decimal integer (optional sign); nothing for anything else.
std::optional<int32_t> parseInt(std::u16string_view text);

} // namespace EngineText
