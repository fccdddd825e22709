#pragma once
// Small helpers shared by the text-operation tests.

#include "foundation/char16.h"
#include "foundation/strstorew.h"

#include <string>

inline std::u16string str(const StrStoreW& s)
{
    return std::u16string(s.view());
}

// A text of n copies of one character.
inline std::u16string repeated(char16_t c, std::size_t n)
{
    return std::u16string(n, c);
}

// The parts joined into one text.
inline std::u16string joined(std::initializer_list<std::u16string_view> parts)
{
    std::u16string out;
    for (std::u16string_view part : parts) out.append(part);
    return out;
}

// A text in UTF-8 for test messages; "null" for none.
inline std::string label(const char16_t* text)
{
    return text ? toUtf8(text) : std::string("null");
}
