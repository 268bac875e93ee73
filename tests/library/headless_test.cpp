/*
 * Runs the station host as a separate process and judges it from outside, by its exit code, its
 * output and its answers to a simulated controller. The tests start it through iniciar; the first
 * two simply wait for it to end. The last one reserves a port, stores it for the line, connects
 * the simulator, presents one reading, and finally asks the host to stop.
 */
#include "support/test_database.h"
#include "torfresma_simulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTest>
#include <iostream>

namespace {

// The station without a window, as service staff start it: the real host program on this
// test's database, logged in as the plant's station login.
class Headless : public testing_support::DatabaseTest {
protected:
    // A failed assertion here only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void iniciar(QProcess& host, const QStringList& argumentos) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // PGDATABASE and PGUSER are the variables libpq falls back on for connection settings that
        // a program leaves open. The rest of the environment is passed on unchanged.
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        // A platform chosen for the test process must not reach the host, which has to manage
        // without a window because of --headless alone.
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
    // The missing argument is reported on standard error, unlike the unknown line above, which is
    // reported on standard output.
    EXPECT_TRUE(QString::fromUtf8(semLinha.readAllStandardError()).contains("--line"));

    QProcess dataRuim;
    // A date written day first with slashes is refused.
    ASSERT_NO_FATAL_FAILURE(iniciar(dataRuim, {"--line", "4", "--date", "15/12/2026"}));
    ASSERT_TRUE(dataRuim.waitForFinished(60000));
    EXPECT_NE(dataRuim.exitCode(), 0);
    // Both streams are joined, so the message may arrive on either.
    EXPECT_TRUE(
        QString::fromUtf8(dataRuim.readAllStandardOutput() + dataRuim.readAllStandardError())
            .contains("Data de produção inválida"));
}

// Service staff start a "Torfresma" line without a window: the controller's box arrives in
// the output, the controller is answered, and SIGTERM stops the station cleanly.
TEST_F(Headless, RunsALineAgainstItsControllerAndStopsCleanlyOnSigterm) {
    QTcpServer livre;
    // Listening without naming a port lets the system pick a free one. The number is read before
    // closing, and closing frees the port for the host to listen on.
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const quint16 porta = livre.serverPort();
    livre.close();
    // The port has to be in the line's row before the host starts with that line.
    exec(QStringLiteral("update norva_pcp.linha_producao set port_automatizacao = %1 "
                        "where id_linha_producao = 3")
             .arg(porta));

    QProcess host;
    ASSERT_NO_FATAL_FAILURE(iniciar(host, {"--line", "3", "--monitor"}));
    QByteArray saida;
    // Reading drains the process's buffer, so the output is collected in saida and stays available
    // for later checks and failure messages.
    auto ler = [&] { saida += host.readAllStandardOutput(); };
    sim::TorfresmaSimulator controlador;
    controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
    // The long limit covers the host's whole start, because the simulator can connect only once
    // the host is listening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000))
        << saida.toStdString();

    const QByteArray leitura("0000010023000000004R1 10%12500g");
    controlador.present(leitura);
    // The wait keeps this process's event loop turning, which the simulator and the output of the
    // host both depend on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ler();
            return !controlador.answers().isEmpty();
        },
        30000))
        << saida.toStdString();
    ler();
    const QString texto = QString::fromUtf8(saida);
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Retorno GetValue(PLC) valido: ") +
                               QString::fromLatin1(leitura)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("progresso: ")));
    // Either reply will do: the test requires that the controller is answered, not that the box is
    // accepted.
    EXPECT_TRUE(controlador.answers().first().startsWith(QStringLiteral("200: ")) ||
                controlador.answers().first().startsWith(QStringLiteral("400: ")));

    QElapsedTimer relogio;
    relogio.start();
    // On Unix this sends SIGTERM.
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(10000));
    ler();
    // A process killed by the signal would report CrashExit, so NormalExit shows that the host
    // handled it and ended by itself.
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(QString::fromUtf8(saida).contains(QStringLiteral("parando a estação")));
    std::cout << "stopped " << relogio.elapsed() << " ms after SIGTERM\n";
}

} // namespace
