/*
 * Gives each database test a database of its own, cloned from a template and dropped afterwards.
 * SetUp() creates the clone, opens a plain session and a station session on it, and attaches the
 * latter to the suite's shared connection, through which the code under test works. TearDown()
 * undoes this in an order that matters: detach, end the sessions, drop the database. The helpers
 * throw on a failed statement, so a broken fixture stops the test at once.
 */
#include "support/test_database.h"

#include "platform/db/connection.h"
#include "support/porta_reservada.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

namespace {
QString templateName() {
    const QByteArray name = qgetenv("STATION_TEST_TEMPLATE");
    return name.isEmpty() ? QStringLiteral("station_template") : QString::fromUtf8(name);
}

// Without a user, libpq takes it from its environment or the system account. The returned
// connection is open and belongs to the caller; failure throws.
PGconn* connectTo(const QString& database, const QString& user = {}) {
    QString text = QStringLiteral("dbname=%1").arg(database);
    if (!user.isEmpty())
        text += QStringLiteral(" user=%1").arg(user);
    const QByteArray info = text.toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        throw std::runtime_error("cannot reach the test server (run the tests with ./run test): " +
                                 message.toStdString());
    }
    return c;
}

QString uniqueName() {
    static std::atomic<int> counter{0};
    QString label = QStringLiteral("t");
    // Null when no test is running; the label then stays "t".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        label = QString::fromUtf8(info->test_suite_name()) + u'_' + QString::fromUtf8(info->name());
    // The name goes unquoted into CREATE and DROP DATABASE, so only lower-case letters, digits and
    // underscores may remain.
    label = label.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")),
                                    QStringLiteral("_"));
    // The process id separates test programs running side by side, and the counter separates
    // databases made within one.
    const QString suffix = QStringLiteral("_%1_%2").arg(getpid()).arg(counter++);
    // PostgreSQL cuts identifiers at 63 bytes, so the label is shortened and never the suffix that
    // makes the name unique. With "_12345_0" (8 characters) the label keeps 50, and 2 + 50 + 8
    // gives 60.
    return QStringLiteral("t_") + label.left(60 - suffix.size() - 2) + suffix;
}
} // namespace

// Accepts statements with or without rows and discards the rows. The message is copied before
// PQclear frees it.
void exec(PGconn* session, const QString& sql) {
    PGresult* r = PQexec(session, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    const QString message = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("fixture statement failed: " + message.toStdString() + "\n" +
                                 sql.toStdString());
}

// Returns the first column of the first row as text. No row and an SQL null both give an empty
// string, so callers cannot tell them apart.
QString scalar(PGconn* session, const QString& sql) {
    PGresult* r = PQexec(session, sql.toUtf8().constData());
    QString out;
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        throw std::runtime_error("fixture query failed: " + message.toStdString());
    }
    if (PQntuples(r) > 0 && PQnfields(r) > 0 && !PQgetisnull(r, 0, 0))
        out = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return out;
}

TestDatabase::TestDatabase()
    : name_(uniqueName()) {
    // Connected to "postgres" and not to the template, because PostgreSQL refuses to clone a
    // database that has other sessions.
    PGconn* admin = connectTo(QStringLiteral("postgres"));
    try {
        testing_support::exec(admin,
                              QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                                  .arg(name_, templateName()));
    } catch (...) {
        // The connection is a plain pointer, so it has to be closed on this path too.
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

TestDatabase::~TestDatabase() {
    // Does not use connectTo(), which throws, as a destructor must not. If the server cannot be
    // reached, the database is left behind.
    PGconn* admin = PQconnectdb("dbname=postgres");
    if (PQstatus(admin) == CONNECTION_OK) {
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        PGresult* r = PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                        .arg(name_)
                                        .toUtf8()
                                        .constData());
        PQclear(r);
    }
    // Needed after a failed connection as well, since libpq still allocates the object.
    PQfinish(admin);
}

QString TestDatabase::connectionString() const {
    return QStringLiteral("dbname=%1").arg(name_);
}

PGconn* TestDatabase::connect() const {
    return connectTo(name_);
}

QString stationLogin() {
    const QByteArray login = qgetenv("STATION_TEST_LOGIN");
    return login.isEmpty() ? QStringLiteral("operador") : QString::fromUtf8(login);
}

QString rolePassword() {
    const QByteArray password = qgetenv("STATION_ROLE_PASSWORD");
    return password.isEmpty() ? QStringLiteral("demo-role") : QString::fromUtf8(password);
}

PGconn* TestDatabase::connectAsStation() const {
    PGconn* c = connectTo(name_, stationLogin());
    // Either statement below can throw, and the catch closes the session before passing the error
    // on.
    try {
        const QByteArray password = rolePassword().toUtf8();
        const char* values[] = {password.constData()};
        PGresult* r = PQexecParams(c, "select norva.set_role_norva_user($1)", 1, nullptr, values,
                                   nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error("cannot enable the station role: " + message);
        testing_support::exec(c, QStringLiteral("select norva.set_nls_parameters(), "
                                                "norva.pkg_norva__set_empresa(1)"));
    } catch (...) {
        PQfinish(c);
        throw;
    }
    return c;
}

db::Connection& conexaoSuite() {
    return db::connection(QString(db::kBaseSuite));
}

library::Servicos& servicosSuite() {
    // Built on the first call and shared by later ones in the process, so the settings are loaded
    // only once.
    static library::Servicos servicos(conexaoSuite(), library::StationSettings::load());
    return servicos;
}

void DatabaseTest::SetUp() {
    database_ = std::make_unique<TestDatabase>();
    admin_ = database_->connect();
    session_ = database_->connectAsStation();
    conexao().attach(session_);
}

void DatabaseTest::TearDown() {
    db::Connection& c = conexao();
    c.close();
    // Detached before PQfinish so that the shared connection, which outlives the test, does not
    // keep a pointer to a freed session.
    c.attach(nullptr);
    PQfinish(session_);
    session_ = nullptr;
    PQfinish(admin_);
    admin_ = nullptr;
    // Dropped last, once both sessions on it are closed.
    database_.reset();
}

quint16 DatabaseTest::linhaNumaPortaLivre(int idLinha) const {
    // Each clone starts with the template's port for the line, so tests running in parallel would
    // otherwise meet on the same one. The port is returned for the test to connect to.
    const quint16 porta = portaReservada();
    exec(QStringLiteral("update norva_pcp.linha_producao set port_automatizacao = %1 "
                        "where id_linha_producao = %2")
             .arg(porta)
             .arg(idLinha));
    return porta;
}

} // namespace testing_support
