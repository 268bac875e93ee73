/*
 * Stops and starts a separate database server through an external script, and opens station
 * sessions on it. The script, the host and the database name come from environment variables.
 * available() looks only at the script's variable and should be asked first, since the other
 * methods do not check it.
 */
#include "support/restart_server.h"

#include "support/test_database.h"

#include <QProcess>
#include <libpq-fe.h>
#include <stdexcept>

namespace testing_support {

namespace {
// Waits up to 90 seconds for the script to end, so stop() and start() return only after it has. A
// failure throws with the script's error output.
void control(const char* action) {
    const QString script = qEnvironmentVariable("STATION_TEST_RESTART_CONTROL");
    QProcess p;
    p.start(script, {QString::fromLatin1(action)});
    if (!p.waitForFinished(90'000) || p.exitCode() != 0)
        throw std::runtime_error(std::string("the renewal tests' server did not ") + action + ": " +
                                 p.readAllStandardError().toStdString());
}
} // namespace

bool RestartServer::available() {
    return !qEnvironmentVariable("STATION_TEST_RESTART_CONTROL").isEmpty();
}

QString RestartServer::connectionString() {
    return QStringLiteral("host=%1 dbname=%2")
        .arg(qEnvironmentVariable("STATION_TEST_RESTART_HOST"),
             qEnvironmentVariable("STATION_TEST_RESTART_DB"));
}

// The caller owns the returned session and ends it with PQfinish.
PGconn* RestartServer::connectAsStation() {
    const QByteArray info =
        (connectionString() + QStringLiteral(" user=") + stationLogin()).toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // Copied first, because the message belongs to the connection that PQfinish frees.
        const std::string message = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the renewal tests' server: " + message);
    }
    // Kept in a variable of its own because the parameter array below only points at its bytes.
    const QByteArray password = rolePassword().toUtf8();
    const char* values[] = {password.constData()};
    PGresult* r = PQexecParams(c, "select norva.set_role_norva_user($1)", 1, nullptr, values,
                               nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!ok) {
        PQfinish(c);
        throw std::runtime_error("cannot enable the station role on the renewal tests' server");
    }
    exec(c, QStringLiteral("select norva.set_nls_parameters(), norva.pkg_norva__set_empresa(1)"));
    return c;
}

void RestartServer::stop() {
    control("stop");
}

void RestartServer::start() {
    control("start");
}

} // namespace testing_support
