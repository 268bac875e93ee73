#pragma once

#include "support/test_database.h"
#include "torfresma_simulator.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace headless_tests {

// The station without a window, as service staff start it: the real host program on this
// test's database, logged in as the plant's station login.
class Headless : public testing_support::DatabaseTest {
protected:
    void iniciar(QProcess& host, const QStringList& argumentos,
                 const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        env.remove("QT_QPA_PLATFORM");
        for (const QString& chave : extra.keys())
            env.insert(chave, extra.value(chave));
        host.setProcessEnvironment(env);
        host.start(STATION_HOST_PATH,
                   QStringList{"--library", STATION_LIBRARY_PATH, "--headless"} + argumentos);
        ASSERT_TRUE(host.waitForStarted(10000));
    }
};

// One "Torfresma" line of the demo plant (line 3 unless told otherwise) run by a headless
// station, with its controller simulated on a free local port.
class HeadlessLinha : public Headless {
protected:
    void TearDown() override {
        if (host.state() != QProcess::NotRunning) {
            host.terminate();
            host.waitForFinished(10000);
        }
        Headless::TearDown();
    }

    // Box labels go to a file of the test, so that booking does not depend on the run's
    // print queue.
    void etiquetasEmArquivo() {
        ASSERT_TRUE(pasta.isValid());
        exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                            "where estacao = 'ESTACAO-DEMO'")
                 .arg(pasta.filePath(QStringLiteral("etiquetas.zpl"))));
    }

    void iniciarLinha(const QStringList& extra = {}, const QProcessEnvironment& env = {},
                      int idLinha = 3) {
        if (porta == 0)
            porta = linhaNumaPortaLivre(idLinha);
        ASSERT_NO_FATAL_FAILURE(iniciar(host,
                                        QStringList{"--line", QString::number(idLinha), "--station",
                                                    "ESTACAO-DEMO", "--monitor"} +
                                            extra,
                                        env));
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000))
            << saida().toStdString();
    }

    // The controller's answer to what it sends next (one box).
    QString caixa(const QByteArray& leitura, int esperaMs = 60000) {
        const int respostas = int(controlador.answers().size());
        controlador.present(leitura);
        if (!QTest::qWaitFor([&] { return controlador.answers().size() > respostas; }, esperaMs))
            return QStringLiteral("(sem resposta) ") + saida();
        return controlador.answers().last();
    }

    QString saida() {
        texto += QString::fromUtf8(host.readAllStandardOutput());
        return texto;
    }

    int contar(const QString& sql) { return scalar(sql).toInt(); }

    QProcess host;
    sim::TorfresmaSimulator controlador;
    quint16 porta = 0;
    QTemporaryDir pasta;
    QString texto;
};

// "000100102" + the pre-label + "R1 03%25900g": a box of line 3's order that is booked.
inline QByteArray caixaBoa(qint64 preEtiqueta, int gramas = 25900) {
    return "000100102" + QByteArray::number(preEtiqueta) + "R1 03%" + QByteArray::number(gramas) +
           "g";
}

} // namespace headless_tests
