#pragma once
// What the harnesses share: a fuzzer input read as UTF-8 text (malformed bytes
// become U+FFFD, as when the program decodes a file), and its first byte read
// as a choice among a harness's modes.

#include "foundation/char16.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct FuzzInput {
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : choice(size ? data[0] : 0),
          bytes(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0)
    {
    }

    std::u16string text() const { return fromUtf8(bytes); }

    std::uint8_t choice;     // the first byte
    std::string_view bytes;  // the bytes behind it
};
