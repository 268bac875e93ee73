// The database server stopped and started under a running headless station with the
// restart option: the station comes back by itself and books the next box.

#include "support/porta_reservada.h"
#include "support/restart_server.h"
#include "support/test_database.h"
#include "torfresma_simulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <libpq-fe.h>

namespace {

using testing_support::RestartServer;

const QString kOk = QStringLiteral("200: Transação OK");

// The box reading the controller sends, with only the pre-label varying: caixa(3900000001) gives
// "0001001023900000001R1 03%25900g".
QByteArray caixa(qint64 preEtiqueta) {
    return "000100102" + QByteArray::number(preEtiqueta) + "R1 03%25900g";
}

class HeadlessServerRestart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RestartServer::available())
            GTEST_SKIP() << "run under ./run test, which starts the renewal tests' server";
        admin_ = PQconnectdb((RestartServer::connectionString() + " user=postgres").toUtf8());
        ASSERT_EQ(PQstatus(admin_), CONNECTION_OK) << PQerrorMessage(admin_);
        porta_ = testing_support::portaReservada();
        ASSERT_TRUE(pasta_.isValid());
        // Pre-labels of this test alone, free whatever ran before on this server.
        testing_support::exec(
            admin_,
            QStringLiteral(
                "update norva_pcp.linha_producao set port_automatizacao = %1 where "
                "id_linha_producao = 3; "
                "update norva_pcp.parametro_balanca set porta_impressora_1 = '%2' where estacao = "
                "'ESTACAO-DEMO'; "
                "delete from norva_pcp.producao_automatica where id_pre_etiqueta between "
                "3900000001 and 3900000009; "
                "insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                "sequencial_produto, amostra) select 3900000000 + n, 3, 1002, 'N' from "
                "generate_series(1, 9) n on conflict do nothing")
                .arg(porta_)
                .arg(pasta_.filePath(QStringLiteral("etiquetas.zpl"))));
    }

    // The station is stopped first, then the server is started again in case the test ended
    // between stop and start. An exception from that start is swallowed so that the connection
    // below is still closed.
    void TearDown() override {
        if (host_.state() != QProcess::NotRunning) {
            host_.terminate();
            host_.waitForFinished(10000);
        }
        try {
            RestartServer::start();
        } catch (...) {
        }
        if (admin_)
            PQfinish(admin_);
    }

    // The answer count is taken before the box is presented, so an earlier answer can't pass for
    // this one. On a timeout the text returned starts with "(sem resposta)", which matches neither
    // kOk nor an error code, and carries the station's output.
    QString resposta(const QByteArray& leitura, int esperaMs = 30000) {
        const int antes = int(controlador_.answers().size());
        controlador_.present(leitura);
        if (!QTest::qWaitFor([&] { return controlador_.answers().size() > antes; }, esperaMs))
            return QStringLiteral("(sem resposta) ") + saida();
        return controlador_.answers().last();
    }

    // Reading drains the process buffer, so the text is accumulated and each call gives the whole
    // output so far.
    QString saida() {
        texto_ += QString::fromUtf8(host_.readAllStandardOutput());
        return texto_;
    }

    PGconn* admin_ = nullptr;
    quint16 porta_ = 0;
    QTemporaryDir pasta_;
    QProcess host_;
    sim::TorfresmaSimulator controlador_;
    QString texto_;
};

TEST_F(HeadlessServerRestart, TheNextBoxAfterTheServerIsBackIsBooked) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGHOST", qEnvironmentVariable("STATION_TEST_RESTART_HOST"));
    env.insert("PGDATABASE", qEnvironmentVariable("STATION_TEST_RESTART_DB"));
    env.insert("PGUSER", testing_support::stationLogin());
    env.remove("QT_QPA_PLATFORM");
    host_.setProcessEnvironment(env);
    host_.start(STATION_HOST_PATH, {"--library", STATION_LIBRARY_PATH, "--headless", "--line", "3",
                                    "--station", "ESTACAO-DEMO", "--restart"});
    ASSERT_TRUE(host_.waitForStarted(10000));
    controlador_.connectTo(QStringLiteral("127.0.0.1"), porta_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador_.isConnected(); }, 60000))
        << saida().toStdString();
    ASSERT_EQ(resposta(caixa(3900000001)), kOk) << saida().toStdString();

    // The test's own session ends before the server stops; the null keeps TearDown from finishing
    // it a second time.
    PQfinish(admin_);
    admin_ = nullptr;
    RestartServer::stop();
    QTest::qWait(1000);
    RestartServer::start();
    QElapsedTimer relogio;
    relogio.start();

    // The box that meets the lost session is answered and recorded as a failure; the run
    // that follows books the next one.
    const QString primeira = resposta(caixa(3900000002));
    // A booking passes here too, but no answer at all fails.
    EXPECT_TRUE(primeira == kOk || primeira.startsWith(QStringLiteral("400: ERROR_9999")))
        << primeira.toStdString();
    QString seguinte;
    // Each try uses a fresh pre-label, 3900000003 to 3900000009, and stops at the first booking. A
    // higher bound needs more rows from the generate_series in SetUp. The connection is awaited
    // each time because it may drop while the station recovers.
    for (qint64 n = 3; n <= 9 && seguinte != kOk; ++n) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador_.isConnected(); }, 60000));
        seguinte = resposta(caixa(3900000000 + n));
    }
    EXPECT_EQ(seguinte, kOk) << saida().toStdString();
    std::cout << "a box was booked " << relogio.elapsed() << " ms after the server came back\n";
    // The test starts the host only once, so the recovery must have happened inside that same
    // process.
    EXPECT_EQ(host_.state(), QProcess::Running);
}

} // namespace
