/*
 * Keeps registry keys as rows of a hive's database, so a handle holds just the shared hive, a row
 * id, the root and its access. walk resolves paths one name at a time from a starting row; open
 * runs it for the root's row and passes the rest of the path to openSubkey. A key's contents are
 * not cached, so getValue and its like ask missing() whether an empty answer means an absent value
 * or a deleted key. walk needs the hive's lock held by its caller, because cached statements and
 * the last inserted row id belong to the connection all threads share.
 */
#include "platform/registry/registrykey.h"

#include "platform/registry/registryhive.h"
#include "platform/registry/registrystatement.h"
#include "platform/registry/registrytransaction.h"

namespace registry {
namespace {

// Roots have a NULL parent, which equals nothing in SQL; ifnull maps it to 0, so one query finds
// roots and subkeys alike.
const char* const kFindKey = "SELECT id FROM keys WHERE ifnull(parent, 0) = ?1 AND name = ?2";
// The reverse mapping: parent 0 is stored as NULL, which makes the key a root.
const char* const kAddKey = "INSERT INTO keys(parent, name) VALUES(nullif(?1, 0), ?2)";
const char* const kKeyAlive = "SELECT 1 FROM keys WHERE id = ?1";
const char* const kParentOf = "SELECT parent IS NULL FROM keys WHERE id = ?1";
const char* const kSubkeys = "SELECT name FROM keys WHERE ifnull(parent, 0) = ?1 ORDER BY name";
const char* const kAnySubkey = "SELECT 1 FROM keys WHERE ifnull(parent, 0) = ?1 LIMIT 1";
// Gathers the start row, then rows whose parent is already gathered. For A with child B and
// grandchild C, one DELETE removes all three.
const char* const kDeleteTree =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id)"
    " DELETE FROM keys WHERE id IN tree";
const char* const kGetValue = "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2";
// A conflict replaces type and data only, so the row keeps the name it was first stored with.
const char* const kSetValue =
    "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data";
const char* const kDeleteValue = "DELETE FROM vals WHERE key = ?1 AND name = ?2";
const char* const kRenameValue = "UPDATE vals SET name = ?3 WHERE key = ?1 AND name = ?2";
const char* const kValueNames = "SELECT name FROM vals WHERE key = ?1 ORDER BY name";

// Calls f with each non-empty name of a "\"-separated path; stops at false.
template <typename F>
bool forEachName(std::u16string_view path, F f)
{
    while (!path.empty()) {
        std::size_t cut = path.find(u'\\');
        std::u16string_view name = path.substr(0, cut);
        if (!name.empty() && !f(name)) return false;
        // The last name has no separator after it. Going on would remove npos + 1 characters,
        // which wraps to 0, and the loop would never end.
        if (cut == std::u16string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return true;
}

Status listNames(Hive& hive, const char* sql, std::int64_t id, std::vector<std::u16string>& out)
{
    out.clear();
    Statement s(hive, sql);
    s.bind(1, id);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back(s.text(0));
    // On Failed, out may already hold some of the names.
    return rc == SQLITE_DONE ? Status::Ok : Status::Failed;
}

} // namespace

// Moves id down the path, one row per name. For "A\B" where A is row 5 and B is missing, B is
// looked up under parent 5 and, with create, inserted there. An empty path gives from itself
// without a query. After a failure id is the last key reached, so callers use it only with Ok.
Status Key::walk(Hive& hive, std::int64_t from, std::u16string_view path, bool create, std::int64_t& id)
{
    Status status = Status::Ok;
    id = from;
    forEachName(path, [&](std::u16string_view name) {
        Statement find(hive, kFindKey);
        find.bind(1, id).bind(2, name);
        int rc = find.step();
        if (rc == SQLITE_ROW) {
            id = find.integer(0);
            return true;
        }
        // Only SQLITE_DONE means that the name is absent; another code must not lead to an insert.
        if (rc != SQLITE_DONE) status = Status::Failed;
        else if (!create) status = Status::NotFound;
        else if (!Statement(hive, kAddKey).bind(1, id).bind(2, name).run()) status = Status::Failed;
        else id = sqlite3_last_insert_rowid(hive.connection());
        return status == Status::Ok;
    });
    return status;
}

Status Key::open(Root root, std::u16string_view path, bool create, Access access, Key& out)
{
    std::shared_ptr<Hive> hive = Hive::forRoot(root);
    if (!hive) {
        out.close();
        // A system without a default-profile hive is a normal case and reads as an absent key; for
        // the user hive, null is an error.
        return root == Root::Users ? Status::NotFound : Status::Failed;
    }
    return open(hive, root, path, create, access, out);
}

Status Key::open(const std::shared_ptr<Hive>& hive, Root root, std::u16string_view path, bool create, Access access,
                 Key& out)
{
    // Closed first, so that a failed open does not leave the previous key in out.
    out.close();
    std::int64_t rootId = 0;
    Status status;
    {
        std::lock_guard lock(hive->mutex());
        status = walk(*hive, 0, rootName(root), false, rootId);
    }
    // The root keys always exist in a writable hive; they are made on first use.
    if (status == Status::NotFound && !hive->isReadOnly()) {
        Transaction tx(hive);
        // Looks again before inserting, since another process may have made the root key after the
        // first walk.
        status = walk(*hive, 0, rootName(root), true, rootId);
    }
    if (status != Status::Ok) return status;
    // The temporary root handle carries the caller's access, so openSubkey applies the same
    // creation rule here as for other handles.
    return Key(hive, rootId, root, access).openSubkey(path, create, access, out);
}

Status Key::openSubkey(std::u16string_view path, bool create, Access access, Key& out) const
{
    if (!hive_) return Status::NotFound;
    std::int64_t id = 0;
    // The check belongs to both attempts: the key can be deleted between them, and with an empty
    // path walk would return the dead id unnoticed.
    auto attempt = [&](bool mayCreate) {
        return isAlive() ? walk(*hive_, id_, path, mayCreate, id) : Status::KeyDeleted;
    };
    Status status;
    {
        std::lock_guard lock(hive_->mutex());
        status = attempt(false);
    }
    // Only making a key takes the hive's write lock, so opening existing keys
    // never waits for another process's writes.
    if (status == Status::NotFound && create) {
        if (access_ == Access::ReadWrite && access == Access::ReadWrite && !hive_->isReadOnly()) {
            Transaction tx(hive_);
            // Starts over from id_, so keys another process has made in the meantime are found
            // instead of being inserted twice.
            status = attempt(true);
        } else {
            // Reached only when the key is missing: with create set, an existing key still opens
            // through a read-only handle or hive.
            status = Status::AccessDenied;
        }
    }
    if (status != Status::Ok) return status;
    out = Key(hive_, id, root_, access);
    return Status::Ok;
}

bool Key::isAlive() const
{
    std::lock_guard lock(hive_->mutex());
    return Statement(*hive_, kKeyAlive).bind(1, id_).step() == SQLITE_ROW;
}

Status Key::checkWritable() const
{
    if (!hive_) return Status::NotFound;
    if (access_ != Access::ReadWrite || hive_->isReadOnly()) return Status::AccessDenied;
    return Status::Ok;
}

Status Key::getValue(std::u16string_view name, Value& out) const
{
    if (!hive_) return Status::NotFound;
    std::lock_guard lock(hive_->mutex());
    Statement s(*hive_, kGetValue);
    s.bind(1, id_).bind(2, name);
    int rc = s.step();
    if (rc == SQLITE_DONE) return missing();
    if (rc != SQLITE_ROW) return Status::Failed;
    out.type = static_cast<std::uint32_t>(s.integer(0));
    // The pointer is valid only until the statement is stepped or reset, so the bytes are copied
    // while s is in scope.
    auto* bytes = static_cast<const std::uint8_t*>(s.blob(1));
    out.data.assign(bytes, bytes + s.bytes(1));
    return Status::Ok;
}

bool Key::hasValue(std::u16string_view name) const
{
    if (!hive_) return false;
    std::lock_guard lock(hive_->mutex());
    return Statement(*hive_, kGetValue).bind(1, id_).bind(2, name).step() == SQLITE_ROW;
}

Status Key::setValue(std::u16string_view name, const Value& value)
{
    if (Status status = checkWritable(); status != Status::Ok) return status;
    std::lock_guard lock(hive_->mutex());
    Statement s(*hive_, kSetValue);
    s.bind(1, id_).bind(2, name).bind(3, value.type).bindBlob(4, value.data.data(), value.data.size());
    int rc = s.step();
    if (rc == SQLITE_DONE) return Status::Ok;
    // The key's foreign-key constraint fails when the key is gone.
    return rc == SQLITE_CONSTRAINT ? missing() : Status::Failed;
}

Status Key::deleteValue(std::u16string_view name)
{
    if (Status status = checkWritable(); status != Status::Ok) return status;
    std::lock_guard lock(hive_->mutex());
    if (!Statement(*hive_, kDeleteValue).bind(1, id_).bind(2, name).run()) return Status::Failed;
    // A DELETE that matches no row still succeeds, so the change count decides. The lock keeps
    // other threads from changing that count first.
    return sqlite3_changes(hive_->connection()) > 0 ? Status::Ok : missing();
}

Status Key::renameValue(std::u16string_view oldName, std::u16string_view newName)
{
    if (Status status = checkWritable(); status != Status::Ok) return status;
    // Both checks and the update share one write transaction, so no other process can take the new
    // name in between. AccessDenied here also stands for a new name already in use.
    Transaction tx(hive_);
    if (!hasValue(oldName)) return missing();
    if (hasValue(newName)) return Status::AccessDenied;
    return Statement(*hive_, kRenameValue).bind(1, id_).bind(2, oldName).bind(3, newName).run() ? Status::Ok
                                                                                                : Status::Failed;
}

Status Key::valueNames(std::vector<std::u16string>& out) const
{
    if (!hive_) return Status::NotFound;
    std::lock_guard lock(hive_->mutex());
    // Without this check a deleted key would look like a key that has no values.
    if (!isAlive()) return Status::KeyDeleted;
    return listNames(*hive_, kValueNames, id_, out);
}

Status Key::subkeyNames(std::vector<std::u16string>& out) const
{
    if (!hive_) return Status::NotFound;
    std::lock_guard lock(hive_->mutex());
    if (!isAlive()) return Status::KeyDeleted;
    return listNames(*hive_, kSubkeys, id_, out);
}

bool Key::hasSubkeys() const
{
    if (!hive_) return false;
    std::lock_guard lock(hive_->mutex());
    return Statement(*hive_, kAnySubkey).bind(1, id_).step() == SQLITE_ROW;
}

bool Key::hasSubkey(std::u16string_view path) const
{
    if (!hive_) return false;
    std::lock_guard lock(hive_->mutex());
    std::int64_t id = 0;
    return walk(*hive_, id_, path, false, id) == Status::Ok;
}

Status Key::deleteSubkey(std::u16string_view path, bool recursive)
{
    if (Status status = checkWritable(); status != Status::Ok) return status;
    Transaction tx(hive_);
    if (!isAlive()) return Status::KeyDeleted;
    std::int64_t id = 0;
    if (Status status = walk(*hive_, id_, path, false, id); status != Status::Ok) return status;
    {
        Statement parent(*hive_, kParentOf);
        if (parent.bind(1, id).step() != SQLITE_ROW) return Status::Failed;
        if (parent.integer(0) != 0) return Status::AccessDenied;   // a root
    }
    // The write transaction keeps other processes from adding a subkey between this check and the
    // delete. Without recursive, the tree query below then covers a single row.
    if (!recursive && Statement(*hive_, kAnySubkey).bind(1, id).step() == SQLITE_ROW) return Status::HasSubkeys;
    return Statement(*hive_, kDeleteTree).bind(1, id).run() ? Status::Ok : Status::Failed;
}

} // namespace registry
