// A host in plain C (no Qt of its own, no C++ runtime expecting our exceptions) loads the
// library, calls it, unloads it and returns from main: every road must end with status 0,
// failures told to the operator (here: the log), never thrown into the host.

#include "support/test_database.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// An exitCode of -1 covers both a host that overran its time and one that crashed, so a check for
// 0 fails in either case.
struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CHost : public testing_support::DatabaseTest {
protected:
    // Runs the C host once in the given mode and collects its exit status and both output streams.
    // The PG* variables serve the host's own connection, since its sync mode passes libpq an empty
    // connection string.
    HostRun run(const char* mode, const QMap<QString, QString>& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        env.insert("STATION_ROLE_PASSWORD", testing_support::rolePassword());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("STATION_OPERATOR_MESSAGES", "log");
        env.insert("QT_LOGGING_RULES", "station.*=true");
        // A value inherited from the shell that runs the tests would otherwise reach the library.
        env.remove("STATION_CONFIG");
        // Applied last so that a case can replace a default: "not-the-password" overrides the role
        // password set above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(STATION_C_HOST_PATH, {STATION_LIBRARY_PATH, mode});
        HostRun r;
        // After a timeout the host is killed and waited for again, so no process outlives the
        // call. ADD_FAILURE is used because gtest's fatal assertions need a function that returns
        // void.
        if (!host.waitForFinished(60000)) {
            host.kill();
            host.waitForFinished();
            ADD_FAILURE() << "the C host did not end";
            return r;
        }
        // QProcess::exitCode() is meaningful only after a normal exit.
        r.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        r.out = QString::fromUtf8(host.readAllStandardOutput());
        r.err = QString::fromUtf8(host.readAllStandardError());
        return r;
    }
};

TEST_F(CHost, AGoodSessionIsTakenAndTheHostEndsCleanlyAfterLibExit) {
    const HostRun r = run("sync");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The host prints this line last, after LibExit, dlclose and closing its session, so it shows
    // that the whole sequence was passed.
    EXPECT_TRUE(r.out.contains("returned from every entry point")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("DBSync failed")) << r.err.toStdString();
    // The host asks for line -1, and the self-test answers 2 instead of running.
    EXPECT_TRUE(r.out.contains("self-test of an unknown line: 2")) << r.out.toStdString();
}

TEST_F(CHost, ASessionThatFailedToConnectIsReportedNotThrownIntoTheHost) {
    const HostRun r = run("badsync");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("returned from every entry point"));
    EXPECT_TRUE(r.err.contains("DBSync failed")) << r.err.toStdString();
    // The GNU C++ runtime prints this text when an exception goes uncaught.
    EXPECT_FALSE(r.err.contains("terminate called"));
}

// Without DBSync the library logs in by itself with its settings: the configured server,
// login and role password, through the alias "Data_Base" and its after-connect step.
TEST_F(CHost, WithoutDBSyncTheLibraryLogsInWithItsOwnSettings) {
    const QString server = QStringLiteral("dbname=") + database().name();
    struct Case {
        const char* name;
        QMap<QString, QString> env;
        const char* expected;
        // Text that must not appear in the error output; null skips the check.
        const char* absent;
    } cases[] = {
        {"server from the settings, not libpq's defaults",
         {{"STATION_DB_SERVER", "dbname=c_host_no_such_database"}},
         "\"c_host_no_such_database\" does not exist",
         "logged in by itself"},
        {"wrong role password",
         {{"STATION_DB_SERVER", server},
          {"STATION_DB_USER", testing_support::stationLogin()},
          {"STATION_ROLE_PASSWORD", "not-the-password"}},
         "Senha inválida para o papel NORVA_USER.",
         nullptr},
        {"good settings",
         {{"STATION_DB_SERVER", server}, {"STATION_DB_USER", testing_support::stationLogin()}},
         "logged in by itself as \"Data_Base\"",
         "Senha inválida"},
    };
    // In the first case PGDATABASE still names the good database, so an error about the other name
    // proves that the setting won. The last case gives no role password and relies on the one
    // run() sets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun r = run("selflogin", c.env);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("returned from every entry point"));
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expected))) << r.err.toStdString();
        if (c.absent) {
            EXPECT_FALSE(r.err.contains(QString::fromUtf8(c.absent))) << r.err.toStdString();
        }
    }
}

} // namespace
