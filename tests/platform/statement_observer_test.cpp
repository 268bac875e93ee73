#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"

#include <vector>

namespace {

struct Sent {
    QString sql;
    std::vector<db::BoundParam> params;
};

class Recorder final : public db::StatementObserver {
public:
    void statementSent(const QString& sql, const std::vector<db::BoundParam>& params) override {
        sent.push_back({sql, params});
    }
    std::vector<Sent> sent;
};

class StatementObserverTest : public testing_support::DatabaseTest {};

// The observer sees each statement as it goes to the server, transaction commands
// included, with the text rewritten to positional placeholders and the bound values; a
// statement prepared earlier is still reported on every run, and nothing is reported once
// the observer is removed.
TEST_F(StatementObserverTest, SeesEveryStatementSentWithItsBoundValuesUntilRemoved) {
    db::Connection& c = db::connection(QStringLiteral("Data_Base"));
    db::Query q(testing_support::conexaoSuite());
    q.setSql(QStringLiteral("select :a::numeric + :b as s, :nada::text as n"));
    q.paramByName("a").setAsInteger(40);
    q.paramByName("b").setAsFloat(2.5);
    q.paramByName("nada").setAsString(QString());
    q.paramByName("nada").clear();
    q.open(); // prepared before the observer is there

    Recorder recorder;
    c.setStatementObserver(&recorder);
    {
        db::Transaction t(c);
        q.open();
        q.open();
        t.commit();
    }
    c.setStatementObserver(nullptr);
    q.open();

    ASSERT_EQ(recorder.sent.size(), 4u);
    EXPECT_EQ(recorder.sent[0].sql, QStringLiteral("begin"));
    EXPECT_EQ(recorder.sent[3].sql, QStringLiteral("commit"));
    for (int i : {1, 2}) {
        const Sent& s = recorder.sent[i];
        EXPECT_EQ(s.sql, QStringLiteral("select $1::numeric + $2 as s, $3::text as n"));
        ASSERT_EQ(s.params.size(), 3u);
        EXPECT_EQ(s.params[0].type, db::ParamType::Integer);
        EXPECT_EQ(s.params[0].value.toInteger(), 40);
        EXPECT_EQ(s.params[1].type, db::ParamType::Float);
        EXPECT_DOUBLE_EQ(s.params[1].value.toFloat(), 2.5);
        EXPECT_EQ(s.params[2].type, db::ParamType::String);
        EXPECT_TRUE(s.params[2].value.isNull());
    }
}

} // namespace
