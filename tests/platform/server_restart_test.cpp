// The real server stopped and started under the library: a session of its own and the
// host's shared session both come back without a restart of the process.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/restart_server.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <libpq-fe.h>

namespace {

using testing_support::RestartServer;

// Answers with the session's role and company, such as "norva_user 3". Both are session settings,
// so the answer shows whether a renewed session was set up again. It runs a real statement, so
// calling it is also what makes the connection log in, notice a dead session or renew it.
QString who(const QString& alias) {
    db::Query q(db::connection(alias));
    q.setSql(QStringLiteral("select current_user::text || ' ' || norva.pkg_norva__get_empresa() "
                            "as quem"));
    q.open();
    return q.fieldByName(QStringLiteral("quem")).asString();
}

class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RestartServer::available())
            GTEST_SKIP() << "run under ./run test, which starts the renewal tests' server";
    }
    void TearDown() override {
        // Whatever happened, the next test finds the server up.
        try {
            // TearDown also runs after a skip. An exception leaving it would be reported as a
            // failure of the test, so it is swallowed.
            RestartServer::start();
        } catch (...) {
        }
    }
};

TEST_F(ServerRestart, AnOwnLoginFailsClearlyWhileTheServerIsDownAndLogsInAgainAfter) {
    db::Connection& own = db::connection(QStringLiteral("restart_own"));
    // The connection is found by its alias and outlives the test, so it starts from a closed state
    // here and is closed and stripped of its step at the end.
    own.close();
    own.setParams({QStringLiteral("SERVER NAME=") + RestartServer::connectionString(),
                   QStringLiteral("USER NAME=") + testing_support::stationLogin(),
                   QStringLiteral("DEFAULT COMPANY=3")});
    // Runs after each login. Role and company are lost with the session, so without this step the
    // second login would not answer "norva_user 3".
    own.setAfterConnect([](db::Connection& c) {
        db::Query q(c);
        q.setSql(QStringLiteral("select norva.set_role_norva_user(:senha), "
                                "norva.pkg_norva__set_empresa(:empresa)"));
        q.paramByName(QStringLiteral("senha")).setAsString(testing_support::rolePassword());
        q.paramByName(QStringLiteral("empresa"))
            .setAsFloat(c.paramValue(QStringLiteral("DEFAULT COMPANY")).toDouble());
        q.execSql();
    });
    ASSERT_EQ(who(own.alias()), "norva_user 3");

    RestartServer::stop();
    // The first statement after the stop finds the session dead and leaves the connection closed.
    // The next one therefore tries a new login and fails differently, with 08001.
    EXPECT_THROW(who(own.alias()), db::SessionLost);
    EXPECT_EQ(own.state(), db::Connection::State::Closed);
    // Down: the login fails at once with the client library's text, it does not hang.
    QElapsedTimer clock;
    clock.start();
    try {
        who(own.alias());
        FAIL() << "no statement can run while the server is down";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlState(), "08001") << e.what();
    }
    EXPECT_LT(clock.elapsed(), 15'000);

    RestartServer::start();
    EXPECT_EQ(who(own.alias()), "norva_user 3");
    EXPECT_EQ(own.state(), db::Connection::State::LoggedIn);
    own.close();
    own.setAfterConnect({});
}

TEST_F(ServerRestart, TheHostsSharedSessionIsRenewedOnItsHandleAfterTheServerCameBack) {
    PGconn* host = RestartServer::connectAsStation();
    // Set on the handle before it is attached: this is the state the renewal has to bring back.
    testing_support::exec(host, QStringLiteral("select norva.pkg_norva__set_empresa(2)"));
    db::Connection& shared = db::connection(QStringLiteral("restart_shared"));
    shared.attach(host);
    ASSERT_EQ(who(shared.alias()), "norva_user 2");

    RestartServer::stop();
    EXPECT_THROW(who(shared.alias()), db::SessionLost);
    // Unlike an own login, a shared session stays attached, so each attempt while the server is
    // down reports the loss again.
    EXPECT_THROW(who(shared.alias()), db::SessionLost);
    EXPECT_EQ(shared.state(), db::Connection::State::Attached);

    RestartServer::start();
    // Nobody set the company again after the restart, so the 2 must come from the renewal.
    EXPECT_EQ(who(shared.alias()), "norva_user 2");
    EXPECT_EQ(shared.handle(), host);
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    // The handle belongs to the test. The connection lets go of it before PQfinish frees it, or it
    // would keep a dangling pointer.
    shared.close();
    shared.attach(nullptr);
    PQfinish(host);
}

} // namespace
