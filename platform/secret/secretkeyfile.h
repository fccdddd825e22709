#pragma once
// The user's protection key: 32 random bytes in a 0600 file beside the user's
// registry hive (ZORP_CONFIG_HOME moves it with the hive), never inside it.
// The first process that needs the key makes it; the file appears under its
// name only once it is complete and only when no key exists yet, so two
// processes starting at once end up with one key. A key file that exists but
// cannot be read, or has the wrong size, is an error and is never replaced:
// replacing it would make every stored secret unreadable.

#include <array>
#include <string>

class SecretKeyFile {
public:
    static constexpr std::size_t KeySize = 32;
    using Key = std::array<unsigned char, KeySize>;

    // "<folder of the user hive>/protection.key".
    static std::string path();

    // Reads the key, making it first when there is none. On failure `key` is
    // zeroed and `error` names the file and the cause.
    static bool load(Key& key, std::u16string& error);
};
