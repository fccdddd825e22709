// Form encoding and percent decoding of URL text.

#include "foundation/strstorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/hexdigitvalue.h"

#include <string>
#include <string_view>

namespace {

// The bytes that form encoding keeps as they are; '~' and bytes from 0x80 up are not among them,
// so they become escapes.
bool isUnreservedByte(unsigned char b)
{
    return b == '-' || b == '.' || b == '_' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           (b >= 'a' && b <= 'z');
}

std::string utf8Bytes(const char16_t* text, std::size_t count)
{
    std::string bytes;
    CodePage::fromUtf16(CodePage::Utf8, text, count, bytes);
    return bytes;
}

} // namespace

StrStoreW& StrStoreW::setStringUrlEncoded(const char16_t* text)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    // The bytes are a copy, so text may point into this store, which changes only at takeOver. "a
    // é" becomes "a+%C3%A9".
    std::string bytes = utf8Bytes(text ? text : u"", u16len(text));
    StrStoreW out(0, static_cast<unsigned>(bytes.size()) * 3 + 1);
    for (unsigned char b : bytes) {
        if (b == ' ') {
            out.appendChar(u'+');
        } else if (isUnreservedByte(b)) {
            out.appendChar(b);
        } else {
            const char16_t escape[3] = {u'%', hex[b >> 4], hex[b & 15]};
            out.append(escape, 3);
        }
    }
    takeOver(out);
    return *this;
}

// Gives the decoded byte at position, or 0 when there is nothing to decode; extraLength counts the
// characters after the first one. "%41" gives 4 * 16 + 1 = 65 and an extra length of 2. "%00" also
// gives 0, though its extra length is 2.
int StrStoreW::decodePercentEscape(const char16_t* text, unsigned position, unsigned* extraLength)
{
    if (extraLength) *extraLength = 0;
    if (!text) return 0;
    const char16_t* p = text + position;
    if (*p == u'+') return u' ';
    if (*p != u'%') return 0;
    int high = hexDigitValue(p[1]);
    int low = high < 0 ? -1 : hexDigitValue(p[2]);
    if (low < 0) return 0;
    if (extraLength) *extraLength = 2;
    return high * 16 + low;
}

int StrStoreW::countBadPercentEscapes() const
{
    int bad = 0;
    const char16_t* t = getText();
    for (unsigned i = 0; i < length; ++i)
        if (t[i] == u'%' && (hexDigitValue(t[i + 1]) < 0 || hexDigitValue(t[i + 2]) < 0)) ++bad;
    return bad;
}

// Characters up to U+00FF stand for the byte of their code; a character above
// it is kept as its UTF-8 bytes, so text already decoded in part survives.
int StrStoreW::urlDecode(flags_t flags)
{
    const bool plusIsSpace = !(flags & 1);
    std::u16string_view s = view();
    // The result when nothing is decoded: with flag 2 the method returns a count, otherwise 0 for
    // changed and 1 for unchanged.
    const int none = (flags & 2) ? 0 : 1;
    if (s.find(u'%') == std::u16string_view::npos && !(plusIsSpace && s.find(u'+') != std::u16string_view::npos))
        return none;
    std::string bytes;
    bytes.reserve(s.size());
    int decoded = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'%' || (c == u'+' && plusIsSpace)) {
            unsigned extra = 0;
            // A '%' without two digits, and "%00", give 0 and fall through to be copied as they
            // stand.
            if (int b = decodePercentEscape(s.data(), static_cast<unsigned>(i), &extra)) {
                bytes.push_back(static_cast<char>(b));
                i += extra;
                ++decoded;
                continue;
            }
        }
        if (c <= 0xFF) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        // The run is converted as a whole so that a surrogate pair is not split.
        std::size_t run = i;
        while (run < s.size() && s[run] > 0xFF) ++run;
        bytes += utf8Bytes(s.data() + i, run - i);
        i = run - 1;
    }
    // With nothing decoded the text stays as it was, and its characters up to U+00FF are not
    // reread as UTF-8 bytes.
    if (!decoded) return none;
    setStringFromCodePage(bytes.data(), static_cast<std::int64_t>(bytes.size()), CodePage::Utf8);
    return (flags & 2) ? decoded : 0;
}
