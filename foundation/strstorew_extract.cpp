// StrStoreW: substrings, context excerpts, ellipsis and plurals.
#include "foundation/strstorew.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {

// Mode 1 drops CR and LF; mode 2 turns CR LF, a lone CR and a lone LF into one SPACE each.
std::u16string lineBreaksOut(std::u16string_view piece, int mode)
{
    std::u16string out;
    out.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        char16_t c = piece[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        if (mode == 2) out += u' ';
        // Stepping over the LF of a CR LF pair keeps it from adding a second SPACE: "a", CR, LF,
        // "b" becomes "a b". In the order LF CR each break gives its own SPACE.
        if (mode == 2 && c == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n') ++i;
    }
    return out;
}

// An index computed beyond the int range, brought back to its nearer end.
int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

// A negative count takes the rest of the text from start on. Modes other than 1 and 2 copy line
// breaks unchanged.
void StrStoreW::getMidString(StrStoreW& dest, int start, int count, int mode) const
{
    if (start < 0) {
        if (count != -1) {
            // A negative start uses up part of count: start -30 with count 40 gives the first 10
            // characters. If nothing is left, dest must be emptied here, because a negative count
            // passed on would take the whole text. The sum is 64-bit since two large negative
            // values would overflow an int.
            const std::int64_t shortened = std::int64_t{count} + start;
            if (shortened < 0) {
                dest.clear();
                return;
            }
            count = static_cast<int>(shortened);
        }
        start = 0;
    }
    if (static_cast<unsigned>(start) >= length) {
        dest.clear();
        return;
    }
    std::u16string_view piece = view().substr(start);
    if (count >= 0 && static_cast<unsigned>(count) < piece.size()) piece = piece.substr(0, count);
    if (mode == 1 || mode == 2) {
        std::u16string clean = lineBreaksOut(piece, mode);
        dest.setStringAndStringLength(clean.c_str(), static_cast<int>(clean.size()));
    } else {
        dest.setStringAndStringLength(piece.data(), static_cast<int>(piece.size()));
    }
}

// Both indexes are inclusive, and a negative or too large last means the last character. An empty
// source makes last -1, so first exceeds it and the result is empty.
void StrStoreW::setStringFromIndexes(const StrStoreW& source, int first, int last)
{
    int end = static_cast<int>(source.length) - 1;
    if (last < 0 || last > end) last = end;
    if (first < 0) first = 0;
    if (first > last) {
        clear();
        return;
    }
    setStringAndStringLength(source.getText() + first, last - first + 1);
}

void StrStoreW::getPrintableSubString(StrStoreW& dest, int first, int last) const
{
    dest.setStringFromIndexes(*this, first, last);
    dest.removeNonPrintable();
}

void StrStoreW::getContextExcerpt(StrStoreW& dest, int start, int count) const
{
    StrStoreW before, part, after;
    // The sums are formed in 64 bits and clamped, as start - 40 or start + count could overflow.
    // Near the beginning getMidString shortens the piece: start 10 asks for 40 characters from -30
    // and gets characters 0 to 9.
    getMidString(before, clampToInt(std::int64_t{start} - 40), 40, 2);
    getMidString(part, start, count, 2);
    getMidString(after, clampToInt(std::int64_t{start} + count), 40, 2);
    // The 11 is the two markers of 5 characters each plus one.
    StrStoreW out(0, before.length + part.length + after.length + 11);
    out.append(before);
    out.append(u" [[[ ", 5);
    out.append(part);
    out.append(u" ]]] ", 5);
    out.append(after);
    out.removeNonPrintable();
    // All pieces are read before dest changes, so dest may be this string itself.
    dest.takeOver(out);
}

// The size of n is the length of the result, dots included; its sign picks the end that is kept.
// "abcdefgh" becomes "ab..." for 5 and "...gh" for -5. For 0 the whole length is removed.
void StrStoreW::truncateWithEllipsis(int n)
{
    // Negated as long long because -INT_MIN does not fit an int.
    unsigned limit = n < 0 ? static_cast<unsigned>(-static_cast<long long>(n)) : static_cast<unsigned>(n);
    if (length <= limit) return;
    if (n >= 4) {
        removeFromEnd(static_cast<int>(length) - (n - 3));
        append(u"...", 3);
    } else if (n <= -4) {
        StrStoreW out(0, limit + 1);
        out.append(u"...", 3);
        out.append(getText() + length - (limit - 3), static_cast<int>(limit - 3));
        takeOver(out);
    } else {
        // 1 to 3 keep the first n characters; -3 to -1 keep the first -n.
        removeFromEnd(static_cast<int>(length - limit));
    }
}

// A null word gives an empty string; a count of 0 or below also takes the "s".
StrStoreW StrStoreW::pluralize(const char16_t* word, int count)
{
    StrStoreW out;
    if (!word) return out;
    out.setString(word);
    if (count != 1) out.appendChar(u's');
    return out;
}
