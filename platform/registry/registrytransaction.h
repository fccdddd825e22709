#pragma once
// A write transaction on the hive that holds a root: changes made in its scope
// become visible to other connections all at once, when the outermost
// transaction ends. It holds the hive's lock for its whole scope, so other
// threads of the process wait too (also on a read-only hive, where it only
// locks). Nested transactions join the outer one.

#include "platform/registry/registrytypes.h"

#include <memory>
#include <mutex>

namespace registry {

class Hive;

class Transaction {
public:
    explicit Transaction(Root root);
    explicit Transaction(std::shared_ptr<Hive> hive);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the hive is missing or read-only, or another writer kept it
    // busy beyond the busy timeout; the changes then go in one by one.
    bool isActive() const { return active_; }

private:
    std::shared_ptr<Hive> hive_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool active_ = false;
};

} // namespace registry
