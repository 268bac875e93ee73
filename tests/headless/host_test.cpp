#include "support/test_database.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs the real host program on this test's database and waits for it.
class Host : public testing_support::DatabaseTest {
protected:
    void runHost(QProcess& host, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(env);
        host.start(STATION_HOST_PATH, arguments);
        ASSERT_TRUE(host.waitForFinished(60000));
    }
};

// The host loads the library by path, hands it its session and the library deletes the
// parameter rows through that session.
TEST_F(Host, LoadsTheLibraryByPathAndTheLibraryTakesItsParameterRows) {
    QProcess host;
    ASSERT_NO_FATAL_FAILURE(
        runHost(host, {"--library", STATION_LIBRARY_PATH, "--sync-only", "--language", "3"}));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("parameter rows left 0")) << out.toStdString();
    EXPECT_EQ(scalar("select count(*) from norva.norva_session"), "0");
}

TEST_F(Host, AMissingLibraryIsReportedWithTheLoadersText) {
    QProcess host;
    ASSERT_NO_FATAL_FAILURE(
        runHost(host, {"--library", "/nonexistent/libstation.so", "--sync-only"}));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(host.readAllStandardError()).contains("cannot load the station library"));
}

} // namespace
