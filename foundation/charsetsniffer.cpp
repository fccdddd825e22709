// The character-set sniffer: byte-order marks, the XML declaration, an HTML
// meta charset and a CSS @charset rule, over the start of a byte buffer.

#include "foundation/filestorew.h"

#include "foundation/char16.h"
#include "foundation/charclass.h"

#include <cstring>

namespace {

// A byte taken as the character of the same value (Latin-1).
char16_t widen(char c)
{
    return static_cast<unsigned char>(c);
}

bool asciiEqualNoCase(char a, char b)
{
    return CharClass::foldNoCase(widen(a)) == CharClass::foldNoCase(widen(b));
}

// The C library's isspace in the "C" locale.
bool isCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool beginsNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (!*text || !asciiEqualNoCase(*text, *prefix)) return false;
    return true;
}

// First no-case occurrence of `word` in [from, end) (end null: up to the NUL).
const char* findNoCase(const char* from, const char* end, const char* word)
{
    std::size_t n = std::strlen(word);
    for (const char* p = from; *p && (!end || p + n <= end); ++p)
        if (beginsNoCase(p, word)) return p;
    return nullptr;
}

bool isLetter(char c)
{
    return CharClass::isLetter(widen(c));
}

// The bytes of a charset name, each taken as one character.
bool lookUp(const char* first, const char* last, int& codePage)
{
    std::u16string name;
    for (const char* p = first; p < last; ++p) name += widen(*p);
    int found = StrStoreW::charsetToCodePage(name.c_str());
    if (found < 0) return false;
    codePage = found;
    return true;
}

// The encoding of an XML declaration that closes with "?>" on its first line;
// the name must stand in double quotes.
bool fromXmlDeclaration(const char* text, int& codePage)
{
    const char* q = text + 5;
    while (*q && *q != '\n' && *q != '\r' && *q != '?' && q[1] != '>') ++q;
    if (*q != '?' || q[1] != '>') return false;
    const char* end = q + 2;
    const char* encoding = findNoCase(text, end, "encoding");
    if (!encoding) return false;
    const char* open = static_cast<const char*>(std::memchr(encoding, '"', static_cast<std::size_t>(end - encoding)));
    if (!open) return false;
    const char* close = static_cast<const char*>(std::memchr(open + 1, '"', static_cast<std::size_t>(end - open - 1)));
    if (!close) return false;
    return lookUp(open + 1, close, codePage);
}

// The name behind the first "charset=" that follows a "<meta" beyond the
// first character; it must begin within 32 bytes of the "=".
bool fromMetaCharset(const char* text, int& codePage)
{
    const char* meta = findNoCase(text, nullptr, "<meta");
    if (!meta || meta == text) return false;
    const char* charset = findNoCase(meta, nullptr, "charset=");
    if (!charset || charset == meta) return false;
    const char* window = charset + 8;
    std::size_t n = strnlen(window, 32);
    const char* end = window + n;
    const char* p = window;
    while (p < end && isCSpace(*p)) ++p;
    if (p == end || !(isLetter(*p) || *p == '"' || *p == '\'')) return false;
    if (*p == '"' || *p == '\'') ++p;
    const char* name = p;
    while (p < end && (isLetter(*p) || (*p >= '0' && *p <= '9') || *p == '-' || *p == '_')) ++p;
    return lookUp(name, p, codePage);
}

// The double-quoted name of a leading @charset rule, on its first line.
bool fromCssCharset(const char* text, int& codePage)
{
    if (std::strncmp(text, "@charset", 8) != 0) return false;
    const char* lineEnd = text + std::strcspn(text, "\r\n");
    const char* open = static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(lineEnd - text)));
    if (!open) return false;
    const char* close = static_cast<const char*>(std::memchr(open + 1, '"', static_cast<std::size_t>(lineEnd - open - 1)));
    if (!close) return false;
    return lookUp(open + 1, close, codePage);
}

} // namespace

bool detectCharset(const char* buffer, int& codePage, int mode)
{
    if (!buffer) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        codePage = 65001;
        return true;
    }
    if (b[0] == 0xFF && b[1] == 0xFE) {
        codePage = 1200;
        return true;
    }
    if (b[0] == 0xFE && b[1] == 0xFF) {
        codePage = 1201;
        return true;
    }
    const char* text = buffer;
    while (isCSpace(*text)) ++text;
    if (std::strncmp(text, "<?xml", 5) == 0) return fromXmlDeclaration(text, codePage);
    if (mode == 1 || beginsNoCase(text, "<!DOCTYPE ") || beginsNoCase(text, "<html") || beginsNoCase(text, "<?php"))
        return fromMetaCharset(text, codePage);
    return fromCssCharset(text, codePage);
}

int detectCharsetInBuffer(const char* buffer, int mode)
{
    int codePage = -1;
    if (detectCharset(buffer, codePage, mode)) return codePage;
    if (buffer && isMultiByteUtf8(reinterpret_cast<const unsigned char*>(buffer), std::strlen(buffer)))
        return 65001;
    return -1;
}

int detectCharsetInFile(const char16_t* fileName, int mode)
{
    if (!fileName || !*fileName) return -1;
    std::FILE* file = std::fopen(toUtf8(fileName).c_str(), "r");
    if (!file) return -1;
    char buffer[1024];
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[n] = 0;
    // Only the start was read: the UTF-8 rule needs the whole text, so the
    // loader's own check of the whole file decides it.
    int codePage = -1;
    return detectCharset(buffer, codePage, mode) ? codePage : -1;
}

bool isMultiByteUtf8(const unsigned char* s, std::size_t n)
{
    bool multiByte = false;
    for (std::size_t i = 0; i < n;) {
        unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multiByte = true;
        i += len;
    }
    return multiByte;
}
