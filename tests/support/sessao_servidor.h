#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <QString>
#include <chrono>
#include <thread>

namespace testing_support {

// The server process behind a connection's session.
inline QString backendOf(db::Connection& conexao) {
    db::Query q(conexao);
    q.setSql(QStringLiteral("select pg_backend_pid() as pid"));
    q.open();
    return q.fieldByName(QStringLiteral("pid")).asString();
}

// Ends a server process from an administrator's session, as a server restart or a network
// cut would, and returns once the server has let it go (it ends it asynchronously).
inline void terminateBackend(PGconn* admin, const QString& pid) {
    exec(admin, QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    for (int i = 0; i < 100; ++i) {
        if (scalar(admin, QStringLiteral("select count(*) from pg_stat_activity where pid = %1")
                              .arg(pid)) == u"0")
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace testing_support
