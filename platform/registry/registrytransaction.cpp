/*
 * Begins a transaction in the constructor and ends it in the destructor, with a depth count on the
 * hive so that only the outermost one issues SQL.
 */
#include "platform/registry/registrytransaction.h"

#include "platform/registry/registryhive.h"

namespace registry {

Transaction::Transaction(Root root, Kind kind) : Transaction(Hive::forRoot(root), kind) {}

Transaction::Transaction(std::shared_ptr<Hive> hive, Kind kind) : hive_(std::move(hive))
{
    if (!hive_) return;
    // Taken before the depth is read, and kept even when the transaction stays inactive.
    lock_ = std::unique_lock(hive_->mutex());
    if (kind == Kind::Write && hive_->isReadOnly()) return;
    if (hive_->transactionDepth > 0) {
        ++hive_->transactionDepth;
        active_ = true;
        return;
    }
    if (!hive_->execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED")) return;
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
