// StrStoreW: cutting the text at characters, endings and path separators.
#include "foundation/strstorew.h"

#include "foundation/pathjoin.h"
#include "foundation/textmatch.h"

#include <cstring>

// Returns the index of the cut, which is also the new length, or -1 with the text unchanged. For
// "a;b;c" and ';' the index is 1, four characters go and "a" remains.
int StrStoreW::truncateAtChar(char16_t ch)
{
    int at = findCharFrom(getText(), ch, 0);
    if (at >= 0) removeFromEnd(static_cast<int>(length) - at);
    return at;
}

int StrStoreW::removeTrailingChar(char16_t ch)
{
    if (length == 0 || getText()[length - 1] != ch) return 0;
    removeFromEnd(1);
    return 1;
}

int StrStoreW::removeChars(int n, flags_t flags)
{
    // Flag 2 takes precedence over the others and ignores n. Text made up only of spaces and '|'
    // is left whole and gives 0.
    if (flags & 2) {
        std::size_t lead = view().find_first_not_of(u" |");
        if (lead == 0 || lead == std::u16string_view::npos) return 0;
        // The extra unit moves the NUL along with the text. With " | ab", lead is 3 and three
        // units move: 'a', 'b' and the NUL.
        std::memmove(buffer, buffer + lead, (length - lead + 1) * sizeof(char16_t));
        length -= static_cast<unsigned>(lead);
        return static_cast<int>(lead);
    }
    if (!(flags & 5) || n < 1 || length == 0) return 0;
    // Returns the number really removed, not n. Past this point n is below length, so the unsigned
    // subtractions cannot wrap.
    if (static_cast<unsigned>(n) >= length) {
        int old = static_cast<int>(length);
        removeFromEnd(old);
        return old;
    }
    if (flags & 4) {
        std::memmove(buffer, buffer + n, (length - n + 1) * sizeof(char16_t));
        length -= static_cast<unsigned>(n);
    } else {
        removeFromEnd(n);
    }
    return n;
}

int StrStoreW::removeSuffixNoCase(const char16_t* ending)
{
    return removeSuffixNoCase(ending, -1);
}

int StrStoreW::removeSuffixNoCase(const char16_t* ending, int endingLength)
{
    if (!ending) return 0;
    // A negative length means the ending is NUL-terminated.
    std::u16string_view e = endingLength < 0 ? std::u16string_view(ending) : std::u16string_view(ending, endingLength);
    if (e.empty() || !TextMatch::endsWith(view(), e, true)) return 0;
    removeFromEnd(static_cast<int>(e.size()));
    return static_cast<int>(e.size());
}

int StrStoreW::removeSuffixNoCase(const StrStoreW& ending)
{
    return removeSuffixNoCase(ending.getText(), static_cast<int>(ending.length));
}

// The query starts at the first '?' of the last path segment; the scan back
// from the end stops at the segment's '/'.
int StrStoreW::removeQueryString()
{
    int cut = -1;
    // cut is overwritten as the scan moves left, so the leftmost '?' of the segment wins:
    // "a/b?x=1?y" is cut at 3 and loses 6 characters.
    for (unsigned i = length; i-- > 0 && getText()[i] != u'/';)
        if (getText()[i] == u'?') cut = static_cast<int>(i);
    if (cut < 0) return 0;
    int removed = static_cast<int>(length) - cut;
    removeFromEnd(removed);
    return removed;
}

// The cut is made at the last '#', and the text handed out includes it. cut must be a different
// string, since it is cleared before the search; it stays empty when there is no '#'.
int StrStoreW::removeFragment(StrStoreW* cut)
{
    if (cut) cut->clear();
    int at = findLastChar(u'#');
    if (at < 0) return 0;
    if (cut) cut->setString(getText() + at);
    int removed = static_cast<int>(length) - at;
    removeFromEnd(removed);
    return removed;
}

// Returns -1 without a usable flag, 0 when nothing was cut and 1 after a cut. Trimming and the
// loss of a trailing separator happen even when the result is 0. Flag 2 wins when both are set.
int StrStoreW::removeLastPathComponent(flags_t flags)
{
    if (!(flags & 3)) return -1;
    const char16_t sep = (flags & 2) ? u'/' : kPathSep;
    trimWhitespace(0);
    // Without this, "a/b/" would lose only its final '/' and not the component "b".
    removeTrailingChar(sep);
    int at = findLastChar(sep);
    if (at < 0) return 0;
    if (at > 0 && getText()[at - 1] == sep) {
        // The doubled separator of a URL scheme or network path: never cut the host.
        const char16_t pair[2] = {sep, sep};
        std::size_t first = view().find(std::u16string_view(pair, 2));
        if (first >= static_cast<std::size_t>(at - 1)) return 0;
    }
    removeFromEnd(static_cast<int>(length) - at);
    return 1;
}

// Works on a bare buffer and only writes a NUL, so a caller that keeps a length must measure
// again, as removeFileName does. The separator is kPathSep, whatever the name says. Without flag 1
// it stays at the end of the text.
bool StrStoreW::removeLastBackslashPart(char16_t* text, flags_t flags)
{
    const char16_t* last = findLastCharPointer(text, kPathSep);
    if (!last) return false;
    text[last - text + ((flags & 1) ? 0 : 1)] = 0;
    return true;
}

bool StrStoreW::removeFileName(flags_t flags)
{
    if (!buffer || !removeLastBackslashPart(buffer, flags)) return false;
    length = static_cast<unsigned>(std::u16string_view(buffer).size());
    return true;
}

bool StrStoreW::removeEnclosingQuotes()
{
    if (length < 2 || getText()[0] != u'"') return false;
    // The next quote closes the text, not the last one, and whatever follows it is dropped too: "a
    // b" c in the string becomes a b.
    int close = findCharFrom(getText(), u'"', 1);
    if (close < 0) return false;
    // The source lies inside this string's own buffer, so the setter has to cope with overlapping
    // text.
    setStringAndStringLength(getText() + 1, close - 1);
    return true;
}
