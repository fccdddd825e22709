#include "platform/secret/protectedtext.h"

#include "platform/secret/secretkeyfile.h"

#include <sodium.h>

#include <vector>

namespace {

constexpr std::u16string_view kPrefix = u"zp1:";
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

ProtectedText::Result failure(std::u16string error)
{
    ProtectedText::Result result;
    result.error = std::move(error);
    return result;
}

ProtectedText::Result notUnprotected()
{
    return failure(u"The protected text cannot be unprotected: it was not protected for this user or it is damaged.");
}

void putUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text as UTF-8, except that a surrogate without its partner is written
// as the three bytes of its own code point, so that any 16-bit text, also a
// damaged one, comes back as it was. Text without such surrogates gives
// plain UTF-8, as texts protected earlier hold.
std::string keptBytes(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        putUtf8(out, c);
    }
    return out;
}

// The text of bytes keptBytes made (they were sealed, so they are its own).
std::u16string keptText(std::string_view bytes)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        const std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > n) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        i += length;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace

ProtectedText::Result ProtectedText::protect(std::u16string_view plain)
{
    SecretKeyFile::Key key;
    std::u16string error;
    if (!SecretKeyFile::load(key, error)) return failure(std::move(error));

    std::string bytes = keptBytes(plain);
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + bytes.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size(), box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    sodium_memzero(bytes.data(), bytes.size());

    std::string encoded(sodium_base64_encoded_len(box.size(), kBase64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), kBase64);
    encoded.resize(encoded.size() - 1);   // the terminating NUL

    Result result;
    result.ok = true;
    result.text = std::u16string(kPrefix) + std::u16string(encoded.begin(), encoded.end());
    return result;
}

ProtectedText::Result ProtectedText::unprotect(std::u16string_view protectedText)
{
    if (protectedText.substr(0, kPrefix.size()) != kPrefix) return notUnprotected();
    std::string encoded;
    for (char16_t c : protectedText.substr(kPrefix.size())) {
        if (c > 0x7F) return notUnprotected();
        encoded += static_cast<char>(c);
    }
    std::vector<unsigned char> box(encoded.size());
    std::size_t boxSize = 0;
    if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &boxSize, nullptr, kBase64) != 0 ||
        boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return notUnprotected();

    SecretKeyFile::Key key;
    std::u16string error;
    if (!SecretKeyFile::load(key, error)) return failure(std::move(error));

    const std::size_t cipherSize = boxSize - crypto_secretbox_NONCEBYTES;
    std::string bytes(cipherSize - crypto_secretbox_MACBYTES, '\0');
    const bool opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(bytes.data()),
                                                   box.data() + crypto_secretbox_NONCEBYTES, cipherSize, box.data(),
                                                   key.data()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!opened) return notUnprotected();

    Result result;
    result.ok = true;
    result.text = keptText(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return result;
}
