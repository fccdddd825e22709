// StrStoreW: tests for whitespace and blanks in the text.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

#include <algorithm>

bool StrStoreW::hasNonWhitespace() const
{
    std::u16string_view t = view();
    return std::any_of(t.begin(), t.end(), [](char16_t c) { return !CharClass::isWhitespace(c); });
}

// An empty text gives 0, so this is not the plain opposite of hasNonWhitespace.
int StrStoreW::isAllWhitespace() const
{
    return length > 0 && !hasNonWhitespace() ? 1 : 0;
}

// The bits are alternatives: one satisfied test is enough for 1. Bits 1 and 2 look at the first
// and last character, 4 looks for a SPACE and 8 for whitespace anywhere.
int StrStoreW::hasWhitespace(flags_t flags) const
{
    std::u16string_view t = view();
    if (t.empty()) return 0;
    if ((flags & 1) && CharClass::isBlank(t.front())) return 1;
    if ((flags & 2) && CharClass::isBlank(t.back())) return 1;
    if ((flags & 4) && t.find(u' ') != std::u16string_view::npos) return 1;
    if ((flags & 8) && std::any_of(t.begin(), t.end(), [](char16_t c) { return CharClass::isWhitespace(c); })) return 1;
    return 0;
}

// Kinds are numbers, not bits; kinds 1 to 3 map to the bits 1, 2 and 4 of hasWhitespace.
int StrStoreW::hasWhitespaceOfKind(int kind) const
{
    std::u16string_view t = view();
    if (t.empty()) return 0;
    auto blank = [](char16_t c) { return CharClass::isBlank(c); };
    switch (kind) {
    case 1: return hasWhitespace(1);
    case 2: return hasWhitespace(2);
    case 3: return hasWhitespace(4);
    case 4: return std::any_of(t.begin(), t.end(), blank) ? 1 : 0;
    case 5: {
        // Looks for blanks between words: "a b" gives 1, but in " a " nothing follows the gap and
        // the result is 0.
        auto word = std::find_if_not(t.begin(), t.end(), blank);
        auto gap = std::find_if(word, t.end(), blank);
        return std::find_if_not(gap, t.end(), blank) != t.end() ? 1 : 0;
    }
    default: return 0;
    }
}
