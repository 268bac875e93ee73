/*
 * Runs single statements through db::Query against a real server and checks the whole path: named
 * parameters are bound, the statement is sent, and rows, counts or errors come back. The queries
 * share one connection, so a statement prepared by one Query is there for the next, and threads
 * using it together must still get their own results. Several tests ask the server itself, through
 * pg_prepared_statements, what the session has kept.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <libpq-fe.h>
#include <thread>

namespace {

using testing_support::DatabaseTest;

class QueryTest : public DatabaseTest {};

TEST_F(QueryTest, BindsEachTypeAndReadsItBack) {
    db::Query q(db::connection("data_base"));
    q.setSql(
        "select :f::numeric + 1 as f, :i + 1 as i, :s as s, :d as d, :t as t, :n::numeric as n");
    q.paramByName("F").setAsFloat(1.25);
    q.paramByName("i").setAsInteger(41);
    q.paramByName("s").setAsString("ção");
    q.paramByName("d").setAsDate(QDate(2026, 12, 15));
    q.paramByName("t").setAsDateTime(QDateTime(QDate(2026, 12, 15), QTime(5, 6, 7)));
    // A value goes in first, so the null read back below can only come from clear().
    q.paramByName("n").setAsFloat(0);
    q.paramByName("n").clear();
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("F").asFloat(), 2.25);
    EXPECT_EQ(q.fieldByName("i").asInteger(), 42);
    EXPECT_EQ(q.fieldByName("S").asString(), "ção");
    // The field keeps the kind Date; asDateTime() reads the same value as midnight of that day.
    EXPECT_EQ(q.fieldByName("d").value().kind(), db::Variant::Kind::Date);
    EXPECT_EQ(q.fieldByName("d").asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("t").asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(5, 6, 7)));
    EXPECT_TRUE(q.fieldByName("n").isNull());
    // A null reads as 0.0, so only isNull() tells it from a stored zero.
    EXPECT_EQ(q.fieldByName("n").asFloat(), 0.0);
}

TEST_F(QueryTest, NullZeroAndEmptyTextComeBackDistinct) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select null::numeric as a, 0::numeric as b, ''::varchar as c");
    q.open();
    EXPECT_TRUE(q.fieldByName("a").isNull());
    EXPECT_FALSE(q.fieldByName("b").isNull());
    EXPECT_EQ(q.fieldByName("b").asFloat(), 0.0);
    EXPECT_FALSE(q.fieldByName("c").isNull());
    EXPECT_EQ(q.fieldByName("c").asString(), "");
}

TEST_F(QueryTest, AParameterUsedTwiceIsBoundOnce) {
    db::Query q(testing_support::conexaoSuite());
    // Names are matched without regard to case: :x and :X are one parameter, and the single value
    // 5 gives 5 * 2 = 10 and 5 + 1 = 6.
    q.setSql("select :x::numeric * 2 as a, :X::numeric + 1 as b");
    EXPECT_EQ(q.paramCount(), 1);
    q.paramByName("x").setAsFloat(5);
    q.open();
    EXPECT_EQ(q.fieldByName("a").asFloat(), 10.0);
    EXPECT_EQ(q.fieldByName("b").asFloat(), 6.0);
}

TEST_F(QueryTest, RowsAreWalkedInOrderAndEofFollowsTheLastRow) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select g from generate_series(1, 3) g order by g");
    q.open();
    QList<qint64> seen;
    while (!q.eof()) {
        seen << q.fieldByName("g").asInteger();
        q.next();
    }
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3}));
    q.setSql("select 1 where false");
    q.open();
    EXPECT_TRUE(q.eof());
    // "?column?" is the name PostgreSQL gives an unnamed expression. With no row at all the field
    // still exists and reads as null instead of raising.
    EXPECT_TRUE(q.fieldByName("?column?").isNull());
}

// Fields are converted when read; the rows stay readable from a copy after the query
// that fetched them runs again or closes (the station's grid keeps its rows so).
TEST_F(QueryTest, RowsTakenFromAQueryOutliveItsNextRunAndItsClose) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select g as n, g * 1.5 as f, 'ç' || g as t, case when g <> 2 then g end as z, "
             "timestamp '2026-12-15 05:06:07.891234' + g * interval '1 day' as d "
             "from generate_series(1, 3) g order by g");
    q.open();
    // Taken before the query gets its next statement; everything read from it below comes after
    // that run and after close().
    const db::ResultSet linhas = q.rows();
    q.setSql("select 'outra' as t");
    q.open();
    EXPECT_EQ(q.fieldByName("t").asString(), "outra");
    q.close();
    ASSERT_EQ(linhas.rowCount(), 3);
    ASSERT_EQ(linhas.columnCount(), 5);
    EXPECT_EQ(linhas.columnOf("F"), 1);
    EXPECT_EQ(linhas.columnOf("nenhum"), -1);
    EXPECT_EQ(linhas.value(2, 0), db::Variant(qint64(3)));
    // Rows and columns count from 0: row 1 has g = 2, so f is 2 * 1.5 = 3.0, and z is null in that
    // row alone.
    EXPECT_EQ(linhas.value(1, 1), db::Variant(3.0));
    EXPECT_EQ(linhas.value(0, 2), db::Variant("ç1"));
    EXPECT_TRUE(linhas.isNull(1, 3));
    EXPECT_TRUE(linhas.value(1, 3).isNull());
    EXPECT_FALSE(linhas.isNull(0, 3));
    // Row 0 adds one day to the 15th, and the microseconds .891234 are read as 891 ms.
    EXPECT_EQ(linhas.value(0, 4).toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(5, 6, 7, 891)));
}

TEST_F(QueryTest, UnknownFieldsAndParametersRaise) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select 1 as a where 1 = :p");
    // An unknown parameter raises at the lookup, before anything is sent; an unknown field can
    // only raise once there is a result.
    EXPECT_THROW(q.paramByName("nope"), db::Error);
    q.paramByName("p").setAsInteger(1);
    q.open();
    EXPECT_THROW(q.fieldByName("b"), db::Error);
}

TEST_F(QueryTest, ServerErrorsCarryTheServerMessage) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select * from norva.no_such_table");
    try {
        q.open();
        FAIL() << "expected an error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
        // 42P01 is PostgreSQL's state for an undefined table.
        EXPECT_EQ(e.sqlState(), "42P01");
    }
}

TEST_F(QueryTest, AStatementIsPreparedOncePerSessionAndReused) {
    const QString sql = "select :v::numeric + 0 as v";
    for (int i = 0; i < 5; ++i) {
        // A new Query each round: the reuse has to come from the connection, not from the object.
        db::Query q(testing_support::conexaoSuite());
        q.setSql(sql);
        q.paramByName("v").setAsFloat(i);
        q.open();
        EXPECT_EQ(q.fieldByName("v").asFloat(), double(i));
    }
    db::Query count(testing_support::conexaoSuite());
    // The view shows only the statements of the session that asks, so the count has to run on the
    // same connection. It looks for the rewritten text with $1, since the server never sees :v.
    count.setSql("select count(*) as n from pg_prepared_statements where statement = 'select "
                 "$1::numeric + 0 as v'");
    count.open();
    EXPECT_EQ(count.fieldByName("n").asInteger(), 1);
}

// A statement planned for every run is sent with its values and leaves nothing prepared.
TEST_F(QueryTest, AStatementPlannedForEveryRunIsNotPrepared) {
    const QString sql = "select :v::numeric * 2 as v, :t::text as t";
    for (int i = 0; i < 3; ++i) {
        db::Query q(testing_support::conexaoSuite());
        q.setSql(sql);
        q.setPlanoPorExecucao(true);
        q.paramByName("v").setAsFloat(i + 0.5);
        // A null QString may arrive as null or as empty text; the check below accepts both.
        q.paramByName("t").setAsString(QString());
        q.open();
        EXPECT_EQ(q.fieldByName("v").asFloat(), 2 * (i + 0.5));
        EXPECT_TRUE(q.fieldByName("t").value().isNull() || q.fieldByName("t").asString().isEmpty());
    }
    db::Query count(testing_support::conexaoSuite());
    // This query contains the searched text itself and may be prepared when it runs, so the second
    // condition keeps it out of the count.
    count.setSql("select count(*) as n from pg_prepared_statements where statement like "
                 "'%$1::numeric * 2%' and statement not like '%pg_prepared_statements%'");
    count.open();
    EXPECT_EQ(count.fieldByName("n").asInteger(), 0);
}

TEST_F(QueryTest, ExecSqlReportsAffectedRows) {
    // A temporary table is visible only in the session that created it, so the insert and the
    // count must run there too.
    stationExec("create temp table scratch(k int)");
    db::Query q(testing_support::conexaoSuite());
    q.setSql("insert into scratch select generate_series(1, :n)");
    q.paramByName("n").setAsInteger(4);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 4);
    EXPECT_EQ(scalar("select count(*) from scratch"), "4");
}

TEST_F(QueryTest, ThreadsSharingTheConnectionGetTheirOwnResults) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 60;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < kRounds; ++i) {
                db::Query q(testing_support::conexaoSuite());
                q.setSql("select :a::int as a, g from generate_series(1, :rows::int) g");
                // Values are unique across threads because i stays below 60: 2005 can only be
                // thread 2, round 5. A result handed to the wrong thread would show up as a
                // foreign number or a wrong row count.
                q.paramByName("a").setAsInteger(t * 1000 + i);
                q.paramByName("rows").setAsInteger(1 + (i % 5));
                q.open();
                if (q.recordCount() != 1 + (i % 5) ||
                    q.fieldByName("a").asInteger() != t * 1000 + i)
                    ++wrong;
            }
        });
    }
    // Joined before the count is read, and before wrong, which the threads hold by reference, goes
    // out of scope.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(QueryTest, CloseDatasetsClosesEveryOpenQueryOfTheConnection) {
    db::Query a(testing_support::conexaoSuite()), b(db::connection("data_base"));
    a.setSql("select 1 as x");
    b.setSql("select 2 as x");
    a.open();
    b.open();
    // The three spellings of the alias reach one connection, so closing through this one closes
    // queries opened through the others.
    db::connection("DATA_BASE").closeDatasets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
}

} // namespace
