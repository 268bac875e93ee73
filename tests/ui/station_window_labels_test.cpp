#include "library/settings.h"
#include "support/printer_jobs.h"
#include "support/test_database.h"
#include "torfresma_simulator.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The operator's window and the headless station run the same turn rules: a box of a
// "Torfresma" line gets the same label from both, and a rejected box the same error label.
class LabelsWindowAndHeadless : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!impressora.disponivel())
            GTEST_SKIP() << "no print queue in this run (./run test starts one when run as root)";
        impressora.marcarInicio();
        // Other tests print on the same queue at the same time from databases of their own,
        // whose keys start where these do: this test's box numbers and production-log keys
        // start at a value of its own, so the marks it looks for are its labels only.
        const qint64 inicio = 70000000 + qint64(QCoreApplication::applicationPid() % 100000) * 100;
        exec(QStringLiteral("select setval('norva_pcp.sq_numero_caixa', %1), "
                            "setval('norva_pcp.sq_producao_automatica', %1)")
                 .arg(inicio));
        porta = linhaNumaPortaLivre(3);
        // The window takes the station's name from the remote client's name.
        clienteAnterior = qgetenv("ClientName");
        qputenv("ClientName", "ESTACAO-DEMO");
        library::StationSettings s;
        s.serviceControls = true;
        servicosJanela = std::make_unique<library::Servicos>(testing_support::conexaoSuite(), s);
    }

    void TearDown() override {
        janela.reset();
        if (host.state() != QProcess::NotRunning) {
            host.terminate();
            host.waitForFinished(10000);
        }
        qputenv("ClientName", clienteAnterior);
        servicosJanela.reset();
        DatabaseTest::TearDown();
    }

    // The controller's answer to one box.
    QString caixa(sim::TorfresmaSimulator& controlador, const QByteArray& leitura) {
        const int respostas = controlador.answers().size();
        controlador.present(leitura);
        if (!QTest::qWaitFor([&] { return controlador.answers().size() > respostas; }, 60000))
            return QStringLiteral("(sem resposta)");
        return controlador.answers().last();
    }

    // What differs from box to box by right: the box's key (box number, production-log
    // key) in its own field, its pre-label and the time it was weighed.
    static QByteArray semDadosDaCaixa(QByteArray etiqueta, const QByteArray& chave) {
        etiqueta.replace("^FD" + chave + "^FS", "^FD<chave>^FS");
        QString texto = QString::fromUtf8(etiqueta);
        texto.replace(QRegularExpression(QStringLiteral("etiqueta \\d{10}")),
                      QStringLiteral("etiqueta <pre>"));
        texto.replace(
            QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")),
            QStringLiteral("<data>"));
        return texto.toUtf8();
    }

    // The label of the last booked box and the error label of the last rejected one.
    std::pair<QByteArray, QByteArray> etiquetasDoUltimoPar() {
        const QByteArray numero = scalar(QStringLiteral("select numero_caixa from "
                                                        "norva_pcp.lote_entrada order by "
                                                        "id_lote_entrada desc limit 1"))
                                      .toUtf8();
        const QByteArray chave =
            scalar(QStringLiteral("select trim_scale(max(id_producao_automatica))::text from "
                                  "norva_pcp.producao_automatica where mensagem_erro like "
                                  "'ERROR%'"))
                .toUtf8();
        const QList<QByteArray> caixa = impressora.recebidos("^FD" + numero + "^FS");
        const QList<QByteArray> erro = impressora.recebidos("^FD" + chave + "^FS");
        if (caixa.size() != 1 || erro.size() != 1 || numero.isEmpty() || chave.isEmpty())
            return {};
        return {semDadosDaCaixa(caixa[0], numero), semDadosDaCaixa(erro[0], chave)};
    }

    std::pair<QByteArray, QByteArray> pelaJanela() {
        janela = std::make_unique<ui::TF_ProducaoAutomatizada>(*servicosJanela);
        janela->show();
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela.get()))
            return {};
        const int indice =
            janela->DBLookupComboBox1->findText(QStringLiteral("Linha 3 - Esteira Torfresma"));
        if (indice < 0)
            return {};
        janela->DBLookupComboBox1->setCurrentIndex(indice);
        emit janela->DBLookupComboBox1->activated(indice);
        janela->btnInicioClick();
        sim::TorfresmaSimulator controlador;
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
        if (!QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000))
            return {};
        EXPECT_EQ(caixa(controlador, "0001001023000000011R1 03%25900g"),
                  QStringLiteral("200: Transação OK"));
        EXPECT_TRUE(caixa(controlador, "0001001023000000012R1 03%45000g").startsWith("400: "));
        auto etiquetas = etiquetasDoUltimoPar();
        janela->btnInicioClick();
        janela.reset();
        return etiquetas;
    }

    std::pair<QByteArray, QByteArray> semJanela() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", database().name());
        env.insert("PGUSER", testing_support::stationLogin());
        env.remove("QT_QPA_PLATFORM");
        host.setProcessEnvironment(env);
        host.start(STATION_HOST_PATH, {"--library", STATION_LIBRARY_PATH, "--headless", "--line",
                                       "3", "--station", "ESTACAO-DEMO"});
        if (!host.waitForStarted(10000))
            return {};
        sim::TorfresmaSimulator controlador;
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
        if (!QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000))
            return {};
        EXPECT_EQ(caixa(controlador, "0001001023000000013R1 03%25900g"),
                  QStringLiteral("200: Transação OK"));
        EXPECT_TRUE(caixa(controlador, "0001001023000000014R1 03%45000g").startsWith("400: "));
        return etiquetasDoUltimoPar();
    }

    testing_support::TrabalhosImpressora impressora;
    quint16 porta = 0;
    QByteArray clienteAnterior;
    std::unique_ptr<library::Servicos> servicosJanela;
    std::unique_ptr<ui::TF_ProducaoAutomatizada> janela;
    QProcess host;
};

TEST_F(LabelsWindowAndHeadless, PrintTheSameBoxAndErrorLabels) {
    const auto [caixaJanela, erroJanela] = pelaJanela();
    ASSERT_FALSE(caixaJanela.isEmpty()) << "the window's box produced no label";
    ASSERT_FALSE(erroJanela.isEmpty()) << "the window's rejected box produced no error label";
    const auto [caixaHost, erroHost] = semJanela();
    ASSERT_FALSE(caixaHost.isEmpty()) << "the headless box produced no label";
    ASSERT_FALSE(erroHost.isEmpty()) << "the headless rejected box produced no error label";

    EXPECT_EQ(caixaJanela.toStdString(), caixaHost.toStdString());
    EXPECT_EQ(erroJanela.toStdString(), erroHost.toStdString());
    EXPECT_TRUE(caixaJanela.contains("^FD<chave>^FS")) << caixaJanela.toStdString();
    EXPECT_TRUE(erroJanela.contains("CAIXA REJEITADA"));
    EXPECT_TRUE(erroJanela.contains("^FD<chave>^FS")) << erroJanela.toStdString();
}

} // namespace
