#pragma once
// A hive: one SQLite database holding key trees and their values. Every handle
// of the process on the same file shares one connection, guarded by a
// re-entrant lock; other processes (a second instance, the engine) share the
// file through WAL and wait for each other up to the busy timeout.

#include "platform/registry/registrytypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace registry {

class Hive {
public:
    enum class Mode { ReadWrite, ReadOnly };
    static constexpr int BusyTimeoutMs = 5000;

    // The open hive of the file. ReadWrite creates a missing file (mode 0600,
    // missing folders 0700); ReadOnly never creates anything. Null when the
    // file cannot be opened.
    static std::shared_ptr<Hive> open(const std::string& path, Mode mode);
    // The hive that holds the root: the user hive, or for HKEY_USERS the
    // default-profile hive, opened read-only (null when there is none).
    static std::shared_ptr<Hive> forRoot(Root root);

    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;
    ~Hive();

    bool isReadOnly() const { return mode_ == Mode::ReadOnly; }
    // The process that opened the connection.
    int process() const { return process_; }

    // For the handles and transactions of this folder.
    std::recursive_mutex& mutex() { return mutex_; }
    // The statement for the SQL text (a literal: cached by its address),
    // prepared on first use; null when it cannot be prepared.
    sqlite3_stmt* statement(const char* sql);
    bool execute(const char* sql);
    sqlite3* connection() { return db_; }

    // Nesting of Transaction on this hive: the outermost one begins and ends.
    int transactionDepth = 0;

private:
    Hive(sqlite3* db, Mode mode);
    bool prepareSchema();

    sqlite3* db_;
    Mode mode_;
    int process_;   // a child made by fork opens its own connection
    std::recursive_mutex mutex_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

} // namespace registry
