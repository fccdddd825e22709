/*
 * Trims text, compares prefixes and cuts path components without any knowledge of URL syntax. The
 * cutting step relies on the trimming one, so trailing whitespace cannot hide a closing separator.
 */
#include "foundation/pathtextops.h"

#include <unicode/uchar.h>

namespace pathtext {

namespace {

bool isWhitespace(char16_t c)
{
    // Below U+0100 this test alone decides, so a no-break space (U+00A0) is not trimmed.
    if (c < 0x100) return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(c);
}

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

std::u16string_view view(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isWhitespace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhitespace(text.back())) text.remove_suffix(1);
    return text;
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (foldAscii(text[i]) != foldAscii(prefix[i])) return false;
    return true;
}

int removeLastPathComponent(std::u16string& text, char16_t sep)
{
    // The trimming and the dropped separator remain in the text even when 0 is returned.
    text = std::u16string(trimmed(text));
    if (!text.empty() && text.back() == sep) text.pop_back();
    std::size_t last = text.rfind(sep);
    if (last == std::u16string::npos) return 0;
    if (last > 0 && text[last - 1] == sep) {
        std::size_t firstDoubled = text.find(std::u16string{sep, sep});
        if (firstDoubled + 1 >= last) return 0;
    }
    text.erase(last);
    return 1;
}

} // namespace pathtext
