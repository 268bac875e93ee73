#pragma once

#include "support/test_database.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace host_tools {

// A service tool of the real host program run to its end on this test's database, logged
// in as the station login, while this process keeps serving the simulated equipment.
class FerramentaHost : public testing_support::DatabaseTest {
protected:
    int executar(const QStringList& argumentos, const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        for (const QString& chave : extra.keys())
            env.insert(chave, extra.value(chave));
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(STATION_HOST_PATH, QStringList{"--library", STATION_LIBRARY_PATH} + argumentos);
        EXPECT_TRUE(host.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.state() == QProcess::NotRunning; }, 90000));
        saida = QString::fromUtf8(host.readAllStandardOutput());
        erros = QString::fromUtf8(host.readAllStandardError());
        return host.exitCode();
    }

    QString saida;
    QString erros;
};

} // namespace host_tools
