#pragma once
// Making and reading the raw bytes of typed registry values.

#include "platform/registry/registrytypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace registry {

// A text value (TypeSz or TypeExpandSz): UTF-16LE with a terminating NUL.
Value makeString(std::u16string_view text, ValueType type = TypeSz);
Value makeDword(std::uint32_t number);
Value makeBinary(const void* bytes, std::size_t count);

// The text of a TypeSz or TypeExpandSz value, up to its first NUL (a missing
// terminator is tolerated, an odd last byte ignored); none for other types.
std::optional<std::u16string> stringOf(const Value& value);
// The number of a TypeDword value of exactly 4 bytes; none otherwise.
std::optional<std::uint32_t> dwordOf(const Value& value);
// The bytes read as UTF-16LE units whatever the type (an odd last byte is
// dropped), up to the first NUL unit or the end.
std::u16string unitsOf(const Value& value);

} // namespace registry
