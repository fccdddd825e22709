#include "platform/registry/registryhive.h"

#include "platform/registry/privatefile.h"
#include "platform/registry/registrylocation.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace registry {
namespace {

// Keys form trees below their roots (parent NULL); names compare without case
// (ASCII letters folded) and keep their spelling. Key ids are never reused, so
// a handle to a deleted key cannot reach a newer one.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE);"
    "CREATE UNIQUE INDEX IF NOT EXISTS key_names ON keys(ifnull(parent, 0), name);"
    "CREATE INDEX IF NOT EXISTS key_parents ON keys(parent);"
    "CREATE TABLE IF NOT EXISTS vals("
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY(key, name)) WITHOUT ROWID;";

// Creates a missing hive file as 0600 before SQLite opens it; SQLite gives its
// WAL and shared-memory files the permissions of the database file. A file
// already there is left unopened: it may be held by a connection of this
// process (the engine keeps one of its own), whose locks a close would drop,
// and another process closing its last connection would then take the WAL
// and everything written to it since.
bool createPrivateFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    if (!makeParentFolders(path)) return false;
    const int error = makePrivateFileOnce(path, {});
    return error == 0 || error == EEXIST;
}

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::weak_ptr<Hive>>& cache()
{
    static std::map<std::string, std::weak_ptr<Hive>> hives;
    return hives;
}

// The hive of each mode opened last stays open between uses, so that the
// settings code, which opens and closes keys all the time, does not reopen
// the database each time.
std::shared_ptr<Hive>& lastOpened(Hive::Mode mode)
{
    static std::shared_ptr<Hive> hives[2];
    return hives[mode == Hive::Mode::ReadOnly ? 1 : 0];
}

// A connection inherited through fork belongs to the parent: the child never
// uses or closes it, so its last reference is left behind on purpose.
void abandonIfInherited(std::shared_ptr<Hive>& hive, int process)
{
    if (hive && hive->process() != process) new std::shared_ptr<Hive>(std::move(hive));
}

} // namespace

std::shared_ptr<Hive> Hive::open(const std::string& path, Mode mode)
{
    if (path.empty()) return nullptr;
    std::string cacheKey = path + (mode == Mode::ReadOnly ? "\n1" : "\n0");
    std::lock_guard lock(cacheMutex());
    abandonIfInherited(lastOpened(mode), getpid());
    if (auto hive = cache()[cacheKey].lock(); hive && hive->process() == getpid()) return lastOpened(mode) = hive;

    int flags = SQLITE_OPEN_FULLMUTEX;
    if (mode == Mode::ReadOnly) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        if (!createPrivateFile(path)) return nullptr;
        flags |= SQLITE_OPEN_READWRITE;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    std::shared_ptr<Hive> hive(new Hive(db, mode));
    if (mode == Mode::ReadWrite && !hive->prepareSchema()) return nullptr;
    cache()[cacheKey] = hive;
    return lastOpened(mode) = hive;
}

std::shared_ptr<Hive> Hive::forRoot(Root root)
{
    if (root == Root::Users) return open(defaultProfileHivePath(), Mode::ReadOnly);
    return open(userHivePath(), Mode::ReadWrite);
}

bool Hive::prepareSchema()
{
    // Runs before the hive is shared, under the cache's lock: it takes no lock
    // of the hive's own, so the hive's lock is never taken inside the cache's.
    auto run = [this](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // journal_mode answers with a row, so it goes through sqlite3_exec too.
    if (!run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=NORMAL") || !run("PRAGMA foreign_keys=ON") ||
        !run("PRAGMA secure_delete=ON"))
        return false;
    if (run("SELECT 1 FROM vals LIMIT 0")) return true;   // made before
    return run("BEGIN IMMEDIATE") && (run(kSchema) ? run("COMMIT") : (run("ROLLBACK"), false));
}

Hive::Hive(sqlite3* db, Mode mode) : db_(db), mode_(mode), process_(getpid()) {}

Hive::~Hive()
{
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

sqlite3_stmt* Hive::statement(const char* sql)
{
    std::lock_guard lock(mutex_);
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.emplace(sql, s);
    return s;
}

bool Hive::execute(const char* sql)
{
    std::lock_guard lock(mutex_);
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace registry
