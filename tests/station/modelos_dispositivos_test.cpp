/*
 * Checks the port, packet and socket copies made by a station context's device templates, using
 * pseudo-terminals and local TCP connections as the equipment. The fixture maps COM2 and COM3 to
 * two pseudo-terminals. The serial tests copy a template, configure the copy through
 * ConfigurarLeitor or ConfigurarBalanca, and check the settings on the object, the terminal line
 * or PORT.INI. Received data ends in the context's Recepcao fields and arrives through the event
 * loop, so those checks wait with qWaitFor instead of reading at once.
 */
#include "devices/device_test_support.h"
#include "devices/packet_splitter.h"
#include "devices/port_names.h"
#include "devices/port_settings_file.h"
#include "devices/port_setup.h"
#include "pseudo_terminal.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using devices::TParametrizacaoPeriferico;
using station::ModelosDispositivos;
using station::Recepcao;
using station::StationContext;

// Members are destroyed in reverse order, so the context goes before the pseudo-terminals that its
// ports are mapped to, and the temporary folder goes last.
class DeviceTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // The mappings are kept outside the fixture object, so they are cleared before and after
        // each test to keep one test's devices out of the next.
        devices::clearPortMappings();
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(leitor.isValid() && balanca.isValid());
        devices::setPortMapping(QStringLiteral("COM2"), leitor.devicePath());
        devices::setPortMapping(QStringLiteral("COM3"), balanca.devicePath());
    }
    void TearDown() override { devices::clearPortMappings(); }

    // The path is worked out at each call from the temporary folder then in force. The folder's
    // suffix is the effective user id, for example "-1000" for user 1000.
    QString portIni() const {
        return QDir(QDir::tempPath())
            .filePath(QStringLiteral("VELTRONA-%1/PORT.INI").arg(::geteuid()));
    }

    device_tests::ScopedTempFolder temp;
    device_tests::RecordedMessages messages{testing_support::servicosSuite()};
    sim::PseudoTerminal leitor;
    sim::PseudoTerminal balanca;
    StationContext ctx{testing_support::servicosSuite()};
};

TEST_F(DeviceTemplates, AnUnparametrisedReaderWithoutPortIniOpensCom2AsTheTemplateSays) {
    ModelosDispositivos& m = ctx.modelos();
    devices::SerialPort* porta = m.copiarComPortLeitor();
    devices::PacketSplitter* pacote = m.copiarDataPacketLeitor();
    EXPECT_EQ(porta->parent(), m.ComPortLeitor()) << "owned by its template";
    EXPECT_EQ(porta->objectName(), QStringLiteral("ComPortLeitor"));

    TParametrizacaoPeriferico semBanco;
    ASSERT_TRUE(devices::ConfigurarLeitor(porta, pacote, semBanco, messages))
        << messages.texts().join(u'\n').toStdString();
    // The parameters are also an output: the port that was chosen is written back into them.
    EXPECT_EQ(semBanco.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(devices::serialSettingsOf(*porta), ModelosDispositivos::configuracaoComPortLeitor());
    // These flags are read from the terminal itself, so they show what reached the line and not
    // just what the port object holds.
    const termios t = device_tests::lineSettings(leitor.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_TRUE(t.c_cflag & CRTSCTS) << "RTS/CTS handshake";
    EXPECT_FALSE(porta->dtrAoAbrir()) << "DTR off";

    // The copied packet handler fills the station's reception field, trimmed.
    leitor.write("\x02"
                 "0001001011000000001E1%10\x03");
    // The expected text has neither the \x02 that opens the frame nor the \x03 that closes it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !ctx.ler(&Recepcao::vRetornoComPortLeitor).isEmpty(); }, 5000));
    EXPECT_EQ(ctx.ler(&Recepcao::vRetornoComPortLeitor),
              QStringLiteral("0001001011000000001E1%10"));
}

TEST_F(DeviceTemplates, ReaderAndScaleKeepTheirOwnSectionsOfPortIni) {
    ModelosDispositivos& m = ctx.modelos();
    devices::SerialPort* porta = m.copiarComPortLeitor();
    TParametrizacaoPeriferico leitorDoBanco;
    leitorDoBanco.Parametrizado = true;
    leitorDoBanco.PortaComunicacaoLeitor = QStringLiteral("COM2");
    // The reader gets 19200 and the scale 4800. Both differ from each other and from the 9600 of
    // the reader's template, so mixed-up sections or a fall back to that template would show.
    leitorDoBanco.BitsSegundosLeitor = 19200;
    leitorDoBanco.BitsDadosLeitor = 7;
    leitorDoBanco.BitsParadaLeitor = 1;
    ASSERT_TRUE(
        devices::ConfigurarLeitor(porta, m.copiarDataPacketLeitor(), leitorDoBanco, messages));
    devices::SerialPort* escala = m.copiarComPortBalanca();
    TParametrizacaoPeriferico balancaDoBanco;
    balancaDoBanco.Parametrizado = true;
    balancaDoBanco.PortaComunicacao = QStringLiteral("COM3");
    balancaDoBanco.BitsSegundos = 4800;
    balancaDoBanco.BitsDados = 8;
    balancaDoBanco.BitsParada = 1;
    ASSERT_TRUE(devices::ConfigurarBalanca(escala, balancaDoBanco, messages));
    // Both copies are closed here because the second pair opens the same two pseudo-terminals
    // below.
    devices::FecharDispositivo(porta);
    devices::FecharDispositivo(escala);

    EXPECT_EQ(devices::readPortSettings(portIni(), QStringLiteral("ComPortLeitor"))->baudRate,
              19200);
    EXPECT_EQ(devices::readPortSettings(portIni(), QStringLiteral("ComPortBalanca"))->baudRate,
              4800);

    // The next unparametrised start takes each port back from its own section.
    TParametrizacaoPeriferico semBanco;
    // A new copy has not seen the 19200 given to the first one, so that rate can only come back
    // through the saved section.
    devices::SerialPort* outroLeitor = m.copiarComPortLeitor();
    ASSERT_TRUE(
        devices::ConfigurarLeitor(outroLeitor, m.copiarDataPacketLeitor(), semBanco, messages));
    EXPECT_EQ(semBanco.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(outroLeitor->baudRate(), 19200);
    devices::SerialPort* outraBalanca = m.copiarComPortBalanca();
    TParametrizacaoPeriferico balancaSemBanco;
    // The scale is told its port name even without parameters from the database; the rate of 4800
    // is still expected from the file.
    balancaSemBanco.PortaComunicacao = QStringLiteral("COM3");
    ASSERT_TRUE(devices::ConfigurarBalanca(outraBalanca, balancaSemBanco, messages));
    EXPECT_EQ(outraBalanca->baudRate(), 4800);
}

TEST_F(DeviceTemplates, SocketCopiesFeedTheirReceptionFields) {
    ModelosDispositivos& m = ctx.modelos();
    // The setting is checked on the template and then on a copy, since a copy that lost it would
    // handle packets differently.
    EXPECT_TRUE(m.DataPacketBalanca()->includeStrings());
    EXPECT_TRUE(m.copiarDataPacketBalanca()->includeStrings());

    QTcpServer equipamento;
    ASSERT_TRUE(equipamento.listen(QHostAddress::LocalHost));
    QTcpSocket* cliente = m.copiarSsClientAutomatizacao();
    cliente->connectToHost(QHostAddress::LocalHost, equipamento.serverPort());
    ASSERT_TRUE(equipamento.waitForNewConnection(5000));
    QTcpSocket* lado = equipamento.nextPendingConnection();
    // The server accepting the connection does not mean that the client has processed it, so the
    // event loop runs until the client's own state changes.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cliente->state() == QAbstractSocket::ConnectedState; }, 5000));
    // Both the spaces and the line break must go: " 200 \r\n" becomes "200".
    lado->write(" 200 \r\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ctx.ler(&Recepcao::vRetornossClientAutomatizacao) == QStringLiteral("200"); },
        5000));

    QTcpServer* servidor = m.copiarSsServerAutomatizacao();
    ASSERT_TRUE(servidor->listen(QHostAddress::LocalHost));
    QTcpSocket controlador;
    controlador.connectToHost(QHostAddress::LocalHost, servidor->serverPort());
    // This blocking wait works without the event loop, because the system completes the connection
    // to a listening socket before the server accepts it.
    ASSERT_TRUE(controlador.waitForConnected(5000));
    // A reading ends at its weight's "g"; line breaks around it are the transport's.
    controlador.write("caixa 1g\r\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return ctx.ler(&Recepcao::vRetornossServerAutomatizacao) == QStringLiteral("caixa 1g");
        },
        5000));

    // The stop transition's disconnect reaches every copy of the automation client.
    m.desconectarSsClientAutomatizacao();
    // The state is checked without a wait, so the disconnect must be complete when the call
    // returns.
    EXPECT_EQ(cliente->state(), QAbstractSocket::UnconnectedState);
}

} // namespace
