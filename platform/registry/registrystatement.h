#pragma once
// One use of a cached prepared statement: binds its parameters, steps it and
// resets it at the end of the scope. Callers hold the hive's lock.

#include "platform/registry/registryhive.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

class Statement {
public:
    Statement(Hive& hive, const char* sql) : s_(hive.statement(sql)) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return s_ != nullptr; }
    Statement& bind(int index, std::int64_t number);
    Statement& bind(int index, std::u16string_view text);
    Statement& bindBlob(int index, const void* bytes, std::size_t count);

    // SQLITE_ROW, SQLITE_DONE or an error code (SQLITE_MISUSE without a statement).
    int step();
    // Steps to completion; true when it finished without an error.
    bool run() { return step() == SQLITE_DONE; }

    std::int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
    std::u16string text(int column) const;
    const void* blob(int column) const { return sqlite3_column_blob(s_, column); }
    int bytes(int column) const { return sqlite3_column_bytes(s_, column); }

private:
    sqlite3_stmt* s_;
};

} // namespace registry
