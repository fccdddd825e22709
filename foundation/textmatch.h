#pragma once
// Matching of 16-bit texts, case-sensitive or by the no-case rule (ASCII
// letters folded). Indexes are in 16-bit units; -1 means not found.

#include <string_view>

namespace TextMatch {

// A NUL-terminated text as a view; null reads as empty.
inline std::u16string_view view(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The text without the whitespace class at both ends.
std::u16string_view trimWhitespace(std::u16string_view text);

bool equal(std::u16string_view a, std::u16string_view b, bool noCase);
bool startsWith(std::u16string_view text, std::u16string_view prefix, bool noCase);
bool endsWith(std::u16string_view text, std::u16string_view ending, bool noCase);

// No-case order: both texts folded to lower case, compared by code unit.
int compareNoCase(std::u16string_view a, std::u16string_view b);

// First occurrence of `find` at or after `from`; an empty `find` is never found.
int find(std::u16string_view text, std::u16string_view find, std::size_t from, bool noCase);
// Last occurrence; an empty `find` is never found.
int findLast(std::u16string_view text, std::u16string_view find, bool noCase);

// Index of the entry of a list (text pointers ended by an empty text) that the
// text equals (or, with `prefix`, begins with), no case; -1 when none.
int findInList(std::u16string_view text, const char16_t* const* list, bool prefix);

} // namespace TextMatch
