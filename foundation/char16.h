#pragma once
// Helpers for NUL-terminated 16-bit text. Text in the whole program is UTF-16
// held as char16_t (wchar_t is 32 bits on Linux), so these stand in for the C
// library's wide-string functions and never depend on the process locale.

#include <cstddef>
#include <string>
#include <string_view>

// Characters before the terminating NUL; 0 for null.
inline std::size_t u16len(const char16_t* s)
{
    if (!s) return 0;
    const char16_t* p = s;
    while (*p) ++p;
    return static_cast<std::size_t>(p - s);
}

inline bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// False when the text holds an unpaired surrogate.
inline bool isValidUtf16(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
        else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) return false;
    }
    return true;
}

// UTF-16 to UTF-8; lone surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
std::u16string fromUtf8(std::string_view text);
// UTF-8 that keeps every 16-bit text: a surrogate without its partner is
// written as the three bytes of its own code point, and read back so.
// Text without such surrogates gives plain UTF-8.
std::string toUtf8KeepingSurrogates(std::u16string_view text);
std::u16string fromUtf8KeepingSurrogates(std::string_view text);
// The same into out, which has room for text.size() units (no byte becomes
// more than one); answers the number of units written.
std::size_t decodeUtf8(std::string_view text, char16_t* out);
// The length of the first piece of the bytes, at most `atMost` (taken as 4
// when less) long, that ends where a character may begin: pieces cut so and decoded one
// after another give what the whole decodes to.
std::size_t utf8PieceLength(std::string_view text, std::size_t atMost);
