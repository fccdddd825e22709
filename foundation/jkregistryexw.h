#pragma once
// JkRegistryExW: the gateway of the settings code to the registry. Typed reads
// take the caller's variable holding its built-in default, may write a missing
// value back, and, with the default-user fallback on and the root
// HKEY_CURRENT_USER, take a value the user's key lacks from the same path below
// HKEY_USERS\.DEFAULT (values an administrator pre-set for every user).
//
// Nothing here raises: a failing registry operation gives a false result (a
// write, a delete, an open with creation allowed, a write-back) or leaves the
// caller's variable unchanged (a read).

#include "foundation/strstorew.h"
#include "platform/registry/registrykey.h"

#include <optional>
#include <string>
#include <vector>

class JkRegistryExW {
public:
    static constexpr int FallbackOn = 1;        // a fallback object exists
    static constexpr int FallbackKeyOpen = 2;   // the fallback key belongs to the key opened last

    // Flags of the reads.
    static constexpr int WriteBackMissing = 1;  // readInteger, readString, readStringBuffer
    static constexpr int NoEmptyWriteBack = 2;  // readString, readStringBuffer: never write back an empty text
    static constexpr int NoWriteBack = 0;       // readBool, readFloat: a missing value is not written

    // fallbackWanted bit 1: the default-user fallback is on.
    explicit JkRegistryExW(int fallbackWanted);
    ~JkRegistryExW();
    JkRegistryExW(const JkRegistryExW&) = delete;
    JkRegistryExW& operator=(const JkRegistryExW&) = delete;

    void setDefaultUserFallback(bool on);
    // Closes the keys and switches the fallback; callers of a shared object do
    // this before each use, then set the root key and open a key.
    void reset(bool fallbackOn);
    void closeKey();
    bool close();

    // The root that key paths start from (HKEY_CURRENT_USER when made);
    // changing it closes this object's key.
    registry::Root getRootKey() const { return registry_.root; }
    void setRootKey(registry::Root root);

    // Key paths beginning with "\" start at the root, others at the open key
    // (at the root when none is open).
    bool openKey(const char16_t* keyPath, bool canCreate);
    bool openKeyReadOnly(const char16_t* keyPath);
    bool keyExists(const char16_t* keyPath);
    bool valueExists(const char16_t* name);

    bool readInteger(const char16_t* name, int& value, int readFlags = 0);
    bool readInteger(const char16_t* name, unsigned& value, int readFlags = 0);
    // readBool and readFloat write a missing value back unless told otherwise.
    bool readBool(const char16_t* name, bool& value, int readFlags = WriteBackMissing);
    bool readFloat(const char16_t* name, float& value, int readFlags = WriteBackMissing);
    bool readString(const char16_t* name, StrStoreW& value, int readFlags = 0);
    // The buffer holds the default on entry and at most size - 1 characters
    // after it, the rest NUL-padded.
    bool readStringBuffer(const char16_t* name, char16_t* buffer, int size, int readFlags = 0);

    bool writeInteger(const char16_t* name, int value);
    bool writeBool(const char16_t* name, bool value);
    bool writeFloat(const char16_t* name, float value);
    bool writeString(const char16_t* name, const StrStoreW& text);
    bool writeString(const char16_t* name, const char16_t* text);
    bool writeString(const char16_t* name, std::u16string_view text);   // the platform-string form

    // A value or key that is not there counts as deleted; a refused or failed
    // delete gives false.
    bool deleteValue(const char16_t* name);
    bool deleteKey(const char16_t* keyPath);
    // Renames only when the old value exists and the new name is free.
    void renameValue(const char16_t* oldName, const char16_t* newName);
    // The names of the open key's values, and of the fallback key's when it
    // belongs to the key opened last.
    std::vector<std::u16string> valueNames() const;
    // Deletes the key when it has neither values nor subkeys; true when deleted.
    bool deleteKeyIfEmpty(const char16_t* keyPath);

private:
    // What the platform's registry object holds: the root and the key opened last.
    struct RegistryState {
        registry::Root root = registry::Root::CurrentUser;
        registry::Key key;
    };

    // Opens a key the way paths are read here, without touching the open key.
    registry::Status openFrom(std::u16string_view keyPath, bool canCreate, registry::Access access,
                              registry::Key& out) const;
    // Makes the key at the path the open key; a failed open leaves none open.
    registry::Status openOwnKey(std::u16string_view keyPath, bool canCreate, registry::Access access);
    // Sets flag 2 and opens the path below HKEY_USERS\.DEFAULT in the fallback.
    bool openFallbackKey(std::u16string_view keyPath);
    // The fallback read: decode(value) from this object's key, else from the
    // fallback key; then writeBack() unless the own key had the value.
    template <typename Decode, typename WriteBack>
    bool readWithFallback(const char16_t* name, Decode decode, WriteBack writeBack);
    bool writeValue(const char16_t* name, const registry::Value& value);

    RegistryState registry_;
    JkRegistryExW* fallback = nullptr;
    int flags = 0;
};

// Plain registry calls for the shell integration; root is a predefined key
// and subKey a path below it.

// Deletes the key when it has no subkeys; true also when it did not exist.
bool deleteRegistryKey(registry::Root root, const char16_t* subKey);
// The value as text (any type read as 16-bit units, up to the first NUL);
// none when missing. With writeDefault a missing value is first written as
// defaultText and read again.
std::optional<std::u16string> getRegistryString(const char16_t* name, const char16_t* defaultText,
                                                 registry::Root root, const char16_t* subKey, bool writeDefault);
// The store's text is the default; true with the value's text in the store,
// else false with the store unchanged.
bool getRegistryStringToStore(const char16_t* name, StrStoreW& store, bool writeDefault, registry::Root root,
                              const char16_t* subKey);
// Creates the key and, when name and text are given, writes the text as REG_SZ.
bool setRegistryString(const char16_t* name, const char16_t* text, registry::Root root, const char16_t* subKey);
