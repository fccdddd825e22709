#include "foundation/char16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

void putUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD, or with
// `keep` the three bytes of its own code point.
std::string encodeUtf8(std::u16string_view text, bool keep)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF && !keep) {
            c = 0xFFFD;
        }
        putUtf8(out, c);
    }
    return out;
}

// UTF-8 to UTF-16 into out; with `keep` the three-byte forms of surrogates
// give those surrogates, else U+FFFD.
std::size_t decode(std::string_view text, char16_t* out, bool keep)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    char16_t* d = out;
    for (std::size_t i = 0; i < n;) {
        // Runs of ASCII eight bytes at a time.
        std::uint64_t chunk;
        while (i + 8 <= n && (std::memcpy(&chunk, s + i, 8), (chunk & 0x8080808080808080u) == 0)) {
            for (int k = 0; k < 8; ++k) d[k] = s[i + k];
            d += 8;
            i += 8;
        }
        if (i >= n) break;
        unsigned char b = s[i];
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            *d++ = b;
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            *d++ = u'\uFFFD';
            ++i;
            continue;
        }
        bool ok = i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF && !keep))) ok = false;
        if (!ok) {
            *d++ = u'\uFFFD';
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *d++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *d++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    return static_cast<std::size_t>(d - out);
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    return encodeUtf8(text, false);
}

std::string toUtf8KeepingSurrogates(std::u16string_view text)
{
    return encodeUtf8(text, true);
}

std::size_t decodeUtf8(std::string_view text, char16_t* out)
{
    return decode(text, out, false);
}

std::size_t utf8PieceLength(std::string_view text, std::size_t atMost)
{
    std::size_t cut = std::max<std::size_t>(atMost, 4);
    if (cut >= text.size()) return text.size();
    // A byte other than a continuation byte begins a decoding step; a
    // sequence has at most three continuation bytes, so one three bytes back
    // at most is its lead. Past that the continuation bytes are stray, each a
    // step of its own.
    auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    std::size_t at = cut;
    while (at > 0 && cut - at < 3 && continuation(at)) --at;
    if (!continuation(at)) cut = at;
    return cut;
}

std::u16string fromUtf8(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    out.resize(decode(text, out.data(), false));
    return out;
}

std::u16string fromUtf8KeepingSurrogates(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    out.resize(decode(text, out.data(), true));
    return out;
}
