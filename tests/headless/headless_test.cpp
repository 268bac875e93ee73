#include "headless_fixture.h"
#include "support/printer_jobs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <iostream>

namespace {

using headless_tests::Headless;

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
    EXPECT_TRUE(
        QString::fromUtf8(dataRuim.readAllStandardOutput() + dataRuim.readAllStandardError())
            .contains("Data de produção inválida"));
}

// Service staff start a "Torfresma" line without a window: the controller's box arrives in
// the output, the controller is answered, and SIGTERM stops the station cleanly.
TEST_F(Headless, RunsALineAgainstItsControllerAndStopsCleanlyOnSigterm) {
    const quint16 porta = linhaNumaPortaLivre(3);

    QProcess host;
    ASSERT_NO_FATAL_FAILURE(iniciar(host, {"--line", "3", "--monitor"}));
    QByteArray saida;
    auto ler = [&] { saida += host.readAllStandardOutput(); };
    sim::TorfresmaSimulator controlador;
    controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000))
        << saida.toStdString();

    const QByteArray leitura("0000010023000000004R1 10%12500g");
    controlador.present(leitura);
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
    EXPECT_TRUE(controlador.answers().first().startsWith(QStringLiteral("200: ")) ||
                controlador.answers().first().startsWith(QStringLiteral("400: ")));

    QElapsedTimer relogio;
    relogio.start();
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(10000));
    ler();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(QString::fromUtf8(saida).contains(QStringLiteral("parando a estação")));
    std::cout << "stopped " << relogio.elapsed() << " ms after SIGTERM\n";
}

// The labels of a "Torfresma" line of the demo plant, printed by the headless station
// through the test run's print queue ("GENERIC") to the printer simulator.
class HeadlessLabels : public headless_tests::HeadlessLinha {
protected:
    void SetUp() override {
        HeadlessLinha::SetUp();
        if (!impressora.disponivel())
            GTEST_SKIP() << "no print queue in this run (./run test starts one when run as root)";
        impressora.marcarInicio();
    }

    // The jobs the printer received since the test began that hold `marca`.
    QList<QByteArray> recebidos(const QByteArray& marca) { return impressora.recebidos(marca); }

    testing_support::TrabalhosImpressora impressora;
};

TEST_F(HeadlessLabels, ABookedBoxGetsItsLabelAndARejectedOneItsErrorLabel) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    ASSERT_EQ(caixa("0001001023000000011R1 03%25900g"), QStringLiteral("200: Transação OK"))
        << saida().toStdString();
    const QString numero = scalar(QStringLiteral(
        "select numero_caixa from norva_pcp.lote_entrada order by id_lote_entrada desc limit 1"));
    ASSERT_FALSE(numero.isEmpty());
    const QList<QByteArray> etiquetas = recebidos("^FD" + numero.toUtf8() + "^FS");
    ASSERT_EQ(etiquetas.size(), 1) << saida().toStdString();
    // The station prints at 203 dpi: the template of that resolution, filled.
    EXPECT_TRUE(etiquetas[0].startsWith("^XA\n^CI28\n^PW812\n")) << etiquetas[0].toStdString();
    EXPECT_FALSE(etiquetas[0].contains("<<")) << etiquetas[0].toStdString();

    EXPECT_TRUE(caixa("0001001023000000012R1 03%45000g").startsWith(QStringLiteral("400: ")));
    const QString chave = scalar(QStringLiteral(
        "select trim_scale(max(id_producao_automatica))::text from norva_pcp.producao_automatica "
        "where mensagem_erro like 'ERROR%'"));
    const QList<QByteArray> erros = recebidos("^FD" + chave.toUtf8() + "^FS");
    ASSERT_EQ(erros.size(), 1) << saida().toStdString();
    EXPECT_TRUE(erros[0].contains("CAIXA REJEITADA"));
}

// A box whose label did not come out is taken back, so that it can be labelled: the
// controller hears only the rejection, the entry lot is gone with the reason of the undo,
// and once the printer is back the same box is booked and labelled.
TEST_F(HeadlessLabels, ABoxWhoseLabelFailedIsUndoneAndBookedWhenReadAgain) {
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = "
                        "'/nao/existe/impressora' where estacao = 'ESTACAO-DEMO'"));
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    // The answer and the row say why the label did not come out.
    const QString resposta = caixa("0001001023000000013R1 03%25900g");
    EXPECT_TRUE(resposta.startsWith(
        QStringLiteral("400: ERROR_9992: Erro na impressão da etiqueta testeira - ")))
        << resposta.toStdString() << saida().toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("/nao/existe/impressora")))
        << resposta.toStdString();
    EXPECT_EQ(controlador.answers().size(), 1) << controlador.answers().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from norva_pcp.producao_automatica where id_pre_etiqueta = "
                  "3000000013 and id_lote_entrada is not null")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(motivo, ',') from "
                                    "norva_pcp.lote_entrada_nao_impresso")),
              QStringLiteral("04-Falha na impressão"));

    host.terminate();
    ASSERT_TRUE(host.waitForFinished(10000));
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = 'GENERIC' "
                        "where estacao = 'ESTACAO-DEMO'"));
    controlador.disconnectFromStation();
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    EXPECT_EQ(caixa("0001001023000000013R1 03%25900g"), QStringLiteral("200: Transação OK"))
        << saida().toStdString();
    const QString numero = scalar(QStringLiteral(
        "select numero_caixa from norva_pcp.lote_entrada order by id_lote_entrada desc limit 1"));
    EXPECT_EQ(recebidos("^FD" + numero.toUtf8() + "^FS").size(), 1);
}

} // namespace
