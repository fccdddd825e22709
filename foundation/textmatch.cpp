/*
 * Compares, trims and searches 16-bit text held in views, without copying it. equal, startsWith
 * and endsWith check lengths and leave the characters to sameAt; findLast and the no-case find use
 * it too, after a quick test of the first character. Folding works unit by unit and keeps the
 * length, so sizes can be compared before any character is read.
 */
#include "foundation/textmatch.h"

#include "foundation/charclass.h"

using CharClass::foldNoCase;

namespace TextMatch {

namespace {

// Both pointers must have n units to read; there is no length check here.
bool sameAt(const char16_t* a, const char16_t* b, std::size_t n, bool noCase)
{
    if (!noCase) return std::u16string_view(a, n) == std::u16string_view(b, n);
    for (std::size_t i = 0; i < n; ++i)
        if (foldNoCase(a[i]) != foldNoCase(b[i])) return false;
    return true;
}

} // namespace

bool equal(std::u16string_view a, std::u16string_view b, bool noCase)
{
    return a.size() == b.size() && sameAt(a.data(), b.data(), a.size(), noCase);
}

// The result points into the caller's text and lives no longer than it; text of whitespace alone
// comes out empty.
std::u16string_view trimWhitespace(std::u16string_view text)
{
    while (!text.empty() && CharClass::isWhitespace(text.front())) text.remove_prefix(1);
    while (!text.empty() && CharClass::isWhitespace(text.back())) text.remove_suffix(1);
    return text;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix, bool noCase)
{
    return text.size() >= prefix.size() && sameAt(text.data(), prefix.data(), prefix.size(), noCase);
}

bool endsWith(std::u16string_view text, std::u16string_view ending, bool noCase)
{
    return text.size() >= ending.size() &&
           sameAt(text.data() + text.size() - ending.size(), ending.data(), ending.size(), noCase);
}

int compareNoCase(std::u16string_view a, std::u16string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(foldNoCase(a[i])) - static_cast<int>(foldNoCase(b[i]));
        if (d) return d;
    }
    // With no difference in the shared part, the shorter text sorts first: "ab" before "ABC".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int find(std::u16string_view text, std::u16string_view f, std::size_t from, bool noCase)
{
    // Testing from against the size first keeps the unsigned subtraction from wrapping; the last
    // test does the same for `last` below.
    if (f.empty() || from > text.size() || text.size() - from < f.size()) return -1;
    if (!noCase) {
        std::size_t at = text.find(f, from);
        return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
    }
    const char16_t first = foldNoCase(f[0]);
    const char16_t* t = text.data();
    const std::size_t last = text.size() - f.size();
    for (std::size_t i = from; i <= last; ++i)
        if (foldNoCase(t[i]) == first && sameAt(t + i + 1, f.data() + 1, f.size() - 1, true))
            return static_cast<int>(i);
    return -1;
}

int findLast(std::u16string_view text, std::u16string_view f, bool noCase)
{
    if (f.empty() || text.size() < f.size()) return -1;
    const char16_t first = noCase ? foldNoCase(f[0]) : f[0];
    const char16_t* t = text.data();
    // i starts one past the last possible place and is lowered before the body runs: for sizes 5
    // and 2 the first place tried is 3.
    for (std::size_t i = text.size() - f.size() + 1; i-- > 0;) {
        char16_t c = noCase ? foldNoCase(t[i]) : t[i];
        if (c == first && sameAt(t + i + 1, f.data() + 1, f.size() - 1, noCase)) return static_cast<int>(i);
    }
    return -1;
}

int findInList(std::u16string_view text, const char16_t* const* list, bool prefix)
{
    if (!list) return -1;
    // The first fitting entry wins, so with prefix a short entry hides a longer one after it that
    // begins the same way.
    for (int i = 0; list[i] && *list[i]; ++i) {
        std::u16string_view entry(list[i]);
        if (prefix ? startsWith(text, entry, true) : equal(text, entry, true)) return i;
    }
    return -1;
}

} // namespace TextMatch
