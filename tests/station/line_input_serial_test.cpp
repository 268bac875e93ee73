#include "devices/serial_port.h"
#include "line_input_test_support.h"
#include "pseudo_terminal.h"
#include "reader_simulator.h"
#include "scale_simulator.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/entrada_leitor_balanca.h"
#include "tcp_scale_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>

namespace {

using line_input_tests::LeituraEmCurso;
using station::CriacaoCancelada;
using station::EntradaLeitorBalanca;
using station::Recepcao;
namespace erros = station::erros;

// Pre-label 1000000005 of line 4: product 1001, 10 pieces.
const QByteArray kPacote = "000001001"
                           "1000000005"
                           "R10"
                           "10%";
const QString kSubstituta = QStringLiteral("00000000000000000000000000000g");

// The demo's serial scale: STX, stability mark, seven digits with three decimals, "kg",
// CR LF, ETX.
sim::ScaleFrameFormat formatoDemo(bool serial) {
    sim::ScaleFrameFormat f;
    f.prefix = "\x02";
    f.suffix = serial ? "kg\r\n\x03" : "kg\r\n";
    f.weightDigits = 7;
    f.decimals = 3;
    return f;
}

// Station "ESTACAO-DEMO" of company 1: reader on COM2, scale on COM1 (a spare on COM3),
// each port a pseudo-terminal with its simulator; line 4 weighs for 600 ms.
class SerialReaderAndScale : public line_input_tests::LineInputTest {
protected:
    void SetUp() override {
        LineInputTest::SetUp();
        ASSERT_TRUE(linhaLeitor.isValid() && linhaBalanca.isValid() && linhaReserva.isValid());
        devices::setPortMapping(QStringLiteral("COM1"), linhaBalanca.devicePath());
        devices::setPortMapping(QStringLiteral("COM2"), linhaLeitor.devicePath());
        devices::setPortMapping(QStringLiteral("COM3"), linhaReserva.devicePath());
        exec(QStringLiteral("UPDATE norva_pcp.linha_producao SET timeout_pesagem = 600 WHERE "
                            "id_linha_producao = 4"));
        balanca.setFormat(formatoDemo(true));
        balanca.setIntervalMs(30);
        balanca.setReading(12.5, true);
        balanca.addLine(&linhaBalanca);
        balanca.start();
    }

    std::unique_ptr<EntradaLeitorBalanca> criar(qint32 empresa = 1) {
        return station::criarEntradaLeitorBalanca(*contexto, *consultas, campos, {empresa});
    }

    sim::PseudoTerminal linhaLeitor;
    sim::PseudoTerminal linhaBalanca;
    sim::PseudoTerminal linhaReserva;
    sim::ReaderSimulator leitor{&linhaLeitor};
    sim::ScaleSimulator balanca;
};

TEST_F(SerialReaderAndScale, ABoxIsTheReaderPacketAndTheLastWeightOfTheWindowInGrams) {
    auto entrada = criar();
    ASSERT_TRUE(entrada->ComPortLeitor()->isOpen()) << mensagens.texts().join(u'\n').toStdString();
    ASSERT_EQ(mensagens.texts(), QStringList());

    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan(kPacote);
    ASSERT_TRUE(QTest::qWaitFor([&] { return campos.pesagemAtiva.load(); }, 5000));
    // Within the window the scale settles on another weight, not yet stable: the last
    // frame parsed counts, stable or not.
    processar(100);
    balanca.setReading(13.25, false);
    const QString lido = leitura.aguardar();

    EXPECT_EQ(lido, QString::fromLatin1(kPacote) + QStringLiteral("13250g"));
    EXPECT_EQ(campos.vERRO, QString());
    EXPECT_DOUBLE_EQ(campos.Peso_Gravar, 13.25);
    EXPECT_FALSE(entrada->objBalanca().PesoEstavel());
    EXPECT_EQ(campos.vLinhaProducao, 4);
    EXPECT_EQ(campos.vLimite, 600);
    EXPECT_EQ(campos.vImprimiEtiquetaErro, 1);
    EXPECT_FALSE(campos.pesagemAtiva.load());
    processar(50);
    EXPECT_EQ(contexto->progresso(), QStringLiteral("Lendo Peso..."));

    entrada->Desconectar();
    processar(50);
    EXPECT_FALSE(entrada->ComPortLeitor()->isOpen());
    EXPECT_FALSE(qobject_cast<QSerialPort*>(entrada->ComPortBalanca())->isOpen());
}

// The reader's packet must be exactly 25 characters once trimmed (every character up to
// the blank goes from both ends).
TEST_F(SerialReaderAndScale, APacketOfAnotherLengthGivesThePlaceholderAndError0019) {
    auto entrada = criar();
    // DEL is not trimmed: only characters up to the blank are.
    const QByteArray casos[] = {kPacote.left(24), kPacote + "9",
                                "\x01 " + kPacote.left(22) + " \x7f"};
    for (const QByteArray& pacote : casos) {
        contexto->limpar(&Recepcao::vRetornoComPortLeitor);
        LeituraEmCurso leitura(*entrada, campos);
        leitor.scan(pacote);
        EXPECT_EQ(leitura.aguardar(), kSubstituta) << pacote.toStdString();
        const QString texto = pacote.startsWith('\x01')
                                  ? QString::fromLatin1(kPacote.left(22) + " \x7f")
                                  : QString::fromLatin1(pacote);
        EXPECT_EQ(campos.vERRO, erros::ERROR_0019 + QStringLiteral(": ") + texto);
    }

    // Control characters around a good packet are trimmed away.
    contexto->limpar(&Recepcao::vRetornoComPortLeitor);
    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan("\x02\x03" + kPacote + QByteArray("\x00\x1f", 2));
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
}

TEST_F(SerialReaderAndScale, PreLabelAndLineFailuresKeepTheReaderText) {
    exec(QStringLiteral("INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                        "sequencial_produto, amostra) VALUES (7000000001, 7, 1001, 'N')"));
    struct Caso {
        QByteArray preEtiqueta;
        QString erro;
        qint32 linhaDepois;
    };
    const Caso casos[] = {
        {"0000000000", erros::ERROR_0001, 0},
        {"          ", erros::ERROR_0001, 0},
        {"1999999999", erros::ERROR_0004, 0},
        // Not a number: a misread, never a failure of the run.
        {"10000000A5", erros::ERROR_0001, 0},
        // Line 7 is not active: the pre-label is found, its line is not.
        {"7000000001", erros::ERROR_0014, 7},
    };
    auto entrada = criar();
    for (const Caso& caso : casos) {
        campos.vLinhaProducao = 0;
        contexto->limpar(&Recepcao::vRetornoComPortLeitor);
        const QByteArray pacote = "000001001" + caso.preEtiqueta + "R1010%";
        LeituraEmCurso leitura(*entrada, campos);
        leitor.scan(pacote);
        EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(pacote)) << pacote.toStdString();
        EXPECT_EQ(campos.vERRO, caso.erro) << pacote.toStdString();
        EXPECT_EQ(campos.vLinhaProducao, caso.linhaDepois) << pacote.toStdString();
        EXPECT_FALSE(campos.pesagemAtiva.load());
    }
}

TEST_F(SerialReaderAndScale, NoScaleFrameInTheWindowIsError0002) {
    balanca.setFault(sim::ScaleSimulator::Fault::Silence);
    auto entrada = criar();
    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan(kPacote);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote));
    EXPECT_EQ(campos.vERRO, erros::ERROR_0002);
}

TEST_F(SerialReaderAndScale, AWindowOfZeroMillisecondsStillReadsTheScaleOnce) {
    exec(QStringLiteral("UPDATE norva_pcp.linha_producao SET timeout_pesagem = NULL "
                        "WHERE id_linha_producao = 4"));
    auto entrada = criar();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !contexto->ler(&Recepcao::vRetornoComPortBalanca).isEmpty(); }, 5000));
    balanca.stop();
    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan(kPacote);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
    EXPECT_EQ(campos.vLimite, 0);
}

// A stop ends the wait for the reader at once, but a pre-label already read is never
// dropped: a stop between turns (the periodic restart) lets its weighing run to the end of
// the window, and an interruption (the operator's stop, the window closing) closes the
// window at once with the weight it has; without one the box is ERROR_0002. Either way
// the box comes back with its reading, so it gets its row.
TEST_F(SerialReaderAndScale, AStopEndsTheWaitForTheReaderButNeverDropsAPreLabelAlreadyRead) {
    exec(QStringLiteral("UPDATE norva_pcp.linha_producao SET timeout_pesagem = 600000 "
                        "WHERE id_linha_producao = 4"));
    auto entrada = criar();
    {
        LeituraEmCurso leitura(*entrada, campos);
        processar(200);
        EXPECT_FALSE(leitura.terminou());
        leitura.parar();
        EXPECT_EQ(leitura.aguardar(), QString());
    }
    {
        LeituraEmCurso leitura(*entrada, campos);
        leitor.scan(kPacote);
        ASSERT_TRUE(QTest::qWaitFor([&] { return campos.pesagemAtiva.load(); }, 5000));
        leitura.parar();
        processar(300);
        EXPECT_FALSE(leitura.terminou()) << "a stop between turns cut a weighing short";
        leitura.interromper(*contexto);
        EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
        EXPECT_EQ(campos.vERRO, QString());
    }
    balanca.stop();
    processar(200);
    // The per-box reset empties the scale's field before a box, as the cycle does.
    contexto->limpar(&Recepcao::vRetornoComPortBalanca);
    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan(kPacote.left(9) + "1000000002" + kPacote.mid(19));
    ASSERT_TRUE(QTest::qWaitFor([&] { return campos.pesagemAtiva.load(); }, 5000));
    leitura.interromper(*contexto);
    EXPECT_EQ(leitura.aguardar(),
              QString::fromLatin1(kPacote.left(9) + "1000000002" + kPacote.mid(19)));
    EXPECT_EQ(campos.vERRO, erros::ERROR_0002);
    EXPECT_FALSE(campos.pesagemAtiva.load());
}

// Two packets that arrive while a box is handled are two boxes, in order.
TEST_F(SerialReaderAndScale, PacketsThatArriveTogetherAreEachABox) {
    auto entrada = criar();
    const QByteArray segundo = kPacote.left(9) + "1000000002" + kPacote.mid(19);
    leitor.scan(kPacote);
    leitor.scan(segundo);
    processar(200);
    {
        LeituraEmCurso leitura(*entrada, campos);
        EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
    }
    LeituraEmCurso leitura(*entrada, campos);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(segundo) + QStringLiteral("12500g"));
}

// The reader's terminal goes away and a new one appears at the same path: the port is
// opened on it again with its packet splitter and reads the next box; the down and the up
// are one monitor line each.
TEST_F(SerialReaderAndScale, AReaderWhoseDeviceCameBackReadsTheNextBox) {
    const QString caminho = temp.path() + QStringLiteral("/leitor");
    auto primeira = std::make_unique<sim::PseudoTerminal>();
    ASSERT_TRUE(QFile::link(primeira->devicePath(), caminho));
    devices::setPortMapping(QStringLiteral("COM2"), caminho);
    contexto->monitorando = true;
    QSignalSpy monitor(contexto.get(), &station::StationContext::linhaMonitorada);
    auto entrada = criar();
    ASSERT_TRUE(entrada->ComPortLeitor()->isOpen()) << mensagens.texts().join(u'\n').toStdString();

    primeira.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entrada->ComPortLeitor()->isOpen(); }, 5000));
    sim::PseudoTerminal segunda;
    ASSERT_TRUE(QFile::remove(caminho) && QFile::link(segunda.devicePath(), caminho));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entrada->ComPortLeitor()->isOpen(); }, 15000));

    sim::ReaderSimulator outroLeitor{&segunda};
    LeituraEmCurso leitura(*entrada, campos);
    outroLeitor.scan(kPacote);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
    QStringList linhas;
    for (const QList<QVariant>& sinal : monitor)
        linhas << sinal.at(0).toString();
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(
        linhas[0].contains(QStringLiteral("Dispositivo ComPortLeitor (COM2) desconectado: ")))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("Dispositivo ComPortLeitor (COM2) reconectado.")))
        << linhas[1].toStdString();
    EXPECT_EQ(mensagens.texts(), QStringList());
}

TEST_F(SerialReaderAndScale, AStationWithoutScalesIsWarnedAndNotCreated) {
    contexto->setNomeEstacao(QStringLiteral("ESTACAO-SEM-BALANCA"));
    EXPECT_THROW(criar(), CriacaoCancelada);
    EXPECT_EQ(mensagens.texts(),
              QStringList{QStringLiteral(
                  "ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")});
}

// Two distinct scale ports give two port objects; the default scale (here the one on
// COM3, INDICE 1) is opened on the object at its index, with its own item's parameters.
TEST_F(SerialReaderAndScale, TheDefaultScaleUsesThePortObjectAtItsIndex) {
    exec(QStringLiteral("UPDATE norva_pcp.parametro_balanca_item SET padrao = 1 - padrao "
                        "WHERE id_parametro_balanca_item IN (11, 12)"));
    exec(QStringLiteral("UPDATE norva_pcp.parametro_balanca_item SET tamanho_buffer = 0 "
                        "WHERE id_parametro_balanca_item = 12"));
    auto entrada = criar();
    ASSERT_EQ(entrada->quantidadeBalancas(), 2);
    EXPECT_EQ(entrada->ComPortBalanca(), entrada->ListaDeBalanca(1));
    auto* reserva = qobject_cast<devices::SerialPort*>(entrada->ListaDeBalanca(1));
    auto* principal = qobject_cast<devices::SerialPort*>(entrada->ListaDeBalanca(0));
    ASSERT_TRUE(reserva && principal);
    EXPECT_TRUE(reserva->isOpen());
    EXPECT_EQ(reserva->name(), QStringLiteral("COM3"));
    EXPECT_FALSE(principal->isOpen());
    EXPECT_DOUBLE_EQ(entrada->parametroPeriferico().id_parametro_balanca_item, 12);
    EXPECT_EQ(entrada->parametroPeriferico().TamanhoBuffer, 0);

    // The box is weighed on the spare scale.
    balanca.removeLine(&linhaBalanca);
    balanca.addLine(&linhaReserva);
    LeituraEmCurso leitura(*entrada, campos);
    leitor.scan(kPacote);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(kPacote) + QStringLiteral("12500g"));
}

// Company 2 weighs on a network scale: frames are cut out of the TCP stream after STX. Its
// reader is on COM4.
TEST_F(SerialReaderAndScale, ANetworkScaleIsReadFromItsStream) {
    devices::setPortMapping(QStringLiteral("COM4"), linhaLeitor.devicePath());
    exec(QStringLiteral(
        "UPDATE norva_pcp.linha_producao SET timeout_pesagem = 600 WHERE id_linha_producao = 6"));
    sim::ScaleSimulator rede;
    rede.setFormat(formatoDemo(false));
    rede.setIntervalMs(30);
    rede.setReading(8.75, true);
    sim::TcpScaleServer servidor(&rede);
    ASSERT_TRUE(servidor.listen());
    exec(QStringLiteral("UPDATE norva_pcp.parametro_balanca_item SET ip_porta = %1 "
                        "WHERE id_parametro_balanca_item = 21")
             .arg(servidor.port()));
    rede.start();

    auto entrada = criar(2);
    ASSERT_EQ(entrada->ssClientBalanca()->state(), QAbstractSocket::ConnectedState)
        << mensagens.texts().join(u'\n').toStdString();
    LeituraEmCurso leitura(*entrada, campos);
    const QByteArray pacote = "000001002"
                              "6000000003"
                              "R1010%";
    leitor.scan(pacote);
    EXPECT_EQ(leitura.aguardar(), QString::fromLatin1(pacote) + QStringLiteral("8750g"));
    EXPECT_EQ(campos.vLinhaProducao, 6);
    EXPECT_TRUE(entrada->objBalanca().UltimaLeituraBalanca().isValid());

    // The scale drops the station for a while: it is connected again and weighs the next box.
    rede.setFault(sim::ScaleSimulator::Fault::Disconnect);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return entrada->ssClientBalanca()->state() == QAbstractSocket::UnconnectedState; },
        5000));
    rede.setFault(sim::ScaleSimulator::Fault::None);
    rede.setReading(9.5, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return entrada->ssClientBalanca()->state() == QAbstractSocket::ConnectedState; },
        15000));
    contexto->limpar(&Recepcao::vRetornoComPortLeitor);
    LeituraEmCurso depois(*entrada, campos);
    leitor.scan(pacote);
    EXPECT_EQ(depois.aguardar(), QString::fromLatin1(pacote) + QStringLiteral("9500g"));
}

} // namespace
