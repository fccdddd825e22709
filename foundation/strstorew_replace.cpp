// StrStoreW: replacing occurrences of a text.
#include "foundation/strstorew.h"

#include "foundation/textmatch.h"

namespace {

// Rebuilds `s` with `find` replaced from `start` on; matches never overlap and
// inserted text is not searched again. The new buffer is taken over only when
// something was replaced.
int replaceFrom(StrStoreW& s, std::u16string_view find, std::u16string_view replacement, bool caseSensitive,
                unsigned start, bool firstOnly)
{
    if (s.length == 0 || find.empty() || start >= s.length) return 0;
    std::u16string_view text = s.view();
    // Room for one replacement. The sum is signed since find may be longer than the text: length
    // 3, find 5 and an empty replacement give -2, which becomes 0.
    long long sized = static_cast<long long>(s.length) + static_cast<long long>(replacement.size()) -
                      static_cast<long long>(find.size());
    StrStoreW out(0, static_cast<unsigned>(sized > 0 ? sized : 0) + 1);
    int count = 0;
    std::size_t copied = 0;
    // The start index applies to the first search; later ones resume behind the last match.
    // Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
    for (int at = TextMatch::find(text, find, start, !caseSensitive); at >= 0;
         at = TextMatch::find(text, find, copied, !caseSensitive)) {
        out.append(text.data() + copied, static_cast<int>(at - copied));
        out.append(replacement.data(), static_cast<int>(replacement.size()));
        copied = at + find.size();
        ++count;
        if (firstOnly) break;
    }
    if (count == 0) return 0;
    out.append(text.data() + copied, static_cast<int>(text.size() - copied));
    // Until here text still looks into the old buffer of s, so the takeover must follow the last
    // append.
    s.takeOver(out);
    return count;
}

} // namespace

int StrStoreW::replaceString(const char16_t* find, const char16_t* replacement, int caseSensitive, int firstOnly)
{
    return replaceFrom(*this, TextMatch::view(find), TextMatch::view(replacement), caseSensitive != 0, 0,
                       firstOnly != 0);
}

// Returns the number of replacements; a negative start searches from the beginning.
int StrStoreW::replaceStringFrom(const StrStoreW& find, const StrStoreW& replacement, int caseSensitive, int start,
                                 int firstOnly)
{
    std::u16string f(find.view()), r(replacement.view());   // either may be this string
    return replaceFrom(*this, f, r, caseSensitive != 0, start < 0 ? 0 : static_cast<unsigned>(start),
                       firstOnly != 0);
}

// Returns -1 for an empty search text, 0 for no match and 1 after replacing.
int StrStoreW::replaceLastNoCase(const char16_t* find, const char16_t* replacement)
{
    std::u16string_view f = TextMatch::view(find);
    if (f.empty()) return -1;
    int at = TextMatch::findLast(view(), f, true);
    if (at < 0) return 0;
    std::u16string_view r = TextMatch::view(replacement);
    // A match was found, so f is no longer than this string and the unsigned subtraction cannot
    // wrap.
    StrStoreW out(0, static_cast<unsigned>(length - f.size() + r.size() + 1));
    out.append(getText(), at);
    out.append(r.data(), static_cast<int>(r.size()));
    // The tail begins behind the matched text, at + f.size(), whatever the length of the
    // replacement.
    out.append(getText() + at + f.size(), static_cast<int>(length - at - f.size()));
    takeOver(out);
    return 1;
}
