/*
 * Scope guards for transactions and savepoints on a shared connection. Each takes the connection's
 * lock before it sends anything and holds it until the object is destroyed, even after commit(),
 * rollback() or release(). The active flag says whether the destructor still has work to undo, and
 * libpq's own transaction status says whether the session still has something to roll back.
 */
#include "platform/db/transaction.h"

#include "platform/db/batch.h"
#include "platform/log_categories.h"

#include <QLoggingCategory>
#include <libpq-fe.h>

namespace db {

namespace {
void run(Connection& connection, const char* command) {
    connection.execute(QString::fromLatin1(command), {});
}

bool sessionInTransaction(Connection& connection) {
    // Reads the state libpq keeps on the client, without a round trip. Callers hold the
    // connection's lock.
    PGconn* h = connection.handle();
    if (!h || PQstatus(h) != CONNECTION_OK)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(h);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

constexpr const char* kSavepoint = "savepoint station_passo";
constexpr const char* kRollbackToSavepoint = "rollback to savepoint station_passo";
constexpr const char* kReleaseSavepoint = "release savepoint station_passo";
} // namespace

Transaction::Transaction(Connection& connection)
    : connection_(connection)
    , lock_(connection.lock()) {
    run(connection_, "begin");
    active_ = true;
}

Transaction::Transaction(Connection& connection, Batch& primeiros)
    : connection_(connection)
    , lock_(connection.lock()) {
    primeiros.addFirst(QStringLiteral("begin"));
    // Set before BEGIN has reached the server; if the batch never runs, rollback() finds no
    // transaction in the session and sends nothing.
    active_ = true;
}

Transaction::~Transaction() {
    rollback();
}

void Transaction::commit() {
    if (!active_)
        return;
    // Cleared first, so a commit that throws is not followed by a rollback from the destructor.
    active_ = false;
    run(connection_, "commit");
}

void Transaction::commit(Batch& ultimos) {
    if (!active_)
        return;
    ultimos.add(QStringLiteral("commit"));
    ultimos.run();
    // Cleared only after the batch succeeds: if run() throws, the destructor still rolls back.
    active_ = false;
}

void Transaction::rollback() noexcept {
    if (!active_)
        return;
    active_ = false;
    // A session that died took its transaction with it; renewing it here only to roll
    // back nothing would be wasted.
    if (!sessionInTransaction(connection_))
        return;
    try {
        run(connection_, "rollback");
    } catch (const std::exception& e) {
        qCWarning(lcDb) << "rollback failed:" << e.what();
    }
}

bool inTransaction(Connection& connection) {
    std::lock_guard lock(connection.lock());
    return sessionInTransaction(connection);
}

Savepoint::Savepoint(Connection& connection)
    : connection_(connection)
    , lock_(connection.lock()) {
    if (sessionInTransaction(connection_)) {
        run(connection_, kSavepoint);
        active_ = true;
    }
}

Savepoint::~Savepoint() {
    if (!active_ || !sessionInTransaction(connection_))
        return;
    try {
        run(connection_, kRollbackToSavepoint);
        // Rolling back to a savepoint keeps it defined. Nested guards share one name and the
        // server uses the newest, so one left behind would hide the outer guard's savepoint.
        run(connection_, kReleaseSavepoint);
    } catch (const std::exception& e) {
        qCWarning(lcDb) << "rollback to savepoint failed:" << e.what();
    }
}

void Savepoint::release() {
    if (!active_)
        return;
    active_ = false;
    run(connection_, kReleaseSavepoint);
}

} // namespace db
