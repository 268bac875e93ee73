#pragma once

#include <QString>
#include <gtest/gtest.h>

struct pg_conn;
using PGconn = pg_conn;

namespace testing_support {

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
    // A new session on the copy; the caller finishes it.
    PGconn* connect() const;

private:
    QString name_;
};

// Runs SQL on a raw session for fixtures; fails the test on an error.
void exec(PGconn* session, const QString& sql);
// First column of the first row as text ("" for no row or null).
QString scalar(PGconn* session, const QString& sql);

// A fresh database per test, with the alias "Data_Base" attached to a session on it, the
// way DBSync leaves the library. `session()` is that same session, for fixtures.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PGconn* session() const { return session_; }
    void exec(const QString& sql) const { testing_support::exec(session_, sql); }
    QString scalar(const QString& sql) const { return testing_support::scalar(session_, sql); }
    TestDatabase& database() { return *database_; }

private:
    std::unique_ptr<TestDatabase> database_;
    PGconn* session_ = nullptr;
};

} // namespace testing_support
