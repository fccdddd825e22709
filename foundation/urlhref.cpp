/*
 * Copies an address character by character and percent-encodes those that would break a link,
 * leaving valid escapes alone, so a second pass over the result changes nothing.
 */
#include "foundation/urlhref.h"

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool mustBeEncoded(char16_t c)
{
    return c < 0x20 || c == 0x7f || std::u16string_view(u" \"<>`{}|^\\").find(c) != std::u16string_view::npos;
}

} // namespace

std::u16string hrefAddress(std::u16string_view address)
{
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    std::u16string href;
    href.reserve(address.size());
    bool fragment = false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char16_t c = address[i];
        const bool escapeOk = c == u'%' && i + 2 < address.size() && isHexDigit(address[i + 1]) &&
                              isHexDigit(address[i + 2]);
        // Taken before fragment is set, so the first '#' stays: "a#b#c" becomes "a#b%23c".
        const bool secondHash = c == u'#' && fragment;
        if (c == u'#') fragment = true;
        if (mustBeEncoded(c) || (c == u'%' && !escapeOk) || secondHash) {
            href.push_back(u'%');
            // Only characters below 0x80 get here, so two digits are enough: a bare '%' is 0x25
            // and becomes "%25".
            href.push_back(Hex[(c >> 4) & 15]);
            href.push_back(Hex[c & 15]);
        } else {
            href.push_back(c);
        }
    }
    return href;
}
