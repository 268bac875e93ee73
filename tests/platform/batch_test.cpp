// Statements sent together in one round trip, on a real server: what a single statement
// promises (prepared once, the observer told, a failure reported, a lost session never
// repeated, a statement past the limit cancelled) holds for a batch.

#include "platform/db/batch.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/sessao_servidor.h"
#include "support/test_database.h"

#include <chrono>
#include <thread>

namespace {

class Recorder final : public db::StatementObserver {
public:
    void statementSent(const QString& sql, const std::vector<db::BoundParam>&) override {
        sent << sql;
    }
    QStringList sent;
};

class BatchTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(QStringLiteral("create table public.lote_teste (n int primary key);"
                            "grant select, insert on public.lote_teste to public"));
        connection().setStatementObserver(&recorder);
    }
    void TearDown() override {
        connection().setStatementObserver(nullptr);
        connection().setOptions(db::ConnectionOptions{});
        DatabaseTest::TearDown();
    }
    db::Connection& connection() const { return db::connection(QStringLiteral("Data_Base")); }
    QString linhas() const {
        return testing_support::scalar(
            admin(), QStringLiteral("select coalesce(string_agg(n::text, ',' order by n), '') "
                                    "from public.lote_teste"));
    }
    QString backend() const { return testing_support::backendOf(conexao()); }
    void terminate(const QString& pid) const { testing_support::terminateBackend(admin(), pid); }

    Recorder recorder;
};

// Each query gets its own rows or its count, in the order added, and the statements are
// prepared once per session: the second run of the same batch prepares nothing.
TEST_F(BatchTest, EachQueryGetsItsRowsAndEachStatementIsPreparedOnce) {
    db::Query dobro(conexao()), insere(conexao()), texto(conexao());
    dobro.setSql(QStringLiteral("select :v::numeric * 2 as r"));
    insere.setSql(QStringLiteral("insert into public.lote_teste (n) values (:n), (:n + 1)"));
    texto.setSql(QStringLiteral("select :t::text || '!' as t, generate_series(1, 3) as g"));
    const int antes = connection().preparedCount();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dobro.paramByName(QStringLiteral("v")).setAsFloat(21 + vez);
        insere.paramByName(QStringLiteral("n")).setAsInteger(10 * vez);
        texto.paramByName(QStringLiteral("t")).setAsString(QStringLiteral("vez %1").arg(vez));
        db::Batch batch(connection());
        batch.open(dobro);
        batch.execSql(insere);
        batch.open(texto);
        batch.add(QStringLiteral("select $1::int + 1 as m"), {{db::ParamType::Integer, 41}});
        const std::vector<db::ResultSet> rows = batch.run();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(dobro.fieldByName(QStringLiteral("r")).asFloat(), 2.0 * (21 + vez));
        EXPECT_TRUE(dobro.active());
        EXPECT_EQ(insere.rowsAffected(), 2);
        EXPECT_FALSE(insere.active());
        EXPECT_EQ(texto.recordCount(), 3);
        EXPECT_EQ(texto.fieldByName(QStringLiteral("t")).asString(),
                  QStringLiteral("vez %1!").arg(vez));
        EXPECT_EQ(rows[3].value(0, 0).toInteger(), 42);
        EXPECT_EQ(connection().preparedCount(), antes + 4);
    }
    EXPECT_EQ(linhas(), QStringLiteral("0,1,10,11"));
    EXPECT_EQ(recorder.sent.size(), 8);
    // The connection goes on with single statements after a batch.
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select count(*) as c from public.lote_teste"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("c")).asInteger(), 4);
}

// A failure in the middle is raised with the server's text and state; the statements after
// it did not run, and outside a transaction the one before it is taken back with it. Inside
// a transaction the transaction is aborted as by a single statement. The session goes on.
TEST_F(BatchTest, AFailureInTheMiddleIsRaisedAndTheStatementsAfterItDoNotRun) {
    const auto lote = [&] {
        db::Batch batch(connection());
        batch.add(QStringLiteral("insert into public.lote_teste (n) values (1)"));
        batch.add(QStringLiteral("select 1 / $1::int"), {{db::ParamType::Integer, 0}});
        batch.add(QStringLiteral("insert into public.lote_teste (n) values (2)"));
        batch.run();
    };
    try {
        lote();
        FAIL() << "a division by zero must fail the batch";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012")) << e.what();
    }
    EXPECT_EQ(linhas(), QString());

    {
        db::Transaction t(connection());
        db::Query antes(testing_support::conexaoSuite());
        antes.setSql(QStringLiteral("insert into public.lote_teste (n) values (7)"));
        antes.execSql();
        EXPECT_THROW(lote(), db::Error);
        db::Query depois(testing_support::conexaoSuite());
        depois.setSql(QStringLiteral("select 1 as um"));
        try {
            depois.open();
            FAIL() << "the transaction must be aborted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P02")) << e.what();
        }
    }
    EXPECT_EQ(linhas(), QString());
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select 5 as cinco"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("cinco")).asInteger(), 5);
}

// A session that died under the batch: SessionLost, nothing sent twice, and the next
// statement runs on the renewed session.
TEST_F(BatchTest, ADeadSessionRaisesSessionLostAndNothingIsSentAgain) {
    db::Query insere(testing_support::conexaoSuite());
    insere.setSql(QStringLiteral("insert into public.lote_teste (n) values (:n)"));
    const auto lote = [&](int n) {
        insere.paramByName(QStringLiteral("n")).setAsInteger(n);
        db::Batch batch(connection());
        batch.execSql(insere);
        batch.add(QStringLiteral("select 1"));
        batch.run();
    };
    lote(1); // both prepared on the session that is about to die
    terminate(backend());
    recorder.sent.clear();
    try {
        lote(2);
        FAIL() << "a batch on a dead session must fail";
    } catch (const db::SessionLost& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08006"));
    }
    EXPECT_EQ(recorder.sent.size(), 2) << recorder.sent.join(u'\n').toStdString();
    lote(3);
    EXPECT_EQ(linhas(), QStringLiteral("1,3"));
}

// A batch past the limit is cancelled; the session goes on.
TEST_F(BatchTest, ABatchPastTheLimitIsCancelledAndTheSessionGoesOn) {
    db::ConnectionOptions options = connection().options();
    options.statementTimeoutMs = 300;
    connection().setOptions(options);
    db::Batch batch(connection());
    batch.add(QStringLiteral("select 1"));
    batch.add(QStringLiteral("select pg_sleep(30)"));
    batch.add(QStringLiteral("insert into public.lote_teste (n) values (1)"));
    EXPECT_THROW(batch.run(), db::StatementTimeout);
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select 6 as seis"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("seis")).asInteger(), 6);
    EXPECT_EQ(linhas(), QString());
}

} // namespace

namespace {

// BEGIN travels with a transaction's first statements and COMMIT with its last; a failure
// in the last batch leaves the transaction for the rollback, so nothing of it stays.
TEST_F(BatchTest, BeginAndCommitTravelWithTheTransactionsFirstAndLastStatements) {
    const auto insere = [](db::Batch& b, int n) {
        b.add(QStringLiteral("insert into public.lote_teste (n) values ($1)"),
              {{db::ParamType::Integer, n}});
    };
    {
        db::Batch primeiros(connection());
        insere(primeiros, 1);
        db::Transaction t(connection(), primeiros);
        primeiros.run();
        EXPECT_EQ(linhas(), QString()) << "not committed yet";
        db::Batch ultimos(connection());
        insere(ultimos, 2);
        t.commit(ultimos);
        EXPECT_FALSE(t.active());
    }
    EXPECT_EQ(linhas(), QStringLiteral("1,2"));
    EXPECT_EQ(recorder.sent,
              (QStringList{"begin", "insert into public.lote_teste (n) values ($1)",
                           "insert into public.lote_teste (n) values ($1)", "commit"}));
    {
        db::Batch primeiros(connection());
        insere(primeiros, 3);
        db::Transaction t(connection(), primeiros);
        primeiros.run();
        db::Batch ultimos(connection());
        insere(ultimos, 1); // already there: the key refuses it
        EXPECT_THROW(t.commit(ultimos), db::Error);
        EXPECT_TRUE(t.active());
    }
    EXPECT_EQ(linhas(), QStringLiteral("1,2"));
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select 7 as sete"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("sete")).asInteger(), 7);
}

} // namespace
