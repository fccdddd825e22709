#pragma once
// Texts protected for the current user, such as stored passwords. The result
// is printable ASCII: "zp1:" followed by the base64 of a random nonce and the
// secretbox of the text's UTF-8 under the user's key (SecretKeyFile); a
// surrogate without its partner is kept as the UTF-8 form of its own code
// point, so every text comes back as it was. When the
// key cannot be read or made, nothing is produced and the error says why, so
// a caller never falls back to storing the text in the clear. A text
// protected under another key, damaged or of another form is reported as not
// unprotected.

#include <string>
#include <string_view>

class ProtectedText {
public:
    struct Result {
        bool ok = false;
        std::u16string text;    // the protected or the plain text when ok
        std::u16string error;   // the reason when not ok
    };

    static Result protect(std::u16string_view plain);
    static Result unprotect(std::u16string_view protectedText);
};
