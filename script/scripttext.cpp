/*
 * Text helpers on StrStoreW, built on ICU's character properties. appendSourceExcerpt cuts three
 * pieces out of the source, flattens their line breaks and passes the result through
 * removeNonPrintable. That function and trimFiveSpaces build the shorter text apart and store it
 * only when something was removed, while mapCase writes into the buffer in place.
 */
#include "script/scripttext.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>

namespace {

constexpr unsigned ExcerptContext = 40;

// A piece of the source with CR LF, then CR, then LF each written as one space.
void appendWithLineBreaksAsSpaces(StrStoreW& dest, std::u16string_view piece)
{
    std::u16string out;
    out.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        char16_t c = piece[i];
        if (c == u'\r') {
            // CR LF gives one space, but LF CR gives two.
            if (i + 1 < piece.size() && piece[i + 1] == u'\n') ++i;
            out += u' ';
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    dest.append(out.data(), static_cast<int>(out.size()));
}

std::u16string_view cut(std::u16string_view text, long long start, long long count)
{
    // A start before the text shortens the piece: position 10 asks for 40 characters from -30 and
    // gets the first 10. Past the end, substr clamps the count.
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0 || start >= static_cast<long long>(text.size())) return {};
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

bool isFiveSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

} // namespace

void appendSourceExcerpt(StrStoreW& dest, const StrStoreW& source, unsigned position, unsigned length)
{
    std::u16string_view text = source.view();
    StrStoreW excerpt(std::u16string_view{});
    // The subtraction is done in long long, since in unsigned a position below 40 would wrap to a
    // huge start.
    appendWithLineBreaksAsSpaces(excerpt, cut(text, static_cast<long long>(position) - ExcerptContext, ExcerptContext));
    excerpt.append(u" [[[ ");
    appendWithLineBreaksAsSpaces(excerpt, cut(text, position, length));
    excerpt.append(u" ]]] ");
    appendWithLineBreaksAsSpaces(excerpt, cut(text, static_cast<long long>(position) + length, ExcerptContext));
    // Must follow the line break step, or line breaks would be removed as controls and the words
    // around them would join. It runs on the excerpt alone, so what dest already holds is not
    // filtered.
    removeNonPrintable(excerpt);
    dest.append(excerpt);
}

void removeNonPrintable(StrStoreW& text)
{
    std::u16string_view in = text.view();
    std::u16string out;
    out.reserve(in.size());
    const int n = static_cast<int>(in.size());
    for (int i = 0; i < n;) {
        const int start = i;
        UChar32 c;
        U16_NEXT(in.data(), i, n, c);
        // U16_NEXT has moved i past one or two units. It returns an unpaired surrogate as itself,
        // and that is dropped.
        if (!U_IS_SURROGATE(c) && u_isprint(c)) out.append(in.substr(start, i - start));
    }
    if (out.size() != in.size()) text.setStringAndStringLength(out.data(), static_cast<int>(out.size()));
}

void trimFiveSpaces(StrStoreW& text, int mode)
{
    std::u16string_view v = text.view();
    std::size_t begin = 0;
    std::size_t end = v.size();
    if (mode != 2)
        while (begin < end && isFiveSpace(v[begin])) ++begin;
    if (mode != 1)
        while (end > begin && isFiveSpace(v[end - 1])) --end;
    if (begin == 0 && end == v.size()) return;
    // A copy, because v looks into the text that is about to be replaced.
    std::u16string kept(v.substr(begin, end - begin));
    text.setStringAndStringLength(kept.data(), static_cast<int>(kept.size()));
}

void mapCase(StrStoreW& text, bool upper)
{
    char16_t* buffer = text.getBuffer();
    if (!buffer) return;
    const int n = static_cast<int>(text.length);
    for (int i = 0; i < n;) {
        const int start = i;
        UChar32 c;
        U16_NEXT(buffer, i, n, c);
        UChar32 mapped = upper ? u_toupper(c) : u_tolower(c);
        // Only a mapping of the same length is applied, so the text keeps its length.
        if (mapped != c && U16_LENGTH(mapped) == i - start) {
            // U16_APPEND advances its index, so it gets its own; i already stands at the next
            // character.
            int at = start;
            UBool unused = false;
            U16_APPEND(buffer, at, n, mapped, unused);
            (void)unused;
        }
    }
}

bool isBlankText(const StrStoreW& text)
{
    // u_isWhitespace leaves out the no-break space, hence the test for 0xA0.
    return std::all_of(text.view().begin(), text.view().end(),
                       [](char16_t c) { return c == 0xA0 || u_isWhitespace(c); });
}
