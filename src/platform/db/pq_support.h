#pragma once

#include "platform/db/error.h"

#include <QString>
#include <chrono>

struct pg_conn;
using PGconn = pg_conn;
struct pg_result;
using PGresult = pg_result;

// What the connection and the batch share of their talk with libpq.
namespace db {

// Waits until the session's socket has something to read or the deadline passes; false
// on time-out. A session without a socket returns at once (the next read reports it).
bool waitReadable(PGconn* handle, std::chrono::steady_clock::time_point deadline);

bool succeeded(const PGresult* result);

// The server's error of a result, else the session's.
Error errorFrom(PGconn* handle, const PGresult* result);

// SQLSTATEs after which a prepared statement must be prepared again: it vanished with a
// session renewed behind our back (26000), or a table under a "select *" changed shape
// (0A000, "cached plan must not change result type").
bool needsNewPlan(const QString& sqlState);

} // namespace db
