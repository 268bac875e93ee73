#include "aplipack_simulator.h"
#include "devices/port_setup.h"
#include "library/database_functions.h"
#include "line_input_test_support.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/entrada_torfresma.h"
#include "station/modelos_dispositivos.h"
#include "torfresma_simulator.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <thread>

namespace {

using line_input_tests::LeituraEmCurso;
using station::EntradaAplipack;
using station::EntradaTorfresma;
using station::Recepcao;
namespace erros = station::erros;
using Aplipack = sim::AplipackSimulator;

// --- "Aplipack" ----------------------------------------------------------------------------

class AplipackLine : public line_input_tests::LineInputTest {
protected:
    void SetUp() override {
        LineInputTest::SetUp();
        ASSERT_TRUE(controlador.listen());
    }

    std::unique_ptr<EntradaAplipack> conectar() {
        auto entrada = station::criarEntradaAplipack(
            *contexto, *consultas, {QStringLiteral("127.0.0.1"), controlador.port()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return controlador.clientCount() == 1; }, 5000));
        return entrada;
    }

    // Presents a message while an acquisition runs and gives what it returned.
    QString apresentar(EntradaAplipack& entrada, const QByteArray& mensagem) {
        LeituraEmCurso leitura(entrada, campos);
        controlador.present(mensagem);
        return leitura.aguardar();
    }

    Aplipack controlador;
};

// The identifier A000005 is pre-label 2000000005 of line 2; weight 01.50 kg is 1500 g and
// the product 000123 becomes 000000123.
TEST_F(AplipackLine, AMessageBecomesTheComposedStationReading) {
    auto entrada = conectar();
    EXPECT_EQ(mensagens.texts(), QStringList());
    EXPECT_EQ(apresentar(*entrada, Aplipack::message("A000005", "000123", "010", "01.50")),
              QStringLiteral("000000123"
                             "2000000005"
                             "R1"
                             "010"
                             "%1500g"));
    EXPECT_EQ(campos.vERRO, QString());
    EXPECT_EQ(campos.vLinhaProducao, 2);
    EXPECT_EQ(campos.vImprimiEtiquetaErro, 1);
    EXPECT_EQ(contexto->ler(&Recepcao::vControleValor),
              QStringLiteral("P:A000005;000123010;01.50"));

    // A weight of several digits and a product that fills its field.
    EXPECT_EQ(apresentar(*entrada, Aplipack::message("A000006", "987654", "002", "12.34")),
              QStringLiteral("000987654"
                             "2000000006"
                             "R1"
                             "002"
                             "%12340g"));
}

TEST_F(AplipackLine, FailuresKeepTheControllerText) {
    exec(QStringLiteral("INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, "
                        "id_linha_producao, sequencial_produto, amostra) "
                        "VALUES (7000000002, 'L000007', 7, 1001, 'N')"));
    struct Caso {
        QByteArray mensagem;
        QString erro;
    };
    const Caso casos[] = {
        {Aplipack::noRead("000123"), erros::ERROR_0023},
        // Seven zeros are an identifier to look up, not the empty one.
        {Aplipack::message("0000000", "000123", "010", "01.50"), erros::ERROR_0004},
        {Aplipack::message("Z999999", "000123", "010", "01.50"), erros::ERROR_0004},
        // Line 7 is not active.
        {Aplipack::message("L000007", "000123", "010", "01.50"), erros::ERROR_0014},
    };
    auto entrada = conectar();
    for (const Caso& caso : casos) {
        EXPECT_EQ(apresentar(*entrada, caso.mensagem), QString::fromLatin1(caso.mensagem.trimmed()))
            << caso.mensagem.toStdString();
        EXPECT_EQ(campos.vERRO, caso.erro) << caso.mensagem.toStdString();
    }
}

// A message that is not what the controller sends is a rejected box, never a failure that
// ends the run: its text comes back with the code of the field that is wrong.
TEST_F(AplipackLine, AMalformedMessageIsARejectedBox) {
    struct Caso {
        QByteArray mensagem;
        QString erro;
    };
    const Caso casos[] = {
        {Aplipack::message("A000005", "000123", "010", "1x.50"), erros::ERROR_0002},
        {Aplipack::message("A000005", "0001x3", "010", "01.50"), erros::ERROR_0001},
        {QByteArray("P:A000005;000123010;01.5\xe9\r\n"), erros::ERROR_0002},
    };
    auto entrada = conectar();
    for (const Caso& caso : casos) {
        EXPECT_EQ(apresentar(*entrada, caso.mensagem), QString::fromLatin1(caso.mensagem.trimmed()))
            << caso.mensagem.toStdString();
        EXPECT_EQ(campos.vERRO, caso.erro) << caso.mensagem.toStdString();
    }
    // The garbage of the simulator is cut at its line end like any message.
    EXPECT_EQ(apresentar(*entrada, Aplipack::message("A000006", "000123", "010", "01.50")),
              QStringLiteral("0000001232000000006R1010%1500g"));
}

// The text last taken is ignored until another arrives, also after the station was
// stopped and started again: vControleValor lives in the station, not in the run.
TEST_F(AplipackLine, TheLastTextTakenIsIgnoredAlsoAcrossAStopAndStart) {
    const QByteArray primeira = Aplipack::message("A000007", "000123", "010", "01.50");
    const QByteArray segunda = Aplipack::message("A000008", "000123", "010", "02.00");
    {
        auto entrada = conectar();
        EXPECT_TRUE(apresentar(*entrada, primeira).startsWith(u"0000001232000000007"));
        LeituraEmCurso leitura(*entrada, campos);
        controlador.present(primeira);
        processar(300);
        EXPECT_FALSE(leitura.terminou()) << "the same message again is not a new box";
        leitura.parar();
        EXPECT_EQ(leitura.aguardar(), QString());
        entrada->Desconectar();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.clientCount() == 0; }, 5000));

    auto entrada = conectar();
    LeituraEmCurso leitura(*entrada, campos);
    controlador.present(primeira);
    processar(300);
    EXPECT_FALSE(leitura.terminou());
    controlador.present(segunda);
    EXPECT_EQ(leitura.aguardar(), QStringLiteral("000000123"
                                                 "2000000008"
                                                 "R1010%2000g"));
}

TEST_F(AplipackLine, AControllerMissingAtTheStartIsReportedAndConnectedOnceItListens) {
    controlador.close();
    const quint16 porta = line_input_tests::portaLivre();
    auto entrada =
        station::criarEntradaAplipack(*contexto, *consultas, {QStringLiteral("127.0.0.1"), porta});
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(mensagens.texts(), QStringList{devices::mensagemPortaIndisponivel(
                                     QStringLiteral("127.0.0.1:%1").arg(porta))});
    EXPECT_EQ(mensagens.all().front().title, QStringLiteral(".:: Advertência ::."));

    ASSERT_TRUE(controlador.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.clientCount() == 1; }, 15000));
    EXPECT_EQ(mensagens.texts().size(), 1) << "the retries show nothing";
}

// The controller drops the station: the connection is made again and the next message
// reaches the reception field; the down and the up are one monitor line each.
TEST_F(AplipackLine, ADroppedConnectionIsMadeAgainAndTheNextMessageArrives) {
    contexto->monitorando = true;
    QSignalSpy monitor(contexto.get(), &station::StationContext::linhaMonitorada);
    auto entrada = conectar();
    QSignalSpy conexoes(&controlador, &Aplipack::clientConnected);

    controlador.setFault(sim::LineFault::Disconnect);
    controlador.present(QByteArray());
    controlador.setFault(sim::LineFault::None);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return conexoes.size() == 1 && controlador.clientCount() == 1; }, 15000));
    const QByteArray mensagem = Aplipack::message("A000005", "000123", "010", "01.50");
    controlador.present(mensagem);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return contexto->ler(&Recepcao::vRetornossClientAutomatizacao) ==
                   QString::fromLatin1(mensagem.trimmed());
        },
        5000))
        << contexto->ler(&Recepcao::vRetornossClientAutomatizacao).toStdString();

    const QString dispositivo =
        QStringLiteral("Dispositivo ssClientAutomatizacao (127.0.0.1:%1)").arg(controlador.port());
    QStringList linhas;
    for (const QList<QVariant>& sinal : monitor)
        linhas << sinal.at(0).toString();
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas[0].contains(dispositivo + QStringLiteral(" desconectado: ")))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(dispositivo + QStringLiteral(" reconectado.")))
        << linhas[1].toStdString();
    EXPECT_EQ(mensagens.texts(), QStringList());
}

// A run disconnected while its controller was away (from the reading thread), and one
// closed as the stop transition does it (the automation client first): neither
// connects again, and a closing is no "down".
TEST_F(AplipackLine, AfterDesconectarNothingIsReopened) {
    contexto->monitorando = true;
    QSignalSpy monitor(contexto.get(), &station::StationContext::linhaMonitorada);
    const quint16 porta = controlador.port();
    const auto criar = [&] {
        return station::criarEntradaAplipack(*contexto, *consultas,
                                             {QStringLiteral("127.0.0.1"), porta});
    };
    auto parada = criar();
    auto ausente = criar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.clientCount() == 2; }, 5000));
    controlador.close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return ausente->ssClientAutomatizacao()->state() == QAbstractSocket::UnconnectedState &&
                   parada->ssClientAutomatizacao()->state() == QAbstractSocket::UnconnectedState;
        },
        5000));
    std::thread([&] { ausente->Desconectar(); }).join();
    // parada is stopped once it is up again.
    QSignalSpy conexoes(&controlador, &Aplipack::clientConnected);
    ASSERT_TRUE(controlador.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return parada->ssClientAutomatizacao()->state() == QAbstractSocket::ConnectedState; },
        15000));
    const qsizetype linhasAntes = monitor.size();
    contexto->modelos().desconectarSsClientAutomatizacao();
    parada->Desconectar();

    processar(2500);
    EXPECT_EQ(conexoes.size(), 1) << "only parada's own reconnection";
    EXPECT_EQ(ausente->ssClientAutomatizacao()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(parada->ssClientAutomatizacao()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(monitor.size(), linhasAntes);
}

// --- "Torfresma" ---------------------------------------------------------------------------

class TorfresmaLine : public line_input_tests::LineInputTest {
protected:
    std::unique_ptr<EntradaTorfresma> escutar() {
        auto entrada = station::criarEntradaTorfresma(*contexto, {porta});
        EXPECT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 5000));
        // The server has taken the connection once the controller's first byte could
        // reach the station; a moment for the accept to run.
        processar(50);
        return entrada;
    }

    QString apresentar(EntradaTorfresma& entrada, const QByteArray& leituraEstacao) {
        LeituraEmCurso leitura(entrada, campos);
        controlador.present(leituraEstacao);
        return leitura.aguardar();
    }

    void SetUp() override {
        LineInputTest::SetUp();
        porta = line_input_tests::portaLivre();
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta, 50);
    }

    quint16 porta = 0;
    sim::TorfresmaSimulator controlador;
};

TEST_F(TorfresmaLine, TheReadingPassesThroughAndTheControllerGetsTheAnswers) {
    auto entrada = escutar();
    const QByteArray caixa = sim::TorfresmaSimulator::stationReading(1002, 3000000004, 10, 12500);
    EXPECT_EQ(apresentar(*entrada, caixa), QString::fromLatin1(caixa));
    EXPECT_EQ(campos.vERRO, QString());

    entrada->ResponderControlador(QStringLiteral("200: Transação OK"));
    entrada->ResponderControlador(QStringLiteral("400: ") + erros::ERROR_0005);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.answers().size() == 2; }, 5000))
        << controlador.answers().join(u'|').toStdString();
    // The simulator reads one byte per character: "ç" and "ã" arrived as 0xE7 and 0xE3.
    EXPECT_EQ(controlador.answers(), (QStringList{QStringLiteral("200: Transação OK"),
                                                  QStringLiteral("400: ") + erros::ERROR_0005}));
}

TEST_F(TorfresmaLine, TheLastTextTakenIsIgnoredAlsoAcrossAStopAndStart) {
    const QByteArray primeira =
        sim::TorfresmaSimulator::stationReading(1002, 3000000005, 10, 12500);
    const QByteArray segunda = sim::TorfresmaSimulator::stationReading(1002, 3000000006, 8, 9900);
    {
        auto entrada = escutar();
        EXPECT_EQ(apresentar(*entrada, primeira), QString::fromLatin1(primeira));
        LeituraEmCurso leitura(*entrada, campos);
        controlador.present(primeira);
        processar(300);
        EXPECT_FALSE(leitura.terminou());
        leitura.parar();
        EXPECT_EQ(leitura.aguardar(), QString());
        entrada->Desconectar();
    }
    // Closing the server dropped the controller, which connects to the next run's server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controlador.isConnected(); }, 5000));

    auto entrada = escutar();
    LeituraEmCurso leitura(*entrada, campos);
    controlador.present(primeira);
    processar(300);
    EXPECT_FALSE(leitura.terminou());
    controlador.present(segunda);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(segunda));

    // The answer reaches the controller on its new connection.
    entrada->ResponderControlador(QStringLiteral("200: Transação OK"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controlador.answers().size() == 1; }, 5000));
}

TEST_F(TorfresmaLine, APortThatCannotBeOpenedIsReportedAndCreationGoesOn) {
    QTcpServer ocupante;
    ASSERT_TRUE(ocupante.listen(QHostAddress::Any, porta));
    auto entrada = station::criarEntradaTorfresma(*contexto, {porta});
    ASSERT_NE(entrada, nullptr);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().front().startsWith(
        QStringLiteral("Não foi possível abrir a porta de comunicação \"")))
        << mensagens.texts().front().toStdString();
    EXPECT_EQ(mensagens.all().front().title, QStringLiteral(".:: Advertência ::."));
}

TEST_F(TorfresmaLine, AStopEndsTheWaitWithAnEmptyReading) {
    auto entrada = escutar();
    LeituraEmCurso leitura(*entrada, campos);
    processar(200);
    EXPECT_FALSE(leitura.terminou());
    leitura.parar();
    EXPECT_EQ(leitura.aguardar(), QString());
    EXPECT_EQ(contexto->ler(&Recepcao::vControleValor), QString());
}

// TCP keeps no message boundaries: two readings in one write are two boxes, in order.
TEST_F(TorfresmaLine, TwoReadingsInOneWriteAreTwoBoxes) {
    auto entrada = escutar();
    const QByteArray a = sim::TorfresmaSimulator::stationReading(1002, 3000000021, 10, 12500);
    const QByteArray b = sim::TorfresmaSimulator::stationReading(1002, 3000000022, 10, 12600);
    EXPECT_EQ(apresentar(*entrada, a + b), QString::fromLatin1(a));
    EXPECT_EQ(apresentar(*entrada, QByteArray()), QString::fromLatin1(b));
}

// The answer goes back on the connection the reading came from, never on another one that
// happens to be open (an older, idle connection of the same controller).
TEST_F(TorfresmaLine, TheAnswerGoesToTheConnectionTheReadingCameFrom) {
    auto entrada = escutar();
    sim::TorfresmaSimulator remetente;
    remetente.connectTo(QStringLiteral("127.0.0.1"), porta, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remetente.isConnected(); }, 5000));
    processar(50);

    LeituraEmCurso leitura(*entrada, campos);
    const QByteArray caixa = sim::TorfresmaSimulator::stationReading(1002, 3000000023, 10, 12500);
    remetente.present(caixa);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(caixa));
    entrada->ResponderControlador(QStringLiteral("200: Transação OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return remetente.answers().size() == 1; }, 5000));
    processar(100);
    EXPECT_EQ(controlador.answers(), QStringList()) << "the idle connection got the answer";
}

// Only the line's controller may hand in boxes: a peer outside the allowed addresses is
// dropped without a byte of it being read; the allowed one is read as before.
TEST_F(TorfresmaLine, OnlyAllowedControllerAddressesAreRead) {
    controlador.disconnectFromStation();
    auto recusada = station::criarEntradaTorfresma(
        *contexto,
        {porta, QStringLiteral("127.0.0.1"), {QHostAddress(QStringLiteral("10.9.9.9"))}});
    sim::TorfresmaSimulator estranho;
    estranho.connectTo(QStringLiteral("127.0.0.1"), porta, 60000);
    processar(300);
    {
        LeituraEmCurso leitura(*recusada, campos);
        estranho.present(sim::TorfresmaSimulator::stationReading(1002, 3000000024, 10, 12500));
        processar(500);
        EXPECT_FALSE(leitura.terminou()) << "a reading of a refused peer was taken";
        leitura.parar();
        EXPECT_EQ(leitura.aguardar(), QString());
    }
    recusada->Desconectar();
    processar(300);

    auto aceita = station::criarEntradaTorfresma(
        *contexto,
        {porta, QStringLiteral("127.0.0.1"), {QHostAddress(QStringLiteral("127.0.0.1"))}});
    sim::TorfresmaSimulator permitido;
    permitido.connectTo(QStringLiteral("127.0.0.1"), porta, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return permitido.isConnected(); }, 5000));
    processar(50);
    LeituraEmCurso leitura(*aceita, campos);
    const QByteArray caixa = sim::TorfresmaSimulator::stationReading(1002, 3000000025, 10, 12500);
    permitido.present(caixa);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(caixa));
}

TEST(ControllerPeers, TheAllowedAddressesOfALineComeFromTheSetting) {
    QStringList invalidos;
    const auto enderecos = station::enderecosPermitidos(
        QStringLiteral("12=10.1.0.5, 10.1.0.6;13=10.1.0.7;*=::1;12=nada"), 12, &invalidos);
    EXPECT_EQ(enderecos, (QList<QHostAddress>{QHostAddress(QStringLiteral("10.1.0.5")),
                                              QHostAddress(QStringLiteral("10.1.0.6")),
                                              QHostAddress(QStringLiteral("::1"))}));
    EXPECT_EQ(invalidos, QStringList{QStringLiteral("nada")});
    EXPECT_TRUE(station::enderecosPermitidos(QString(), 12).isEmpty());
}

} // namespace
