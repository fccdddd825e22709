#pragma once
// The vocabulary of the registry stand-in: root keys, value types, access and
// the result of every operation.

#include <cstdint>
#include <string_view>
#include <vector>

namespace registry {

// The predefined keys. HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
// HKEY_CLASSES_ROOT are trees of the user hive; HKEY_USERS is the tree of the
// read-only default-profile hive, whose subkey ".DEFAULT" holds the values an
// administrator pre-sets for every user.
enum class Root { CurrentUser, LocalMachine, ClassesRoot, Users };

// The root's name as it is stored in its hive, e.g. u"HKEY_CURRENT_USER".
std::u16string_view rootName(Root root);

// Value types with the numbers the registry format gives them.
enum ValueType : std::uint32_t {
    TypeNone = 0,
    TypeSz = 1,         // UTF-16LE text with its terminating NUL
    TypeExpandSz = 2,   // the same, holding unexpanded %VARIABLE% references
    TypeBinary = 3,
    TypeDword = 4,      // 4 bytes, little-endian
    TypeMultiSz = 7,    // NUL-terminated texts, then one more NUL
    TypeQword = 11,     // 8 bytes, little-endian
};

// A value as stored: its type and raw bytes.
struct Value {
    std::uint32_t type = TypeNone;
    std::vector<std::uint8_t> data;
};

// What a handle may do with its key.
enum class Access { ReadOnly, ReadWrite };

enum class Status {
    Ok,
    NotFound,       // no such key or value
    AccessDenied,   // a change through a read-only handle or in a read-only hive
    HasSubkeys,     // a non-recursive delete of a key that has subkeys
    KeyDeleted,     // the handle's key was deleted meanwhile
    BadName,        // an empty key name where one is needed
    Failed,         // the database could not be opened or answered with an error
};

} // namespace registry
