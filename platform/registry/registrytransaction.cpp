#include "platform/registry/registrytransaction.h"

#include "platform/registry/registryhive.h"

namespace registry {

Transaction::Transaction(Root root) : Transaction(Hive::forRoot(root)) {}

Transaction::Transaction(std::shared_ptr<Hive> hive) : hive_(std::move(hive))
{
    if (!hive_) return;
    lock_ = std::unique_lock(hive_->mutex());
    if (hive_->isReadOnly()) return;
    if (hive_->transactionDepth > 0) {
        ++hive_->transactionDepth;
        active_ = true;
        return;
    }
    // IMMEDIATE takes the write lock at once (waiting up to the busy timeout),
    // so a transaction that reads before it writes never fails half-way.
    if (!hive_->execute("BEGIN IMMEDIATE")) return;
    hive_->transactionDepth = 1;
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_) return;
    if (--hive_->transactionDepth > 0) return;
    if (!hive_->execute("COMMIT")) hive_->execute("ROLLBACK");
}

} // namespace registry
