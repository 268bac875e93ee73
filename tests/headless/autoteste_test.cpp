// The self-test of a line as service staff run it when they bring a line into service: the
// real host program, the line's equipment simulated on pseudo-terminals and local TCP ports,
// the commissioning label written to a file destination.
#include "aplipack_simulator.h"
#include "host_tool_fixture.h"
#include "opc_conveyor_simulator.h"
#include "support/equipamento_demo.h"
#include "support/porta_reservada.h"
#include "torfresma_simulator.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Autoteste : public host_tools::FerramentaHost {
protected:
    void SetUp() override {
        FerramentaHost::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    // The workstation's labels go to a file of the test.
    QString etiquetasEmArquivo(const QString& estacao) {
        const QString arquivo = pasta.filePath(QStringLiteral("etiquetas.zpl"));
        exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                            "where estacao = '%2'")
                 .arg(arquivo, estacao));
        return arquivo;
    }
    QString etiqueta(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // What a check must never write.
    int registros() {
        return scalar(QStringLiteral("select (select count(*) from norva_pcp.producao_automatica) "
                                     "+ (select count(*) from norva_pcp.lote_entrada)"))
            .toInt();
    }
    // The table's row of a device: its line of the output.
    QString linhaDe(const QString& dispositivo) const {
        for (const QString& l : saida.split(u'\n')) {
            if (l.startsWith(dispositivo + u' '))
                return l;
        }
        return {};
    }

    QTemporaryDir pasta;
};

// Line 5's workstation: a serial reader on COM6 and a serial scale on COM5. With both there
// every row passes and the label names them; with the reader's device missing its row fails,
// the scale and the printer still pass, and the exit status is 1. Nothing is booked.
TEST_F(Autoteste, ASerialLinePassesWithEveryDeviceAndFailsTheMissingReader) {
    testing_support::EquipamentoLinha5 linha5(12.5, "0001001015000000001R1 10%");
    ASSERT_TRUE(linha5.valido());
    const QString arquivo = etiquetasEmArquivo(QStringLiteral("ESTACAO-DEMO-5"));
    const int antes = registros();

    QProcessEnvironment env;
    env.insert("STATION_PORT_MAP", linha5.mapaPortas());
    const QStringList argumentos{"--self-test",    "--line",    "5", "--station",
                                 "ESTACAO-DEMO-5", "--seconds", "5"};
    ASSERT_EQ(executar(argumentos, env), 0) << saida.toStdString() << erros.toStdString();
    EXPECT_TRUE(linhaDe("Leitor").contains(QStringLiteral(" OK ")) &&
                linhaDe("Leitor").contains(QStringLiteral("pacote \"0001001015000000001R1 10%\"")))
        << saida.toStdString();
    EXPECT_TRUE(
        linhaDe("Balança").contains(QStringLiteral("COM5 = ") + linha5.linhaBalanca.devicePath()))
        << saida.toStdString();
    EXPECT_TRUE(linhaDe("Balança").contains(QStringLiteral("peso 12,500 kg estável")))
        << saida.toStdString();
    EXPECT_TRUE(linhaDe("Impressora").contains(QStringLiteral(" OK "))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("todos os 3 dispositivos passaram")))
        << saida.toStdString();
    QString zpl = etiqueta(arquivo);
    EXPECT_TRUE(zpl.startsWith(QStringLiteral("^XA")) && zpl.contains(QStringLiteral("^XZ")))
        << zpl.toStdString();
    EXPECT_TRUE(zpl.contains(QStringLiteral("Estação: ESTACAO-DEMO-5"))) << zpl.toStdString();
    EXPECT_TRUE(zpl.contains(QStringLiteral("Linha: 5 - "))) << zpl.toStdString();
    EXPECT_TRUE(zpl.contains(QStringLiteral("Leitor (COM6 = ") + linha5.linhaLeitor.devicePath() +
                             QStringLiteral("): OK")))
        << zpl.toStdString();
    EXPECT_TRUE(zpl.contains(QStringLiteral("Data/hora: "))) << zpl.toStdString();

    QFile::remove(arquivo);
    env.insert("STATION_PORT_MAP", "COM5=" + linha5.linhaBalanca.devicePath() +
                                       ";COM6=" + pasta.filePath(QStringLiteral("sem-leitor")));
    ASSERT_EQ(
        executar({"--self-test", "--line", "5", "--station", "ESTACAO-DEMO-5", "--seconds", "2"},
                 env),
        1)
        << saida.toStdString() << erros.toStdString();
    EXPECT_TRUE(linhaDe("Leitor").contains(QStringLiteral(" FALHOU ")) &&
                linhaDe("Leitor").contains(QStringLiteral("nenhum sinal em 2,0 s")))
        << saida.toStdString();
    EXPECT_TRUE(linhaDe("Balança").contains(QStringLiteral(" OK "))) << saida.toStdString();
    EXPECT_TRUE(linhaDe("Impressora").contains(QStringLiteral(" OK "))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("1 de 3 dispositivos falharam")))
        << saida.toStdString();
    zpl = etiqueta(arquivo);
    EXPECT_TRUE(zpl.contains(QStringLiteral("): FALHOU"))) << zpl.toStdString();
    EXPECT_EQ(registros(), antes);
}

// The line controllers over TCP: an "Aplipack" controller the station connects to, and a
// "Torfresma" controller that connects to the station. Present, their row passes; gone, it
// fails. A label destination that cannot be written fails the printer's row as a box label
// fails (ERROR_9992), however well the line answered.
TEST_F(Autoteste, ControllersPassWhenTheyAnswerAndAnUnwritableLabelFailsThePrinter) {
    etiquetasEmArquivo(QStringLiteral("ESTACAO-DEMO"));
    const int antes = registros();
    const QStringList aplipack{"--self-test",  "--line",    "2", "--station",
                               "ESTACAO-DEMO", "--seconds", "3"};
    {
        sim::AplipackSimulator controlador;
        ASSERT_TRUE(controlador.listen());
        exec(QStringLiteral("update norva_pcp.linha_producao set host_automatizacao = "
                            "'127.0.0.1', port_automatizacao = %1 where id_linha_producao = 2")
                 .arg(controlador.port()));
        ASSERT_EQ(executar(aplipack), 0) << saida.toStdString() << erros.toStdString();
        EXPECT_TRUE(linhaDe("Controlador Aplipack")
                        .contains(QStringLiteral("127.0.0.1:%1").arg(controlador.port())))
            << saida.toStdString();
    }
    EXPECT_EQ(executar(aplipack), 1) << saida.toStdString();
    EXPECT_TRUE(linhaDe("Controlador Aplipack").contains(QStringLiteral(" FALHOU ")))
        << saida.toStdString();
    EXPECT_TRUE(linhaDe("Impressora").contains(QStringLiteral(" OK "))) << saida.toStdString();

    const quint16 porta = linhaNumaPortaLivre(3);
    sim::TorfresmaSimulator torfresma;
    torfresma.connectTo(QStringLiteral("127.0.0.1"), porta);
    const QStringList torfresmaArgs{"--self-test",  "--line",    "3", "--station",
                                    "ESTACAO-DEMO", "--seconds", "10"};
    ASSERT_EQ(executar(torfresmaArgs), 0) << saida.toStdString() << erros.toStdString();
    EXPECT_TRUE(linhaDe("Controlador Torfresma").contains(QStringLiteral("conexão aceita de")))
        << saida.toStdString();

    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO'")
             .arg(pasta.filePath(QStringLiteral("nao-existe/etiqueta.zpl"))));
    EXPECT_EQ(executar(torfresmaArgs), 1) << saida.toStdString();
    EXPECT_TRUE(linhaDe("Controlador Torfresma").contains(QStringLiteral(" OK ")))
        << saida.toStdString();
    EXPECT_TRUE(linhaDe("Impressora").contains(QStringLiteral(" FALHOU ")) &&
                linhaDe("Impressora").contains(QStringLiteral("ERROR_9992")))
        << saida.toStdString();
    EXPECT_EQ(registros(), antes);
}

// Line 1: the conveyor's OPC server answers its identifier item; with no server at the
// address its row fails, and unlike the station's OPC set-up the check writes no row.
TEST_F(Autoteste, TheConveyorPassesWhenItsOpcServerAnswersItsHandshakeItem) {
    etiquetasEmArquivo(QStringLiteral("ESTACAO-DEMO"));
    const int antes = registros();
    const auto servidor = [this](const QString& nome) {
        exec(QStringLiteral("update norva_pcp.parametro_balanca set plc_tag_server = '%1' "
                            "where codigo_empresa = 1 and estacao = 'ESTACAO-DEMO'")
                 .arg(nome));
    };
    const QStringList argumentos{"--self-test",  "--line",    "1", "--station",
                                 "ESTACAO-DEMO", "--seconds", "3"};
    {
        sim::OpcConveyorSimulator esteira;
        ASSERT_TRUE(esteira.listen());
        servidor(QString::fromStdString(esteira.addressedServerName()));
        ASSERT_EQ(executar(argumentos), 0) << saida.toStdString() << erros.toStdString();
        EXPECT_TRUE(linhaDe("Esteira").contains(QStringLiteral("Esteira.Identificador = ")))
            << saida.toStdString();
    }
    const quint16 porta = testing_support::portaReservada();
    servidor(QStringLiteral("Demo.Esteira.Servidor@127.0.0.1:%1").arg(porta));
    EXPECT_EQ(executar(argumentos), 1) << saida.toStdString();
    EXPECT_TRUE(linhaDe("Esteira").contains(QStringLiteral(" FALHOU "))) << saida.toStdString();
    EXPECT_TRUE(linhaDe("Impressora").contains(QStringLiteral(" OK "))) << saida.toStdString();
    EXPECT_EQ(registros(), antes);
}

TEST_F(Autoteste, AnUnknownLineOrAMissingLineIdIsABadArgument) {
    EXPECT_EQ(executar({"--self-test", "--line", "999", "--station", "ESTACAO-DEMO"}), 2);
    EXPECT_TRUE(saida.contains(QStringLiteral("Linha de produção 999 não encontrada")))
        << saida.toStdString();
    EXPECT_EQ(executar({"--self-test", "--station", "ESTACAO-DEMO"}), 2);
    EXPECT_TRUE(erros.contains("--self-test needs --line")) << erros.toStdString();
    EXPECT_EQ(executar({"--self-test", "--line", "5", "--seconds", "0"}), 2);
}

} // namespace
