#pragma once
// An open key of the registry stand-in. Key paths are names separated by "\"
// (empty names are skipped); key and value names compare without case (ASCII
// letters folded) and keep the spelling they were created with. The empty
// value name is the key's default value. A handle stays usable while its key
// exists; once the key is deleted every operation answers KeyDeleted.

#include "platform/registry/registrytypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class Hive;

class Key {
public:
    Key() = default;

    // Opens root\path in the hive of the root (path empty: the root itself).
    // With create, missing keys along the path are made (this needs
    // ReadWrite access and a writable hive).
    static Status open(Root root, std::u16string_view path, bool create, Access access, Key& out);
    static Status open(const std::shared_ptr<Hive>& hive, Root root, std::u16string_view path, bool create,
                       Access access, Key& out);
    // Opens a key relative to this one; creating needs ReadWrite access of
    // both handles.
    Status openSubkey(std::u16string_view path, bool create, Access access, Key& out) const;

    bool isOpen() const { return hive_ != nullptr; }
    void close() { *this = Key(); }
    Root root() const { return root_; }
    Access access() const { return access_; }

    Status getValue(std::u16string_view name, Value& out) const;
    bool hasValue(std::u16string_view name) const;
    Status setValue(std::u16string_view name, const Value& value);
    Status deleteValue(std::u16string_view name);
    // Renames only when the old value exists and no value has the new name.
    Status renameValue(std::u16string_view oldName, std::u16string_view newName);
    Status valueNames(std::vector<std::u16string>& out) const;

    Status subkeyNames(std::vector<std::u16string>& out) const;
    bool hasSubkeys() const;
    bool hasSubkey(std::u16string_view path) const;
    // Deletes the key at the relative path (empty: this key itself; a root
    // cannot be deleted). Without recursive a key that has subkeys stays
    // (HasSubkeys); with it the subkeys go first.
    Status deleteSubkey(std::u16string_view path, bool recursive);

private:
    Key(std::shared_ptr<Hive> hive, std::int64_t id, Root root, Access access)
        : hive_(std::move(hive)), id_(id), root_(root), access_(access) {}
    static Status walk(Hive& hive, std::int64_t from, std::u16string_view path, bool create, std::int64_t& id);
    bool isAlive() const;
    Status missing() const { return isAlive() ? Status::NotFound : Status::KeyDeleted; }
    Status checkWritable() const;

    std::shared_ptr<Hive> hive_;
    std::int64_t id_ = 0;
    Root root_ = Root::CurrentUser;
    Access access_ = Access::ReadOnly;
};

} // namespace registry
