// A station runs for weeks on one connection: the host renews its handle, the server
// restarts, tables gain columns, a statement hangs. These tests do each to a real server.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/sessao_servidor.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <atomic>
#include <csignal>
#include <libpq-fe.h>
#include <thread>

namespace {

using testing_support::DatabaseTest;

// The server process behind the alias; a different value means a different session, even when the
// handle's address is the same.
QString backendOf(const QString& alias = QStringLiteral("Data_Base")) {
    return testing_support::backendOf(db::connection(alias));
}

// The statement every case runs again after the session changed under it.
double twice(double value, const QString& alias = QStringLiteral("Data_Base")) {
    db::Query q(db::connection(alias));
    // The text never varies, so a later call meets whatever the connection remembers of the
    // statement prepared by an earlier one.
    q.setSql(QStringLiteral("select :v::numeric * 2 as r"));
    q.paramByName(QStringLiteral("v")).setAsFloat(value);
    q.open();
    return q.fieldByName(QStringLiteral("r")).asFloat();
}

class SessionRenewal : public DatabaseTest {
protected:
    db::Connection& connection() const { return db::connection(QStringLiteral("Data_Base")); }
    void terminate(const QString& pid) const { testing_support::terminateBackend(admin(), pid); }
};

TEST_F(SessionRenewal, AHandleTheHostResetsPreparesItsStatementsAgain) {
    // Prepares the statement on the first server process; without this run there would be nothing
    // stale to trip over.
    ASSERT_EQ(twice(2), 4.0);
    const QString before = backendOf();
    // The handle keeps its address; only its server process changes.
    PQreset(session());
    ASSERT_EQ(PQstatus(session()), CONNECTION_OK);
    EXPECT_NE(backendOf(), before);
    // The new server process knows none of the old prepared statements. Executing by the
    // remembered name would fail, so the connection has to notice the change although the pointer
    // is the same.
    EXPECT_EQ(twice(3), 6.0);
}

TEST_F(SessionRenewal, AHostThatReconnectsAtTheSameAddressIsNotGivenTheOldStatements) {
    ASSERT_EQ(twice(2), 4.0);
    PGconn* old = session();
    const QString before = backendOf();
    // Freed before the new connection is made, so that the allocator can hand out the same address
    // again.
    PQfinish(old);
    PGconn* again = database().connectAsStation();
    adoptSession(again);
    connection().attach(again);
    // Only an equal address tests anything here: a connection that compared pointers alone would
    // take the new session for the old one.
    if (again != old)
        GTEST_SKIP() << "the allocator gave the new handle another address";
    EXPECT_NE(backendOf(), before);
    EXPECT_EQ(twice(5), 10.0);
}

TEST_F(SessionRenewal, ASelectStarPreparedBeforeAColumnWasAddedIsPreparedAgain) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select * from norva_pcp.lote_separacao where 1 = :um"));
    q.paramByName(QStringLiteral("um")).setAsInteger(1);
    q.open();
    const int columns = q.fieldCount();
    exec(QStringLiteral("alter table norva_pcp.lote_separacao add column extra numeric"));
    // The same Query runs again without setSql(). PostgreSQL refuses to run a prepared statement
    // whose result columns have changed, so this passes only if the statement is prepared anew.
    q.open();
    EXPECT_EQ(q.fieldCount(), columns + 1);
    EXPECT_TRUE(q.hasField(QStringLiteral("extra")));
}

TEST_F(SessionRenewal, ASharedSessionThatDiedIsReportedOnceThenRenewedWithTheHostsSettings) {
    testing_support::exec(session(), QStringLiteral("select norva.pkg_norva__set_empresa(7)"));
    connection().attach(session()); // DBSync takes the session as the host left it
    ASSERT_EQ(twice(1), 2.0);
    const QString before = backendOf();
    PGconn* hostHandle = session();
    // Ends the server process from the admin session; the client handle learns of it only when it
    // is next used.
    terminate(before);

    try {
        twice(1);
        FAIL() << "a statement on a dead session must fail";
    } catch (const db::SessionLost& e) {
        EXPECT_EQ(e.sqlState(), "08006");
        EXPECT_TRUE(e.message().startsWith("Conexão com o banco de dados perdida")) << e.what();
    }

    // The failed statement was not repeated; this next one brings the session back, on the same
    // handle but with another server process.
    EXPECT_EQ(twice(4), 8.0);
    EXPECT_EQ(connection().handle(), hostHandle);
    EXPECT_EQ(PQstatus(hostHandle), CONNECTION_OK);
    EXPECT_NE(backendOf(), before);
    db::Query q(testing_support::conexaoSuite());
    // Reads back what a fresh session would not have by itself: the role, the company 7 set above
    // and the date style.
    q.setSql(QStringLiteral("select current_user::text as papel, "
                            "norva.pkg_norva__get_empresa() as empresa, "
                            "current_setting('DateStyle') as estilo"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("papel")).asString(), "norva_user");
    EXPECT_EQ(q.fieldByName(QStringLiteral("empresa")).asFloat(), 7.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("estilo")).asString(), "ISO, DMY");
}

// A login of the library's own: the after-connect step runs again on the new session.
TEST_F(SessionRenewal, AnOwnLoginThatDiedLogsInAgainAndRunsItsAfterConnectStep) {
    db::Connection& own = db::connection(QStringLiteral("own_login"));
    own.close();
    own.setParams({QStringLiteral("SERVER NAME=") + database().connectionString(),
                   QStringLiteral("USER NAME=") + testing_support::stationLogin()});
    // Counts the runs of the after-connect step: one for the first login, one more for the
    // renewal.
    std::atomic<int> logins{0};
    own.setAfterConnect([&logins](db::Connection& c) {
        ++logins;
        db::Query q(c);
        q.setSql(QStringLiteral("select norva.set_role_norva_user(:senha)"));
        q.paramByName(QStringLiteral("senha")).setAsString(testing_support::rolePassword());
        q.execSql();
    });
    ASSERT_EQ(twice(3, own.alias()), 6.0);
    ASSERT_EQ(logins, 1);
    terminate(backendOf(own.alias()));

    EXPECT_THROW(twice(3, own.alias()), db::SessionLost);
    // An own login falls back to Closed, where a shared handle stays attached; the next statement
    // logs in again.
    EXPECT_EQ(own.state(), db::Connection::State::Closed);
    EXPECT_EQ(twice(3, own.alias()), 6.0);
    EXPECT_EQ(own.state(), db::Connection::State::LoggedIn);
    EXPECT_EQ(logins, 2);
    own.close();
    own.setAfterConnect({});
}

TEST_F(SessionRenewal, AStatementPastTheLimitIsCancelledAndTheSessionGoesOn) {
    db::ConnectionOptions options = connection().options();
    options.statementTimeoutMs = 300;
    connection().setOptions(options);
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select pg_sleep(30)"));
    try {
        q.open();
        FAIL() << "a statement past the limit must fail";
    } catch (const db::StatementTimeout& e) {
        // 57014 is PostgreSQL's state for a cancelled query.
        EXPECT_EQ(e.sqlState(), "57014");
        // The limit is 300 ms, yet the message says 1 s: a limit below one second is not shown as
        // 0 s.
        EXPECT_EQ(e.message(), "O banco de dados não respondeu em 1 s; o comando foi cancelado.");
    }
    EXPECT_EQ(twice(6), 12.0);
    // The options stay on the connection, which later tests use too, so the defaults are put back.
    connection().setOptions(db::ConnectionOptions{});
}

// A backend that neither answers nor takes the cancel (stopped by a signal) costs the
// session, never the station: the shared handle is renewed by the next statement.
TEST_F(SessionRenewal, ABackendThatIgnoresTheCancelIsAbandonedAndTheSessionRenewed) {
    db::ConnectionOptions options = connection().options();
    options.statementTimeoutMs = 300;
    // How long the cancelled statement may still take to end before the session is given up.
    options.cancelGraceMs = 300;
    connection().setOptions(options);
    // Read before the stop: afterwards this process can no longer answer, and a renewed session
    // has another pid.
    const QString pid = backendOf();
    std::atomic<bool> done{false};
    // Stops the server process 100 ms in, well before the 300 ms limit, so the cancel meets a
    // process that cannot react. It stays stopped until done is set. The signals work only with a
    // server on this machine whose processes the test may signal.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid.toInt(), SIGSTOP);
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid.toInt(), SIGCONT);
    });
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select pg_sleep(1)"));
    EXPECT_THROW(q.open(), db::StatementTimeout);
    // Set before the join, since the thread loops until it sees the flag and would otherwise never
    // end.
    done = true;
    stopper.join();
    // Comes after the join, when the process has been continued: a stopped process does not act on
    // a termination request until it runs again.
    terminate(pid);
    EXPECT_EQ(twice(7), 14.0);
    EXPECT_NE(backendOf(), pid);
    connection().setOptions(db::ConnectionOptions{});
}

// Another thread asks for the state while a statement runs: it gets its answer at once.
TEST_F(SessionRenewal, TheStateIsReadableWhileAStatementRuns) {
    std::thread slow([] {
        db::Query q(testing_support::conexaoSuite());
        q.setSql(QStringLiteral("select pg_sleep(1.5)"));
        q.open();
    });
    // Gives the other thread time to get its statement running. About 1.2 s of the sleep then
    // remain, so a state() that waited for it would go well past the 500 ms allowed below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    const auto state = connection().state();
    const qint64 waited = clock.elapsed();
    slow.join();
    EXPECT_EQ(state, db::Connection::State::Attached);
    EXPECT_LT(waited, 500) << "state() waited for the running statement";
}

TEST_F(SessionRenewal, DateTimesAreSentInWholeSecondsCutNotRounded) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select (:t)::timestamp(0) as t"));
    // Sent with its fraction, 23:59:59.600 would be rounded by timestamp(0) to midnight of the
    // 16th. Getting 23:59:59 of the 15th back shows the fraction was cut before sending.
    q.paramByName(QStringLiteral("t"))
        .setAsDateTime(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 600)));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("t")).asDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
}

} // namespace
