/*
 * Exercises the data module against a test database, and its localizer against an ini file in a
 * temporary folder. The login is not run by building the module but by the first query opened on
 * the suite connection, so each login test builds a module with chosen settings and then asks the
 * session what it holds. The localizer tests need no login: they only look at the folder handed to
 * the constructor.
 */
#include "library/data_module.h"
#include "library/database_functions.h"
#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The library logging in by itself (before any DBSync), with the deployment's settings.
class LoginByItself : public ::testing::Test {
protected:
    void SetUp() override { useSettings("demo-role", "1"); }
    void TearDown() override { module.reset(); }
    void useSettings(const QString& rolePassword, const QString& defaultCompany) {
        library::StationSettings s;
        s.serverName = database.connectionString();
        s.userName = testing_support::stationLogin();
        s.rolePassword = rolePassword;
        s.defaultCompany = defaultCompany;
        // The old module goes before the new one is built. A plain assignment would construct the
        // new one first, and two modules would for a moment share the suite connection.
        module.reset();
        module = std::make_unique<library::TDataModule_Library>(testing_support::conexaoSuite(), s,
                                                                folder.path());
    }
    // Opening the query is what makes a closed connection log in, so the first call in a test also
    // runs the login under test. The cast to text lets names, settings and numbers be compared the
    // same way.
    QString sessionValue(const QString& expression) {
        db::Query q(testing_support::conexaoSuite());
        q.setSql("select (" + expression + ")::text as v");
        q.open();
        return q.fieldByName("v").asString();
    }

    // TearDown drops the module before these members are destroyed, so the database and the folder
    // outlive it.
    testing_support::TestDatabase database;
    QTemporaryDir folder;
    std::unique_ptr<library::TDataModule_Library> module;
};

TEST_F(LoginByItself, EnablesTheRoleSetsFormatsAndTheDefaultCompany) {
    // The company is read with a decimal comma: "2,5" reaches the session as 2.5.
    useSettings("demo-role", "2,5");
    EXPECT_EQ(sessionValue("current_user"), "norva_user");
    EXPECT_EQ(library::UsuarioBanco(testing_support::conexaoSuite()),
              testing_support::stationLogin())
        << "the database user is the login, not the role";
    EXPECT_EQ(sessionValue("current_setting('datestyle')"), "ISO, DMY");
    EXPECT_EQ(sessionValue("norva.pkg_norva__get_empresa()"), "2.5");
    EXPECT_EQ(module->Database1().state(), db::Connection::State::LoggedIn);
}

TEST_F(LoginByItself, DefaultCompanyMissingOrNotANumberBecomesOne) {
    // A null string, letters and a number with a decimal point all fall back to 1; "2.5" is
    // refused although "2,5" is accepted.
    for (const QString& value : QStringList{QString(), "abc", "2.5"}) {
        useSettings("demo-role", value);
        EXPECT_EQ(sessionValue("norva.pkg_norva__get_empresa()"), "1") << value.toStdString();
        // The next value starts from a closed connection, so its query has to log in again.
        module->Database1().close();
    }
}

TEST_F(LoginByItself, AWrongRolePasswordAbortsTheLoginWithTheServerMessage) {
    useSettings("wrong", "1");
    db::Query q(testing_support::conexaoSuite());
    q.setSql("select 1 as x");
    try {
        // Building the module with a bad role password raises nothing; the error surfaces here,
        // where the query triggers the login.
        q.open();
        FAIL() << "the login should have failed";
    } catch (const db::Error& e) {
        // The message has to name the refused role but must not echo the password, which here is
        // the word "wrong".
        EXPECT_TRUE(e.message().contains("NORVA_USER")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("wrong"));
    }
    // A login that fails half way must not leave the connection open without its role.
    EXPECT_EQ(module->Database1().state(), db::Connection::State::Closed);
}

TEST_F(LoginByItself, SetEmpresaChangesTheSessionCompany) {
    library::TDataModule_Library::SetEmpresa(testing_support::conexaoSuite(), 2);
    EXPECT_EQ(sessionValue("norva.pkg_norva__get_empresa()"), "2");
}

TEST(DataModule, LocalizerLoadsTheSecondLanguageOfTheFileNextToTheHost) {
    QTemporaryDir folder;
    {
        // The inner scope closes the file, which flushes it, before the module reads it.
        QFile ini(folder.filePath("traducaodevexpress.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[English]\nCancel=Cancel\n[Portugues]\nCancel=Cancelar\n");
    }
    library::TDataModule_Library module(testing_support::conexaoSuite(), library::StationSettings{},
                                        folder.path());
    EXPECT_TRUE(module.cxLocalizer().isActive());
    // English comes first in the file, so this shows that the second section is the one picked.
    EXPECT_EQ(module.cxLocalizer().activeSection(), "Portugues");
    EXPECT_EQ(module.cxLocalizer().translate("", "Cancel", nullptr, -1), "Cancelar");
}

TEST(DataModule, LocalizerWithOneLanguageClampsAndWithoutFileStaysOff) {
    QTemporaryDir folder;
    {
        library::TDataModule_Library module(testing_support::conexaoSuite(),
                                            library::StationSettings{}, folder.path());
        EXPECT_FALSE(module.cxLocalizer().isActive());
    }
    QFile ini(folder.filePath("traducaodevexpress.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Espanol]\nCancel=Cancelar\n");
    ini.close();
    library::TDataModule_Library module(testing_support::conexaoSuite(), library::StationSettings{},
                                        folder.path());
    // There is no second section here, so the choice is clamped to the only one.
    EXPECT_EQ(module.cxLocalizer().activeSection(), "Espanol");
}

TEST(DataModule, DesignTimeParametersCarryNoBuiltInSecret) {
    library::StationSettings s;
    s.password = "from-settings";
    const QStringList params = library::TDataModule_Library::designTimeParams(s);
    EXPECT_TRUE(params.contains("PASSWORD=from-settings"));
    EXPECT_TRUE(params.contains("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    // No company was set above, so this is the default.
    EXPECT_TRUE(params.contains("DEFAULT COMPANY=1"));
}

} // namespace
