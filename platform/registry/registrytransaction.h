#pragma once
// A transaction on the hive that holds a root. A write transaction takes the
// hive's write lock at once (waiting up to the busy timeout for another
// process's writer); its changes become visible to other connections all at
// once, when the outermost transaction ends. A read transaction sees one
// snapshot from its first read on and never waits for a writer. Either holds
// the hive's lock for its whole scope, so other threads of the process wait.
// Nested transactions join the outer one (a write inside a read transaction
// fails when another process wrote meanwhile).

#include "platform/registry/registrytypes.h"

#include <memory>
#include <mutex>

namespace registry {

class Hive;

class Transaction {
public:
    enum class Kind { Read, Write };

    explicit Transaction(Root root, Kind kind = Kind::Write);
    Transaction(std::shared_ptr<Hive> hive, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the hive is missing, a write transaction's hive is read-only
    // or another writer kept the hive busy beyond the busy timeout.
    bool isActive() const { return active_; }

private:
    std::shared_ptr<Hive> hive_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool active_ = false;
};

} // namespace registry
