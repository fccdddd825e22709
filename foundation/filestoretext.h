#pragma once
// Character tests and no-case comparisons for the line operations and content
// sniffers of FileStoreW. The no-case rule folds the ASCII letters only.

#include <unicode/uchar.h>

#include <string_view>

namespace filestoretext {

// The wide white-space class of the C library.
inline bool isWideSpace(char16_t c)
{
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return u_isWhitespace(c);
}

inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Negative, 0 or positive, folding ASCII letters to lower case.
inline int compareNoCase(std::u16string_view a, std::u16string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(asciiLower(a[i])) - static_cast<int>(asciiLower(b[i]));
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// True when `text` begins with the lower-case ASCII `word`, without case.
inline bool beginsNoCase(std::u16string_view text, std::string_view word)
{
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (asciiLower(text[i]) != static_cast<char16_t>(word[i])) return false;
    return true;
}

// True when `text` contains the lower-case ASCII `word`, without case.
inline bool containsNoCase(std::u16string_view text, std::string_view word)
{
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (beginsNoCase(text.substr(i), word)) return true;
    return false;
}

} // namespace filestoretext
