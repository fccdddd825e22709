// "file:" URLs and file paths, both ways. Paths are written into URLs as
// percent-encoded UTF-8, and escapes are decoded on the way back.

#include "foundation/char16.h"
#include "foundation/hexdigitvalue.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

namespace {

// "%XX" escapes become bytes, the rest stays; the bytes are read as UTF-8.
// "%00" stays as it is: a path cannot hold a NUL.
std::u16string percentDecoded(std::u16string_view text)
{
    std::string bytes;
    std::size_t plain = 0;   // start of the text not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        const int high = text[i] == u'%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            ++i;
            continue;
        }
        bytes += toUtf8(text.substr(plain, i - plain));
        bytes += static_cast<char>(high * 16 + low);
        i += 3;
        plain = i;
    }
    bytes += toUtf8(text.substr(plain));
    return fromUtf8(bytes);
}

// RFC 3986 path characters stay; every other byte of the UTF-8 form is escaped.
bool staysInPath(unsigned char b)
{
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return true;
    return std::u16string_view(u"-._~!$&'()*+,;=:@/").find(static_cast<char16_t>(b)) != std::u16string_view::npos;
}

} // namespace

int PathProcessorW::fileUrlToPath(StrStoreW& text)
{
    std::u16string_view t = text.view();
    if (!TextMatch::startsWith(t, u"file:/", true)) return 0;
    t.remove_prefix(5);
    while (!t.empty() && t.front() == u'/') t.remove_prefix(1);
    std::u16string path(1, kPathSep);
    path += percentDecoded(t);
    text.setStringAndStringLength(path.c_str(), static_cast<int>(path.size()));
    return 1;
}

void PathProcessorW::pathToFileUrl(StrStoreW& result, const char16_t* path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::u16string_view p = TextMatch::view(path);
    std::u16string url = u"file://";
    if (p.empty() || p.front() != kPathSep) url.push_back(u'/');
    for (unsigned char b : toUtf8(p)) {
        if (staysInPath(b)) {
            url.push_back(b);
        } else {
            url.push_back(u'%');
            url.push_back(static_cast<char16_t>(kHex[b >> 4]));
            url.push_back(static_cast<char16_t>(kHex[b & 15]));
        }
    }
    result.setStringAndStringLength(url.c_str(), static_cast<int>(url.size()));
}
