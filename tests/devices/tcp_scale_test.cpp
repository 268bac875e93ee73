/*
 * Runs the network scale path against a simulated scale served over TCP on the local machine.
 * ConfigurarBalanca starts the connection, AguardarConexaoSocket waits for its outcome and reports
 * a failure, and TBalanca turns the received text into frames and then into a weight. The tests
 * cover clean frames, frames mixed with garbage, a port nobody listens on and a scale that drops
 * its clients.
 */
#include "device_test_support.h"
#include "devices/balanca.h"
#include "devices/port_setup.h"
#include "scale_simulator.h"
#include "support/porta_reservada.h"
#include "tcp_scale_server.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace devices;

namespace {

// Describes a scale reached by address and port; no serial field is filled.
TParametrizacaoPeriferico balancaDeRede(quint16 porta) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = porta;
    return p;
}

TEST(TcpScale, ConnectsAndItsFramesParse) {
    device_tests::RecordedMessages messages;
    sim::ScaleSimulator scale;
    sim::ScaleFrameFormat format;
    // The same character as the start code 2 given to TBalanca below; the two must agree for
    // frames to be found.
    format.prefix = "\x02";
    format.suffix = "\r\n";
    scale.setFormat(format);
    scale.setReading(12.5, true);
    scale.setIntervalMs(20);
    sim::TcpScaleServer server(&scale);
    ASSERT_TRUE(server.listen());
    scale.start();

    QTcpSocket socket;
    EXPECT_FALSE(ConfigurarBalanca(&socket, balancaDeRede(server.port()), messages))
        << "only a serial port reports true";
    ASSERT_TRUE(AguardarConexaoSocket(&socket, messages));
    EXPECT_TRUE(messages.all().empty());

    // The station cuts the frames out of the received stream: after STX, "S012500\r\n"
    // and the 16 characters of the next frame make the 25 characters of one cut.
    TBalanca b;
    // Positions count from 1. In "S012500" the S at position 1 marks a stable weight, and the six
    // digits from position 2, read with three decimals, give 12.5.
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(0);
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    QString frame;
    // Gives up after 100 waits of at most 100 ms, about 10 seconds. geraStringLeitura keeps
    // partial input between calls, so a frame may arrive in several pieces.
    for (int i = 0; i < 100 && frame.isEmpty(); ++i) {
        QSignalSpy(&socket, &QIODevice::readyRead).wait(100);
        b.geraStringLeitura(QString::fromLatin1(socket.readAll()), frame);
    }
    ASSERT_FALSE(frame.isEmpty());
    b.processarString(frame);
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_TRUE(b.PesoEstavel());

    FecharDispositivo(&socket);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

TEST(TcpScale, GarbageOnTheLineStillYieldsTheWeightAndNothingElse) {
    sim::ScaleSimulator scale;
    sim::ScaleFrameFormat format;
    format.prefix = "\x02";
    scale.setFormat(format);
    scale.setReading(7.25, true);
    scale.setIntervalMs(5);
    scale.setFault(sim::ScaleSimulator::Fault::Garbage);
    sim::TcpScaleServer server(&scale);
    ASSERT_TRUE(server.listen());
    scale.start();

    device_tests::RecordedMessages messages;
    QTcpSocket socket;
    ConfigurarBalanca(&socket, balancaDeRede(server.port()), messages);
    ASSERT_TRUE(AguardarConexaoSocket(&socket, messages));

    // Frames of exactly "S0072500\n" after the start character; anything else is refused.
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(8);
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    // With three decimals the six digits 007250 read as 7.25.
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    int lidos = 0;
    // Ends at 20 good readings, or after 200 waits of at most 50 ms, about 10 seconds.
    for (int i = 0; i < 200 && lidos < 20; ++i) {
        QSignalSpy(&socket, &QIODevice::readyRead).wait(50);
        QString frame;
        b.geraStringLeitura(QString::fromLatin1(socket.readAll()), frame);
        // Checked on each pass, even without a frame, so garbage cannot pile up in the buffer
        // beyond its limit.
        ASSERT_LE(b.StringSerial().size(), TBalanca::TamanhoMaximoBuffer);
        if (frame.isEmpty())
            continue;
        b.processarString(frame);
        // Frames that were not processed or not stable are skipped; one that is accepted must
        // carry exactly the simulated weight.
        if (b.StringProcessada() && b.PesoEstavel()) {
            ASSERT_DOUBLE_EQ(b.Peso(), 7.25) << frame.toStdString();
            ++lidos;
        }
    }
    EXPECT_GE(lidos, 20);
}

TEST(TcpScale, ClosedPortGivesThePortUnavailableMessage) {
    device_tests::RecordedMessages messages;
    const quint16 closedPort = testing_support::portaReservada();
    QTcpSocket socket;
    // The result is ignored because it is false for a socket even when the connection later
    // succeeds.
    ConfigurarBalanca(&socket, balancaDeRede(closedPort), messages);
    EXPECT_FALSE(AguardarConexaoSocket(&socket, messages));
    const auto shown = messages.all();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral(".:: Advertência ::."));
    // The address and port stand where a serial device would show its COM name.
    EXPECT_EQ(
        shown[0].text,
        QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está "
                       "indisponível.")
            .arg(closedPort));
}

TEST(TcpScale, ScaleThatDropsItsClientsLeavesTheSocketClosable) {
    device_tests::RecordedMessages messages;
    sim::ScaleSimulator scale;
    scale.setIntervalMs(20);
    sim::TcpScaleServer server(&scale);
    ASSERT_TRUE(server.listen());
    scale.start();

    QTcpSocket socket;
    ConfigurarBalanca(&socket, balancaDeRede(server.port()), messages);
    ASSERT_TRUE(AguardarConexaoSocket(&socket, messages));
    scale.setFault(sim::ScaleSimulator::Fault::Disconnect);
    // The spy can follow the fault because the socket notices the drop only when events are
    // handled inside wait().
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    EXPECT_TRUE(closed.wait(3000));
    // The socket is already disconnected, so this shows that closing it again is harmless and
    // silent.
    FecharDispositivo(&socket);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(messages.all().empty());
}

} // namespace
