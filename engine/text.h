#pragma once
// Text helpers of the engine beyond the foundation's: ASCII letters in lower
// case, code points as UTF-16, a whole decimal integer, and fast searches
// for one UTF-16 unit and for a line end.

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
// Where `unit` next stands at or after `from`, npos if nowhere; reads four
// units at a time, for the scans over a whole page.
std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from);
// Where the next "\n" or "\r" stands at or after `from`, the text's size if
// nowhere; read the same way.
std::size_t findLineEnd(std::u16string_view text, std::size_t from);

} // namespace EngineText
