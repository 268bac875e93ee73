#include "library/data_module.h"
#include "library/session_sync.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <libpq-fe.h>

namespace {

class SessionSync : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("delete from norva.norva_session");
        module = std::make_unique<library::TDataModule_Library>(folder.path());
    }
    void TearDown() override {
        module.reset();
        DatabaseTest::TearDown();
    }
    void addRow(const QString& name, const QString& value, int position) {
        exec(QStringLiteral(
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
    addRow("*BDE*X*BDE*Y", "twice", 2);
    addRow("OTHER*BDE*", "not mine", 4);

    library::sincronizarSessao(*module, session());

    db::Connection& c = module->Database1();
    EXPECT_EQ(c.state(), db::Connection::State::Attached);
    EXPECT_EQ(c.params(), (QStringList{"USER NAME=operador", "XY=twice", "LANGUAGE=3"}));
    EXPECT_EQ(module->siLangDispatcher_Main().activeLanguage(), 3);
    EXPECT_EQ(scalar("select count(*) from norva.norva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(scalar("select count(*) from norva.norva_session"), "1");

    db::Query q;
    q.setSql("select pg_backend_pid() as pid");
    q.open();
    EXPECT_EQ(q.fieldByName("pid").asInteger(), PQbackendPID(session()));
}

TEST_F(SessionSync, NoRowsLeavesAnEmptyParameterListAndPortuguese) {
    module->siLangDispatcher_Main().setActiveLanguage(2);
    library::sincronizarSessao(*module, session());
    EXPECT_TRUE(module->Database1().params().isEmpty());
    EXPECT_EQ(module->Database1().state(), db::Connection::State::Attached);
    EXPECT_EQ(module->siLangDispatcher_Main().activeLanguage(), 1);
}

TEST_F(SessionSync, AttachingRunsNoAfterConnectStep) {
    addRow("*BDE*DEFAULT COMPANY", "7", 1);
    library::sincronizarSessao(*module, session());
    db::Query q;
    q.setSql(
        "select current_user::text as u, current_setting('norva.pkg_norva__empresa', true) as e");
    q.open();
    EXPECT_EQ(q.fieldByName("u").asString(), "postgres");
    EXPECT_TRUE(q.fieldByName("e").isNull() || q.fieldByName("e").asString().isEmpty());
}

TEST(LanguageParameter, IntegerElsePortuguese) {
    EXPECT_EQ(library::idiomaDosParametros("3"), 3);
    EXPECT_EQ(library::idiomaDosParametros(" 2 "), 2);
    EXPECT_EQ(library::idiomaDosParametros("abc"), 1);
    EXPECT_EQ(library::idiomaDosParametros(""), 1);
    EXPECT_EQ(library::idiomaDosParametros("2,5"), 1);
}

} // namespace
