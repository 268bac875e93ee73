/*
 * Tests how the library takes over a database session that the host has already opened. The host
 * leaves its parameters as rows in norva.norva_session; sincronizarSessao attaches the module's
 * connection to the given PGconn, turns the marked rows into the parameter list, sets the language
 * from it and deletes those rows. The same call also clears out what ended sessions left behind.
 */
#include "library/data_module.h"
#include "library/session_sync.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <QThread>
#include <libpq-fe.h>

namespace {

class SessionSync : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, because the module is built from its
        // services.
        DatabaseTest::SetUp();
        stationExec("delete from norva.norva_session");
        module = std::make_unique<library::TDataModule_Library>(
            testing_support::conexaoSuite(), servicos().configuracao(), folder.path());
    }
    void TearDown() override {
        module.reset();
        DatabaseTest::TearDown();
    }
    // The position goes into n_value, which decides the order of the parameters. Name and value
    // are placed in the SQL text as they are, so they must not contain a single quote.
    void addRow(const QString& name, const QString& value, int position) {
        stationExec(
            QStringLiteral(
                "insert into norva.norva_session(name, c_value, n_value) values ('%1', '%2', %3)")
                .arg(name, value)
                .arg(position));
    }

    QTemporaryDir folder;
    std::unique_ptr<library::TDataModule_Library> module;
};

TEST_F(SessionSync, TakesOverTheHostSessionAndItsParameterRows) {
    addRow("*BDE*LANGUAGE", "3", 3);
    addRow("*BDE*USER NAME", "operador", 1);
    // The marker is removed wherever it occurs in a marked name, so this one becomes "XY".
    addRow("*BDE*X*BDE*Y", "twice", 2);
    // The marker is not at the start, so this row is no parameter; it is the one row still there
    // at the end.
    addRow("OTHER*BDE*", "not mine", 4);

    library::sincronizarSessao(*module, session());

    db::Connection& c = module->Database1();
    EXPECT_EQ(c.state(), db::Connection::State::Attached);
    // The rows were added with positions 3, 1 and 2, and the list follows those positions, not the
    // order of insertion.
    EXPECT_EQ(c.params(), (QStringList{"USER NAME=operador", "XY=twice", "LANGUAGE=3"}));
    EXPECT_EQ(module->siLangDispatcher_Main().activeLanguage(), 3);
    EXPECT_EQ(scalar("select count(*) from norva.norva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(scalar("select count(*) from norva.norva_session"), "1");

    db::Query q(testing_support::conexaoSuite());
    q.setSql("select pg_backend_pid() as pid");
    q.open();
    // The same backend process id proves that the library's queries run in the host's own session
    // and not over a second connection.
    EXPECT_EQ(q.fieldByName("pid").asInteger(), PQbackendPID(session()));
}

TEST_F(SessionSync, NoRowsLeavesAnEmptyParameterListAndPortuguese) {
    // Starts from another language to show that a missing row sets it back to 1 and does not leave
    // the old choice.
    module->siLangDispatcher_Main().setActiveLanguage(2);
    library::sincronizarSessao(*module, session());
    EXPECT_TRUE(module->Database1().params().isEmpty());
    EXPECT_EQ(module->Database1().state(), db::Connection::State::Attached);
    EXPECT_EQ(module->siLangDispatcher_Main().activeLanguage(), 1);
}

// The host prepared its session (role, formats, company 4); attaching keeps all of it and
// does not run the after-connect step, which would set the parameter's company.
TEST_F(SessionSync, AttachingRunsNoAfterConnectStep) {
    stationExec("select norva.pkg_norva__set_empresa(4)");
    // Differs from the session's 4, so a company set from the parameters would show up as 7.
    addRow("*BDE*DEFAULT COMPANY", "7", 1);
    library::sincronizarSessao(*module, session());
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select current_user::text as u, norva.pkg_norva__get_empresa() as e");
    q.open();
    EXPECT_EQ(q.fieldByName("u").asString(), "norva_user");
    EXPECT_EQ(q.fieldByName("e").asFloat(), 4.0);
}

// Rows of sessions that ended without deleting them (a host that crashed) are purged when
// the library takes a session over; a live session's rows stay.
TEST_F(SessionSync, TakingASessionOverPurgesTheRowsOfEndedSessions) {
    // Two further sessions each write one row to both tables. This one stays open, while the other
    // is closed below with its rows still in place.
    PGconn* other = database().connectAsStation();
    testing_support::exec(other, "insert into norva.norva_session(name, c_value, n_value) "
                                 "values ('*BDE*LANGUAGE', '2', 1)");
    testing_support::exec(other, "insert into norva.clausula_in(chave, numero) values (9, 1)");
    PGconn* ended = database().connectAsStation();
    testing_support::exec(ended, "insert into norva.norva_session(name, c_value, n_value) "
                                 "values ('*BDE*LANGUAGE', '3', 1)");
    testing_support::exec(ended, "insert into norva.clausula_in(chave, numero) values (9, 2)");
    PQfinish(ended);
    // Counts the rows of all sessions, which needs the admin connection and the underlying tables.
    // Before the purge the result is "2/2"; "1/1" means that only the live session's rows remain.
    const auto rows = [this] {
        return testing_support::scalar(admin(), "select (select count(*) from "
                                                "norva.norva_session_dados) || '/' || (select "
                                                "count(*) from norva.clausula_in_dados)");
    };
    // The ended backend may take a moment to leave the server's list of sessions.
    QString after;
    // The purge is part of taking a session over, so the whole call is repeated, up to 50 times
    // with 50 ms between, about 2.5 seconds in all.
    for (int i = 0; i < 50; ++i) {
        library::sincronizarSessao(*module, session());
        after = rows();
        if (after == "1/1")
            break;
        QThread::msleep(50);
    }
    EXPECT_EQ(after, "1/1");
    // Asks the live session itself, which shows that the surviving row is its own and not the
    // ended session's.
    EXPECT_EQ(testing_support::scalar(other, "select count(*) from norva.clausula_in"), "1");
    PQfinish(other);
}

TEST(LanguageParameter, IntegerElsePortuguese) {
    EXPECT_EQ(library::idiomaDosParametros("3"), 3);
    EXPECT_EQ(library::idiomaDosParametros(" 2 "), 2);
    EXPECT_EQ(library::idiomaDosParametros("abc"), 1);
    EXPECT_EQ(library::idiomaDosParametros(""), 1);
    // Unlike the default company, the language must be a whole number, so "2,5" falls back to 1.
    EXPECT_EQ(library::idiomaDosParametros("2,5"), 1);
}

} // namespace
