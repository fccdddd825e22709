/*
 * Encrypts a text under the user's key into prefixed base64, and reverses it. Both directions get
 * the key from SecretKeyFile::load, which also initialises the library, so it has to come before
 * the random nonce and the cipher calls. The binary box is laid out as nonce, authentication tag
 * and ciphertext, and unprotect cuts it at the same offsets.
 */
#include "platform/secret/protectedtext.h"

#include "foundation/char16.h"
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

} // namespace

ProtectedText::Result ProtectedText::protect(std::u16string_view plain)
{
    SecretKeyFile::Key key;
    std::u16string error;
    if (!SecretKeyFile::load(key, error)) return failure(std::move(error));

    std::string bytes = toUtf8KeepingSurrogates(plain);
    // An empty text still takes 24 + 16 = 40 bytes.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + bytes.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size(), box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    sodium_memzero(bytes.data(), bytes.size());

    std::string encoded(sodium_base64_encoded_len(box.size(), kBase64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), kBase64);
    // The encoded length counts a NUL: 40 bytes give 57, cut here to 56 characters.
    encoded.resize(encoded.size() - 1);   // the terminating NUL

    Result result;
    result.ok = true;
    result.text = std::u16string(kPrefix) + std::u16string(encoded.begin(), encoded.end());
    return result;
}

ProtectedText::Result ProtectedText::unprotect(std::u16string_view protectedText)
{
    // The form is checked before the key is loaded, because load would make a key file when there
    // is none.
    if (protectedText.substr(0, kPrefix.size()) != kPrefix) return notUnprotected();
    std::string encoded;
    for (char16_t c : protectedText.substr(kPrefix.size())) {
        // Narrowing would turn U+0141 into "A" and let a damaged text pass as base64.
        if (c > 0x7F) return notUnprotected();
        encoded += static_cast<char>(c);
    }
    std::vector<unsigned char> box(encoded.size());
    std::size_t boxSize = 0;
    // Without an end pointer, decoding fails on trailing characters it cannot read. The minimum
    // size keeps the two subtractions below from wrapping.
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
    // Wiped before the outcome is tested, so that both exits are covered.
    sodium_memzero(key.data(), key.size());
    if (!opened) return notUnprotected();

    Result result;
    result.ok = true;
    result.text = fromUtf8KeepingSurrogates(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return result;
}
