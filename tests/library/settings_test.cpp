/*
 * Tests the check made on a settings file and the loading of settings from it. The check gives two
 * separate answers, whether the file is usable and which problems to report, and loading finds its
 * file through the STATION_CONFIG environment variable. Each test writes small ini files into a
 * temporary folder with write, which also sets their permissions.
 */
#include "library/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The permissions are set after the file is closed, so they hold whatever the process's umask gave
// it at creation. The open is checked with EXPECT because a fatal assertion cannot be used in a
// function that returns a value.
QString write(const QTemporaryDir& dir, const char* name, const QByteArray& text,
              QFileDevice::Permissions permissions) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    f.setPermissions(permissions);
    return path;
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kWorldReadable = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Each problem is named with the file, never with a value from it.
TEST(SettingsFile, ProblemsAreReportedWithoutEchoingValues) {
    QTemporaryDir dir;
    // Usable and problem are independent: a file with secrets that others can read is still used
    // but reported, while naming no file at all is neither usable nor a problem.
    struct Case {
        const char* what;
        QString path;
        bool usable;
        const char* problem; // nullptr: none
    } cases[] = {
        {"none named", QString(), false, nullptr},
        {"missing", dir.filePath("absent.ini"), false, "does not exist"},
        {"a folder", dir.path(), false, "cannot be read"},
        {"malformed",
         write(dir, "bad.ini", "[database]\npassword=segredo\nthis line is no setting\n",
               kOwnerOnly),
         false, "is malformed"},
        {"secrets readable by others",
         write(dir, "open.ini", "[database]\nrole_password=segredo\n", kWorldReadable), true,
         "can be read by other users"},
        {"secrets kept private",
         write(dir, "private.ini", "; station\n[database]\npassword=segredo\n", kOwnerOnly), true,
         nullptr},
        {"no secrets, readable by all",
         write(dir, "plain.ini", "[station]\nrestart_interval_ms=60000\n", kWorldReadable), true,
         nullptr},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message inside the loop.
        SCOPED_TRACE(c.what);
        const library::SettingsFileCheck check = library::checkSettingsFile(c.path);
        EXPECT_EQ(check.usable, c.usable);
        if (!c.problem) {
            EXPECT_TRUE(check.problems.isEmpty()) << check.problems.join('\n').toStdString();
            continue;
        }
        // Must be fatal, because the checks below index the first problem.
        ASSERT_EQ(check.problems.size(), 1);
        EXPECT_TRUE(check.problems[0].contains(QString::fromLatin1(c.problem)))
            << check.problems[0].toStdString();
        EXPECT_TRUE(check.problems[0].contains(c.path));
        // This is the secret value written into the test files above, so finding it in a message
        // would mean that a value was echoed.
        EXPECT_FALSE(check.problems[0].contains("segredo"));
    }
}

TEST(SettingsFile, AMalformedFileIsNotReadAndTheDefaultsHold) {
    QTemporaryDir dir;
    const QString path =
        write(dir, "bad.ini", "[station]\nrestart_interval_ms=1000\ngarbage\n", kOwnerOnly);
    // The variable is set only around the load, so that later tests in this process do not pick up
    // the file.
    qputenv("STATION_CONFIG", path.toUtf8());
    const library::StationSettings s = library::StationSettings::load();
    qunsetenv("STATION_CONFIG");
    // The valid interval of 1000 stands before the broken line and is still ignored: one bad line
    // discards the whole file, and the default of 25 minutes stays.
    EXPECT_EQ(s.restartIntervalMs, 1'500'000);
}

TEST(SettingsFile, TimeOutsAndMessageModeAreReadWithTheirDefaults) {
    QTemporaryDir dir;
    const QString path = write(dir, "station.ini",
                               "[database]\nstatement_timeout_ms=0\nconnect_timeout_s=4\n"
                               "[station]\noperator_messages=log\n",
                               kOwnerOnly);
    qputenv("STATION_CONFIG", path.toUtf8());
    const library::StationSettings s = library::StationSettings::load();
    qunsetenv("STATION_CONFIG");
    // An explicit zero has to come through as zero.
    EXPECT_EQ(s.statementTimeoutMs, 0);
    EXPECT_EQ(s.connectTimeoutSeconds, 4);
    // This setting is not in the file, so it shows a default alongside the values read.
    EXPECT_EQ(s.keepaliveIdleSeconds, 30);
    EXPECT_TRUE(s.operatorMessagesToLog);
    EXPECT_FALSE(library::StationSettings{}.operatorMessagesToLog);
}

} // namespace
