// Writing text for markup: HTML encoding, numeric references, doubled quotes
// and the removal of tags.

#include "foundation/strstorew.h"

#include "foundation/char16.h"
#include "foundation/numberformat.h"

#include <string_view>

// Counts the characters to replace before writing anything. Text that needs no change is stored
// directly, and only the other case pays for a second store. The source stays readable until
// takeOver, because the result is built apart from dest.
StrStoreW& StrStoreW::htmlEncode(StrStoreW& dest, const char16_t* source, int* count, flags_t flags)
{
    // Flag 2 leaves '<' and '>' alone, 8 brings '<' back and 4 leaves quotes alone. The value 10
    // (2 + 8) therefore encodes '&', '<' and '"' but not '>'.
    const bool lt = !(flags & 2) || (flags & 8);
    const bool gt = !(flags & 2);
    const bool quot = !(flags & 4);
    std::u16string_view s(source ? source : u"");
    int replaced = 0;
    for (char16_t c : s)
        if (c == u'&' || (lt && c == u'<') || (gt && c == u'>') || (quot && c == u'"')) ++replaced;
    if (count) *count = replaced;
    if (!replaced) {
        dest.setStringAndStringLength(s.data(), static_cast<int>(s.size()));
        return dest;
    }
    // The longest reference, &quot;, puts six characters in place of one, so 5 more per
    // replacement is enough, plus 1 for the terminator.
    StrStoreW out(0, static_cast<unsigned>(s.size()) + 5 * static_cast<unsigned>(replaced) + 1);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t* ref = s[i] == u'&'           ? u"&amp;"
                              : (lt && s[i] == u'<')   ? u"&lt;"
                              : (gt && s[i] == u'>')   ? u"&gt;"
                              : (quot && s[i] == u'"') ? u"&quot;"
                                                       : nullptr;
        if (!ref) continue;
        // Copies the unchanged run since the last replacement. For a<b, i = 1 appends "a" and
        // "&lt;", copied becomes 2, and the append after the loop adds "b".
        out.append(s.data() + copied, static_cast<int>(i - copied));
        out.append(ref);
        copied = i + 1;
    }
    out.append(s.data() + copied, static_cast<int>(s.size() - copied));
    dest.takeOver(out);
    return dest;
}

// A null source counts as empty whatever its length, and a negative length means the text ends at
// its terminator. The count receives the references written, not the characters kept.
StrStoreW& StrStoreW::setStringAsCharacterReferences(const char16_t* source, int sourceLength, int* count,
                                                     flags_t flags)
{
    std::u16string_view s(source ? source : u"", !source ? 0 : sourceLength < 0 ? u16len(source) : sourceLength);
    StrStoreW out(0, static_cast<unsigned>(s.size()) + 1);
    int written = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // With flag 1, ASCII characters stay as they are and a NUL is dropped. Neither adds to the
        // count.
        if ((flags & 1) && c < 128) {
            if (c) out.appendChar(static_cast<char16_t>(c));
            continue;
        }
        // Joins a surrogate pair into one code point, and ++i steps over the second half. D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as &#128512;.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        out.append(u"&#", 2);
        std::u16string digits = formatUnsigned(c);
        out.append(digits.c_str(), static_cast<int>(digits.size()));
        out.appendChar(u';');
        ++written;
    }
    if (count) *count = written;
    takeOver(out);
    return *this;
}

int StrStoreW::removeTags()
{
    std::u16string_view s = view();
    if (s.find(u'<') == std::u16string_view::npos) return 0;
    // The result needs a store of its own, since s still views this store's buffer.
    StrStoreW out(0, length + 1);
    int tags = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t open = s.find(u'<', i);
        if (open == std::u16string_view::npos) open = s.size();
        out.append(s.data() + i, static_cast<int>(open - i));
        if (open == s.size()) break;
        ++tags;
        char16_t quote = 0;
        for (i = open + 1; i < s.size(); ++i) {
            // A '>' inside quotes does not end the tag, and only the quote character that opened
            // the quotes closes them. <a title="x>y">z leaves "z" and counts one tag.
            if (quote) {
                if (s[i] == quote) quote = 0;
            } else if (s[i] == u'"' || s[i] == u'\'') {
                quote = s[i];
            } else if (s[i] == u'>') {
                break;
            }
        }
        ++i;   // behind the '>', or past the end when the tag is not closed
    }
    takeOver(out);
    return tags;
}

// Returns the source itself when it is null or holds no quote, and dest is then left untouched.
// Callers must use the returned pointer rather than dest.
const char16_t* StrStoreW::doubleQuotes(StrStoreW& dest, const char16_t* source)
{
    if (!source) return source;
    std::u16string_view s(source);
    if (s.find(u'"') == std::u16string_view::npos) return source;
    StrStoreW out(0, static_cast<unsigned>(s.size()) + 1);
    for (char16_t c : s) {
        out.appendChar(c);
        if (c == u'"') out.appendChar(c);
    }
    dest.takeOver(out);
    return dest.getText();
}
