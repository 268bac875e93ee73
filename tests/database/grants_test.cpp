// What the station's login may do once it has enabled the suite's role, what it may not,
// and that neither the role password nor the install's secret reaches the server's log.

#include "support/test_database.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QUuid>
#include <libpq-fe.h>

namespace {

using testing_support::DatabaseTest;

// SQLSTATE of a statement on a raw session ("" when it succeeded).
QString sqlStateOf(PGconn* session, const QString& sql) {
    // Success is either status: a command without rows or a query with them. The state is copied
    // into a QString before PQclear frees the result that owns it.
    PGresult* r = PQexec(session, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    QString state;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    PQclear(r);
    return state;
}

// Reads the whole file anew at each call, so a caller can poll for new lines. A file that cannot
// be opened gives an empty text, which a check for absence alone would accept.
QString serverLog() {
    QFile f(qEnvironmentVariable("STATION_TEST_SERVER_LOG"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

class Grants : public DatabaseTest {};

TEST_F(Grants, TheStationReadsButCannotWritePermissionsOrErrorTexts) {
    // Privileges are checked before rows are touched, so updates and deletes report 42501 even on
    // an empty table, and setting a column to itself is enough to test the right to write.
    struct Case {
        const char* sql;
        const char* state;
    } cases[] = {
        {"select count(*) from norva.usuario_empresa", ""},
        {"select count(*) from norva_pcp.usuario_linha_producao", ""},
        {"select count(*) from norva.erro_conhecido", ""},
        {"insert into norva.usuario_empresa (usuario, codigo_empresa) values ('operador', 99)",
         "42501"},
        {"update norva_pcp.usuario_linha_producao set usuario = usuario", "42501"},
        {"delete from norva_pcp.usuario_linha_producao", "42501"},
        {"insert into norva.erro_conhecido (id_erro_conhecido, ordem, padrao, mensagem) "
         "values (999, 0, '.*', 'x')",
         "42501"},
        {"update norva.erro_conhecido set mensagem = 'x'", "42501"},
        {"select * from norva.senha_papel", "42501"},
        {"select * from norva.norva_session_dados", "42501"},
        {"delete from norva_fis.inconsistencia_contabilizacao_dados", "42501"},
        // What a station books stays writable.
        {"insert into norva_pcp.producao_automatica (id_producao_automatica, string_plc) "
         "values (nextval('norva_pcp.sq_producao_automatica'), 'x')",
         ""},
    };
    // Needs a session outside a transaction block: within one, the first refusal would make every
    // later statement fail with 25P02, including the last, which must succeed.
    for (const Case& c : cases)
        EXPECT_EQ(sqlStateOf(session(), QString::fromUtf8(c.sql)), QString::fromLatin1(c.state))
            << c.sql;
}

// A login outside the station group cannot even try the role password.
TEST_F(Grants, OnlyStationLoginsMayTryTheRolePassword) {
    // Roles belong to the whole server and not to one database, so the role may remain from an
    // earlier run; that one error is swallowed.
    testing_support::exec(admin(), "do $$ begin create role intruso login; "
                                   "exception when duplicate_object then null; end $$");
    const QByteArray info = ("dbname=" + database().name() + " user=intruso").toUtf8();
    PGconn* intruder = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(intruder), CONNECTION_OK) << PQerrorMessage(intruder);
    // Three ways in are tried: the function that enables the role, the one that checks the
    // password, and a direct set role, which would need no password.
    EXPECT_EQ(sqlStateOf(intruder, "select norva.set_role_norva_user('guess')"), "42501");
    EXPECT_EQ(sqlStateOf(intruder, "select norva.confere_senha_papel('norva_user', 'x')"), "42501");
    EXPECT_EQ(sqlStateOf(intruder, "set role norva_user"), "42501");
    PQfinish(intruder);
}

// With every statement logged, the role password sent by a station login (right or wrong)
// leaves only its placeholder in the log.
TEST_F(Grants, TheRolePasswordNeverReachesTheServerLog) {
    if (qEnvironmentVariable("STATION_TEST_SERVER_LOG").isEmpty())
        GTEST_SKIP() << "run under ./run test, which names the server's log";
    // A database setting applies only to sessions opened afterwards, so this must come before the
    // station connects.
    exec(QStringLiteral("alter database %1 set log_statement = 'all'").arg(database().name()));
    // A fresh random value cannot match a line left in the log by an earlier run.
    const QString wrong = QStringLiteral("wrong-") + QUuid::createUuid().toString(QUuid::Id128);
    PGconn* station = database().connectAsStation();
    const QByteArray w = wrong.toUtf8();
    const char* values[] = {w.constData()};
    PQclear(PQexecParams(station, "select norva.set_role_norva_user($1)", 1, nullptr, values,
                         nullptr, nullptr, 0));
    // Sent last on the same session: once it is in the log, the password call before it is there
    // too.
    const QString marker =
        QStringLiteral("select 'marker-%1'").arg(QUuid::createUuid().toString(QUuid::Id128));
    testing_support::exec(station, marker);
    PQfinish(station);

    QString log;
    // Waits for the marker at most 50 times 50 ms, two and a half seconds.
    for (int i = 0; i < 50 && !log.contains(marker); ++i) {
        QThread::msleep(50);
        log = serverLog();
    }
    // Without this check an empty or unread log would pass the tests for absence below.
    ASSERT_TRUE(log.contains(marker)) << "statements of the station are not being logged";
    EXPECT_TRUE(log.contains("select norva.set_role_norva_user($1)"));
    // Gathers only the lines holding the secret, so a failure message does not print the whole
    // log.
    const auto linesWith = [&log](const QString& secret) {
        QStringList found;
        for (const QString& line : log.split(u'\n'))
            if (line.contains(secret))
                found << line;
        return found.join(u'\n').toStdString();
    };
    // PostgreSQL can add the values of bound parameters to a logged statement as a detail line.
    // The placeholder in the statement's text therefore proves nothing by itself, and the value is
    // searched for.
    EXPECT_FALSE(log.contains(wrong)) << linesWith(wrong);
    EXPECT_FALSE(log.contains(testing_support::rolePassword()))
        << linesWith(testing_support::rolePassword());
}

// The install writes the role password's hash from a psql variable: with every statement
// of the install logged, the password itself is not in the log.
TEST(Install, TheRolePasswordOfTheInstallNeverReachesTheServerLog) {
    if (qEnvironmentVariable("STATION_TEST_SERVER_LOG").isEmpty() ||
        qEnvironmentVariable("STATION_ROOT").isEmpty())
        GTEST_SKIP() << "run under ./run test, which names the server's log and the tree";
    testing_support::TestDatabase target;
    const QString secret = QStringLiteral("install-") + QUuid::createUuid().toString(QUuid::Id128);
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // libpq reads PGOPTIONS when it connects, so the sessions of the child processes log from
    // their first statement.
    env.insert("PGOPTIONS", "-c log_statement=all -c client_min_messages=warning");
    psql.setProcessEnvironment(env);
    // ON_ERROR_STOP makes psql leave with a nonzero code at the first failed statement; otherwise
    // it would run on and the exit code would say nothing.
    psql.start("psql",
               {"-q", "-v", "ON_ERROR_STOP=1", "-v", "role_password=" + secret, "-d", target.name(),
                "-f", qEnvironmentVariable("STATION_ROOT") + "/db/install.sql"});
    ASSERT_TRUE(psql.waitForFinished(120'000));
    ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    // The station's part and its login, as on a plant's database.
    const QString raiz = qEnvironmentVariable("STATION_ROOT");
    // Run one after the other, each having to succeed before the next starts: the migrations, then
    // the script that sets up the login used below.
    for (const QStringList& comando :
         {QStringList{raiz + "/db/migrate", "dbname=" + target.name()},
          QStringList{"psql", "-q", "-v", "ON_ERROR_STOP=1", "-v",
                      "login=" + testing_support::stationLogin(), "-d", target.name(), "-f",
                      raiz + "/db/station_login.sql"}}) {
        QProcess passo;
        passo.setProcessEnvironment(env);
        passo.start(comando.first(), comando.mid(1));
        ASSERT_TRUE(passo.waitForFinished(120'000));
        ASSERT_EQ(passo.exitCode(), 0) << passo.readAllStandardError().toStdString();
    }

    // Connects from the test's own process, which does not have the PGOPTIONS given to the
    // children.
    PGconn* station =
        PQconnectdb(("dbname=" + target.name() + " user=" + testing_support::stationLogin())
                        .toUtf8()
                        .constData());
    const QByteArray s = secret.toUtf8();
    const char* values[] = {s.constData()};
    PGresult* r = PQexecParams(station, "select norva.set_role_norva_user($1)", 1, nullptr, values,
                               nullptr, nullptr, 0);
    // Shows that the install really stored this password, so that its absence from the log is not
    // due to the variable never having been used.
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << "the installed password does not work";
    PQclear(r);
    PQfinish(station);
    const QString log = serverLog();
    // The statement that stores the hash must be missing as a whole, not only the password within
    // it.
    EXPECT_FALSE(log.contains("INSERT INTO norva.senha_papel"));
    EXPECT_FALSE(log.contains(secret));
}

} // namespace
