#pragma once

#include "library/servicos.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

struct pg_conn;
using PGconn = pg_conn;

namespace testing_support {

// The suite's connection ("Data_Base") of the test process, and the services made on it
// once for the process, as the library makes them at load.
db::Connection& conexaoSuite();
library::Servicos& servicosSuite();

// A database of its own for one test process, copied from the template that `./run test`
// loads (schema, stored units and demo plant), dropped again at the end.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    // libpq connection string of the copy, for the PG* environment of the private server.
    QString connectionString() const;
    // A new superuser session on the copy, for fixtures; the caller finishes it.
    PGconn* connect() const;
    // A new session of the unprivileged station login on the copy, prepared as the suite's
    // host prepares its own (role enabled with the role password, formats, company 1);
    // the caller finishes it.
    PGconn* connectAsStation() const;

private:
    QString name_;
};

// Runs SQL on a raw session for fixtures; fails the test on an error.
void exec(PGconn* session, const QString& sql);
// First column of the first row as text ("" for no row or null).
QString scalar(PGconn* session, const QString& sql);

// The login of the station in the test server, and the password of the suite's role.
QString stationLogin();
QString rolePassword();

// A fresh database per test, with the alias "Data_Base" attached to a session of the
// unprivileged station login on it, the way DBSync leaves the library: every statement of
// the library runs with the grants a plant gives the station. `session()` is that same
// session: `scalar()` reads and `stationExec()` writes through it (session state, the
// session-private lists). `admin()` is a superuser session: `exec()` writes fixtures
// through it, since a plant's fixtures (permissions, error texts, schema changes) are
// written by its administration, not by the station.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PGconn* session() const { return session_; }
    PGconn* admin() const { return admin_; }
    void exec(const QString& sql) const { testing_support::exec(admin_, sql); }
    void stationExec(const QString& sql) const { testing_support::exec(session_, sql); }
    QString scalar(const QString& sql) const { return testing_support::scalar(session_, sql); }
    TestDatabase& database() { return *database_; }
    // The suite's connection, attached to session(), and the services a station is handed
    // at load, made on it.
    db::Connection& conexao() const { return conexaoSuite(); }
    library::Servicos& servicos() const { return servicosSuite(); }
    // Points the line's controller socket (`port_automatizacao`) at a local TCP port that
    // is free now, and returns it: stations of tests running side by side do not meet.
    quint16 linhaNumaPortaLivre(int idLinha) const;
    // The host reconnected: `s` becomes the session the fixture finishes (the one it
    // replaces must already be finished).
    void adoptSession(PGconn* s) { session_ = s; }

private:
    std::unique_ptr<TestDatabase> database_;
    PGconn* session_ = nullptr;
    PGconn* admin_ = nullptr;
};

} // namespace testing_support
