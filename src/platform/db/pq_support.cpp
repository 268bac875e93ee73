/*
 * Helpers over libpq that bound a wait on the session's socket, judge a result and turn a failed
 * one into an Error, whose SQLSTATE can then be tested for a stale prepared statement.
 */
#include "platform/db/pq_support.h"

#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace db {

bool waitReadable(PGconn* handle, std::chrono::steady_clock::time_point deadline) {
    const int socket = PQsocket(handle);
    if (socket < 0)
        return true;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd fd{socket, POLLIN, 0};
        // One poll lasts at most 1,000,000 ms, which keeps the cast to int in range: with 1,500 s
        // left, the first poll ends empty and the loop waits the other 500 s.
        const int ready = ::poll(&fd, 1, int(std::min<long long>(left, 1'000'000)));
        if (ready > 0)
            return true;
        // An interrupted poll goes round again with the remaining time recomputed, so signals do
        // not stretch the deadline.
        if (ready < 0 && errno != EINTR)
            return true;
    }
}

bool succeeded(const PGresult* result) {
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

Error errorFrom(PGconn* handle, const PGresult* result) {
    if (result) {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (primary)
            return Error(QString::fromUtf8(primary), QString::fromLatin1(state ? state : ""));
    }
    // This error carries no SQLSTATE, so needsNewPlan() is false for it.
    return Error(
        QString::fromUtf8(handle ? PQerrorMessage(handle) : "no database session").trimmed());
}

bool needsNewPlan(const QString& sqlState) {
    return sqlState == u"26000" || sqlState == u"0A000";
}

} // namespace db
