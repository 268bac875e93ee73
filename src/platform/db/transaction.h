#pragma once

#include "platform/db/connection.h"

#include <mutex>

namespace db {

// One transaction on a shared connection. The connection's lock is held from BEGIN to
// COMMIT or ROLLBACK, so that no other thread's statement runs inside the transaction or
// is rolled back with it. Leaving the scope without commit() rolls back.
class Batch;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    // BEGIN goes first in `primeiros`, in the round trip of the transaction's first
    // statements: the caller runs the batch next, before anything else is sent (an empty
    // batch sends BEGIN alone). A failure of the batch leaves the transaction open for
    // the rollback, as a failed statement after BEGIN would.
    Transaction(Connection& connection, Batch& primeiros);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // COMMIT goes in the round trip of the transaction's last statements. When one of them
    // fails the transaction stays open (aborted) for the rollback. A transaction no longer
    // active sends nothing, not even the batch: its statements belonged inside it.
    void commit(Batch& ultimos);
    // Rolls back when the session still has the transaction open; never throws.
    void rollback() noexcept;
    bool active() const { return active_; }

private:
    Connection& connection_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool active_ = false;
};

// True when the connection's session is inside a transaction block (also a failed one).
bool inTransaction(Connection& connection);

// A savepoint when the session is inside a transaction, nothing otherwise: a step whose
// failures are swallowed must not leave the enclosing transaction aborted. Leaving the
// scope without release() rolls back to the savepoint.
class Savepoint {
public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();

private:
    Connection& connection_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool active_ = false;
};

} // namespace db
