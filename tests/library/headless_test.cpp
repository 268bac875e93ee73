#include "support/test_database.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The station without a window, as service staff start it: the real host program on this
// test's database, logged in as the plant's station login.
class Headless : public testing_support::DatabaseTest {
protected:
    void iniciar(QProcess& host, const QStringList& argumentos) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        env.remove("QT_QPA_PLATFORM");
        host.setProcessEnvironment(env);
        host.start(STATION_HOST_PATH,
                   QStringList{"--library", STATION_LIBRARY_PATH, "--headless"} + argumentos);
        ASSERT_TRUE(host.waitForStarted(10000));
    }
};

TEST_F(Headless, AnUnknownLineExitsWithAMessage) {
    QProcess host;
    ASSERT_NO_FATAL_FAILURE(iniciar(host, {"--line", "77"}));
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString saida = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 2) << saida.toStdString();
    EXPECT_TRUE(saida.contains("Linha de produção 77 não encontrada")) << saida.toStdString();
}

TEST_F(Headless, AMissingOrBadArgumentIsRefusedBeforeAnythingRuns) {
    QProcess semLinha;
    ASSERT_NO_FATAL_FAILURE(iniciar(semLinha, {}));
    ASSERT_TRUE(semLinha.waitForFinished(60000));
    EXPECT_EQ(semLinha.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(semLinha.readAllStandardError()).contains("--line"));

    QProcess dataRuim;
    ASSERT_NO_FATAL_FAILURE(iniciar(dataRuim, {"--line", "4", "--date", "15/12/2026"}));
    ASSERT_TRUE(dataRuim.waitForFinished(60000));
    EXPECT_NE(dataRuim.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(dataRuim.readAllStandardOutput() +
                                  dataRuim.readAllStandardError())
                    .contains("Data de produção inválida"));
}

} // namespace
