// The scale's capture and replay as service staff run them: the real host program on this
// test's database, logged in as the station login, the scale on a pseudo-terminal or a
// local TCP port.
#include "host_tool_fixture.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "support/equipamento_demo.h"
#include "support/test_database.h"
#include "tcp_scale_server.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScaleTools : public host_tools::FerramentaHost {
protected:
    int linhasDoRegistro() {
        return scalar(QStringLiteral("select count(*) from norva_pcp.producao_automatica")).toInt();
    }

    QTemporaryDir pasta;
};

// Line 5's workstation weighs on a serial scale (COM5: STX, mark, seven digits, "kg",
// CR LF, ETX) that also sends noise; the capture books nothing, and its replay finds the
// weight the scale shows, stable, and the noise it could not read.
TEST_F(ScaleTools, ASerialScaleIsCapturedAndItsReplayShowsTheStableWeight) {
    sim::PseudoTerminal linha;
    ASSERT_TRUE(linha.isValid());
    sim::ScaleSimulator balanca;
    testing_support::configurarBalancaDemo(balanca, 12.5);
    balanca.setFault(sim::ScaleSimulator::Fault::Garbage);
    balanca.addLine(&linha);
    balanca.start();

    const int antes = linhasDoRegistro();
    const QString arquivo = pasta.filePath(QStringLiteral("linha5.captura"));
    QProcessEnvironment env;
    env.insert("STATION_PORT_MAP", "COM5=" + linha.devicePath());
    ASSERT_EQ(executar({"--capture-scale", "--station", "ESTACAO-DEMO-5", "--seconds", "2", "--out",
                        arquivo},
                       env),
              0)
        << saida.toStdString() << erros.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("bytes gravados em ") + arquivo))
        << saida.toStdString();
    EXPECT_EQ(linhasDoRegistro(), antes);
    QFile gravado(arquivo);
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    const QByteArray conteudo = gravado.readAll();
    EXPECT_TRUE(conteudo.startsWith("estacao=ESTACAO-DEMO-5\n"));
    EXPECT_TRUE(conteudo.contains("\nCaracterInicio=2\n"));
    EXPECT_TRUE(conteudo.contains("<02>S0012500kg<0D><0A><03>"));

    ASSERT_EQ(executar({"--replay-scale", arquivo}), 0) << erros.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("peso 12,500 estável  \"S0012500kg\"")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("não lido"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("pesos estáveis: 12,500 ("))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("  como parametrizado: "))) << saida.toStdString();

    // An override changes what the replay reads: a two-digit weight field reads "00".
    ASSERT_EQ(executar({"--replay-scale", arquivo, "--set", "TamanhoString=2"}), 0);
    EXPECT_TRUE(saida.contains(QStringLiteral("peso 0,000 estável"))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("peso 12,500 estável")));

    EXPECT_EQ(executar({"--replay-scale", arquivo, "--set", "Inexistente=1"}), 2);
    EXPECT_TRUE(erros.contains(QStringLiteral("Parâmetro de balança desconhecido")))
        << erros.toStdString();
    EXPECT_EQ(executar({"--replay-scale", pasta.filePath("nao-existe")}), 2);
}

// Company 2's workstation weighs on a network scale.
TEST_F(ScaleTools, ANetworkScaleIsCapturedFromItsTcpPort) {
    sim::ScaleSimulator balanca;
    testing_support::configurarBalancaDemo(balanca, 3.75, false);
    sim::TcpScaleServer servidor(&balanca);
    ASSERT_TRUE(servidor.listen());
    balanca.start();
    exec(QStringLiteral("update norva_pcp.parametro_balanca_item set ip_porta = %1 "
                        "where id_parametro_balanca_item = 21")
             .arg(servidor.port()));

    const QString arquivo = pasta.filePath(QStringLiteral("rede.captura"));
    ASSERT_EQ(executar({"--company", "2", "--capture-scale", "--station", "ESTACAO-DEMO",
                        "--seconds", "2", "--out", arquivo}),
              0)
        << saida.toStdString() << erros.toStdString();
    ASSERT_EQ(executar({"--replay-scale", arquivo}), 0) << erros.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("peso 3,750 estável"))) << saida.toStdString();
}

TEST_F(ScaleTools, AWorkstationWithoutAScaleOrAMissingPortIsRefused) {
    const QString arquivo = pasta.filePath(QStringLiteral("x.captura"));
    EXPECT_EQ(executar({"--capture-scale", "--station", "SEM-BALANCA", "--seconds", "1", "--out",
                        arquivo}),
              2);
    EXPECT_TRUE(saida.contains(QStringLiteral("não tem balança parametrizada")))
        << saida.toStdString();

    QProcessEnvironment env;
    env.insert("STATION_PORT_MAP", "COM5=" + pasta.filePath("nao-existe"));
    EXPECT_EQ(executar({"--capture-scale", "--station", "ESTACAO-DEMO-5", "--seconds", "1", "--out",
                        arquivo},
                       env),
              1);
    EXPECT_FALSE(QFile::exists(arquivo));

    EXPECT_EQ(executar({"--capture-scale", "--station", "ESTACAO-DEMO-5"}), 2);
    EXPECT_TRUE(erros.contains("--out")) << erros.toStdString();
}

} // namespace
