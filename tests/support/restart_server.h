#pragma once

#include <QString>

struct pg_conn;
using PGconn = pg_conn;

namespace testing_support {

// The server that `./run test` starts for the session-renewal tests alone, so that they
// can stop and start it in the middle of a run without disturbing the other tests. Tests
// that use it hold the ctest resource lock "restart_server".
class RestartServer {
public:
    static bool available();
    // libpq connection string of its plant database.
    static QString connectionString();
    // A session of the station login, prepared as the suite's host prepares its own.
    static PGconn* connectAsStation();
    static void stop();
    static void start();
};

} // namespace testing_support
