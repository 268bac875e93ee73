/*
 * Checks that a lost or absent device is opened again by ReconexaoDispositivo, over TCP sockets
 * and over serial ports backed by pseudo-terminals. The usual path is to configure the device,
 * attach a Vigia, take the peer away or bring it up late, and spin the event loop until the caiu
 * and voltou spies have counted the change. The pending wait, the log lines and the operator's
 * messages are then compared with what one outage should leave. Waiting goes through QTest because
 * the retries need a running event loop.
 */
#include "device_test_support.h"
#include "devices/packet_splitter.h"
#include "devices/port_names.h"
#include "devices/port_setup.h"
#include "devices/reconexao_dispositivo.h"
#include "devices/serial_port.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "support/porta_reservada.h"
#include "tcp_scale_server.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using namespace devices;

namespace {

// A reopening is due 1 s after a failure at the earliest: a device left alone for this
// long was not reopened.
constexpr int kAlemDaPrimeiraEsperaMs = 2500;

// The developer log lines of the reconnections written while it lives.
class LogReconexao {
public:
    // The instance is published in atual_ before the handler goes in, so registrar has somewhere
    // to store the first line it receives.
    LogReconexao() {
        QLoggingCategory::setFilterRules(QStringLiteral("station.devices.reconnect=true"));
        atual_ = this;
        anterior_ = qInstallMessageHandler(&registrar);
    }
    // The earlier handler is put back before atual_ is cleared, so messages go straight to it from
    // then on.
    ~LogReconexao() {
        qInstallMessageHandler(anterior_);
        atual_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    // QStringList::filter matches the text anywhere in a line, not just at its beginning. The lock
    // is there because Qt calls a message handler on whichever thread logs.
    QStringList linhas(const QString& comeco) const {
        QMutexLocker lock(&mutex_);
        return linhas_.filter(comeco);
    }

private:
    // Static because Qt takes a plain function pointer, hence the detour through atual_. Lines of
    // the reconnect category are stored, and every message is still passed on to the earlier
    // handler, after the lock has been released.
    static void registrar(QtMsgType tipo, const QMessageLogContext& contexto,
                          const QString& texto) {
        if (atual_ && contexto.category &&
            qstrcmp(contexto.category, "station.devices.reconnect") == 0) {
            QMutexLocker lock(&atual_->mutex_);
            atual_->linhas_ << texto;
        }
        if (atual_ && atual_->anterior_)
            atual_->anterior_(tipo, contexto, texto);
    }

    // Room for one logger at a time: the destructor sets this to null, so two of them must not
    // overlap.
    static inline LogReconexao* atual_ = nullptr;
    QtMessageHandler anterior_ = nullptr;
    mutable QMutex mutex_;
    QStringList linhas_;
};

TParametrizacaoPeriferico balancaDeRede(quint16 porta) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = porta;
    return p;
}

// A watcher owned by its device, with spies on what it reports.
struct Vigia {
    // The spies are connected before iniciar() runs, because a device that is already down is
    // reported from inside that call and the signal would otherwise be missed.
    explicit Vigia(QObject* dispositivo)
        : reconexao(new ReconexaoDispositivo(dispositivo))
        , caiu(reconexao, &ReconexaoDispositivo::caiu)
        , voltou(reconexao, &ReconexaoDispositivo::voltou) {
        reconexao->iniciar();
    }
    QString ultimaQueda() const {
        return caiu.isEmpty() ? QString() : caiu.last().at(0).toString();
    }

    // Must stay declared above the spies: members are initialised in declaration order and both
    // spies are built from this pointer.
    ReconexaoDispositivo* reconexao;
    QSignalSpy caiu;
    QSignalSpy voltou;
};

TEST(EsperaReconexao, DoublesFromOneSecondUpToThirtyAndStartsAgainOnceOpen) {
    // Doubling 16000 would give 32000, which is cut to 30000; the second 30000 shows that the wait
    // stays at the limit.
    EsperaReconexao espera;
    for (const int esperado : {1000, 2000, 4000, 8000, 16000, 30000, 30000})
        EXPECT_EQ(espera.proxima(), esperado);
    espera.reiniciar();
    EXPECT_EQ(espera.proxima(), 1000);
    EXPECT_EQ(espera.proxima(), 2000);
}

TEST(ReconexaoSocket, AScaleThatWentAwayIsConnectedAgainAndItsWeightsArrive) {
    device_tests::RecordedMessages mensagens;
    LogReconexao log;
    sim::ScaleSimulator balanca;
    balanca.setReading(12.5, true);
    balanca.setIntervalMs(20);
    sim::TcpScaleServer servidor(&balanca);
    ASSERT_TRUE(servidor.listen());
    // Kept because the scale has to come back on this same port after the server is closed.
    const quint16 porta = servidor.port();
    balanca.start();

    QTcpSocket socket;
    socket.setObjectName(QStringLiteral("ssClientBalanca"));
    ConfigurarBalanca(&socket, balancaDeRede(porta), mensagens);
    ASSERT_TRUE(AguardarConexaoSocket(&socket, mensagens));
    Vigia vigia(&socket);
    EXPECT_TRUE(vigia.reconexao->aberto());
    EXPECT_TRUE(vigia.caiu.isEmpty());

    // The scale goes away: it drops its client and nobody listens on its port.
    servidor.close();
    // Set after the listener is closed: were the port still open, the reopening due 1 s later
    // could succeed and the 2000 ms wait would not be seen.
    balanca.setFault(sim::ScaleSimulator::Fault::Disconnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.caiu.size() == 1; }, 5000));
    const QString endereco = QStringLiteral("ssClientBalanca (127.0.0.1:%1)").arg(porta);
    // Just the start is compared, leaving the reason after the colon free.
    EXPECT_TRUE(vigia.ultimaQueda().startsWith(QStringLiteral("Dispositivo ") + endereco +
                                               QStringLiteral(" desconectado: ")))
        << vigia.ultimaQueda().toStdString();
    EXPECT_FALSE(vigia.reconexao->aberto());
    EXPECT_EQ(vigia.reconexao->esperaAgendadaMs(), 1000);
    // The first reopening is refused: the next waits twice as long, and the line that is
    // still down is not reported again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.reconexao->esperaAgendadaMs() == 2000; }, 5000));
    EXPECT_EQ(vigia.caiu.size(), 1);

    // Back on the same port.
    balanca.setFault(sim::ScaleSimulator::Fault::None);
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    // The 15 s cover the pending wait of 2 s and two more failures, 2 + 4 + 8 = 14 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.voltou.size() == 1; }, 15000));
    EXPECT_EQ(vigia.voltou.last().at(0).toString(),
              QStringLiteral("Dispositivo ") + endereco + QStringLiteral(" reconectado."));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(vigia.reconexao->esperaAgendadaMs(), 0) << "nothing is due while it is up";
    QByteArray recebido;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Pieces are gathered because one read may end in the middle of a frame.
            recebido += socket.readAll();
            return recebido.contains(balanca.currentFrame());
        },
        5000));

    EXPECT_EQ(log.linhas(QStringLiteral("device down: ") + endereco).size(), 1);
    EXPECT_EQ(log.linhas(QStringLiteral("device up again: ") + endereco).size(), 1);
    EXPECT_EQ(vigia.caiu.size(), 1);
    EXPECT_TRUE(mensagens.all().empty()) << "a reconnection shows the operator no box";

    // Down again after a successful open: the waits start over at 1 s.
    servidor.close();
    balanca.setFault(sim::ScaleSimulator::Fault::Disconnect);
    // The spy keeps the first outage, so the second one brings its count to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.caiu.size() == 2; }, 5000));
    EXPECT_EQ(vigia.reconexao->esperaAgendadaMs(), 1000);
}

TEST(ReconexaoSocket, APeerMissingAtTheStartIsConnectedOnceItListens) {
    device_tests::RecordedMessages mensagens;
    // A port with no listener yet, so the first connection attempt fails and the same number can
    // be opened later.
    const quint16 porta = testing_support::portaReservada();
    QTcpSocket socket;
    ConfigurarBalanca(&socket, balancaDeRede(porta), mensagens);
    EXPECT_FALSE(AguardarConexaoSocket(&socket, mensagens));
    EXPECT_EQ(mensagens.all().size(), 1u) << "the start still warns as before";

    Vigia vigia(&socket);
    // No event loop has run since the watcher was made: the outage was reported during iniciar()
    // itself, and the first retry is already due.
    EXPECT_EQ(vigia.caiu.size(), 1);
    EXPECT_EQ(vigia.reconexao->esperaAgendadaMs(), 1000);

    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.voltou.size() == 1; }, 15000));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    // The connection may have been queued during the wait above; waiting for a new one is needed
    // only if it was not.
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(5000));
    QTcpSocket* lado = servidor.nextPendingConnection();
    lado->write("S012500\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesAvailable() > 0; }, 5000));
    EXPECT_EQ(socket.readAll(), QByteArray("S012500\n"));
    // Still the one warning from the start: the retries and the reconnection added none.
    EXPECT_EQ(mensagens.all().size(), 1u);
}

// Stopped from another thread (as a run's disconnect may be) while a reopening is due, or
// closed by the station itself while it was up: either stays closed.
TEST(ReconexaoSocket, NothingIsReopenedAfterAStopOrWhatTheStationClosedItself) {
    device_tests::RecordedMessages mensagens;
    const quint16 porta = testing_support::portaReservada();
    QTcpSocket ausente;
    ConfigurarBalanca(&ausente, balancaDeRede(porta), mensagens);
    ASSERT_FALSE(AguardarConexaoSocket(&ausente, mensagens));
    Vigia vigiaAusente(&ausente);
    ASSERT_EQ(vigiaAusente.reconexao->esperaAgendadaMs(), 1000);
    // Joined at once, so parar() has finished on the other thread before a listener exists that a
    // late retry could reach.
    std::thread([&] { vigiaAusente.reconexao->parar(); }).join();

    QTcpServer servidor;
    // The same port that `ausente` was set up for: if its retry were still alive it would now
    // succeed and show up as a pending connection.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    QTcpSocket fechado;
    ConfigurarBalanca(&fechado, balancaDeRede(porta), mensagens);
    ASSERT_TRUE(AguardarConexaoSocket(&fechado, mensagens));
    Vigia vigiaFechado(&fechado);
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(5000));
    // Empties the queue, so a connection found pending at the end must have been made after this
    // point.
    while (servidor.hasPendingConnections())
        delete servidor.nextPendingConnection();

    // Runs before the event loop turns again, so `fechado` has not yet noticed that its peer was
    // deleted and the closing is the station's own.
    FecharDispositivo(&fechado);
    // Spins the event loop, so a retry timer left running would fire within this time.
    QTest::qWait(kAlemDaPrimeiraEsperaMs);

    EXPECT_FALSE(servidor.hasPendingConnections());
    EXPECT_EQ(ausente.state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(fechado.state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(vigiaAusente.reconexao->esperaAgendadaMs(), 0);
    EXPECT_TRUE(vigiaFechado.caiu.isEmpty()) << "a closing by the station is no failure";
    EXPECT_TRUE(vigiaAusente.voltou.isEmpty());
}

// Serial ports named "COM7", mapped to a link in a private folder that the test points at
// a pseudo-terminal: a new terminal made at the same path stands for the same device.
class ReconexaoSerial : public testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have mapped, so COM7 is the one name known at the start.
        clearPortMappings();
        setPortMapping(QStringLiteral("COM7"), caminho);
    }
    void TearDown() override { clearPortMappings(); }

    // Moves the path to another terminal while the COM7 mapping stays as it is. The old link is
    // removed first because QFile::link does not replace an existing one; on the first call there
    // may be nothing to remove. A failed ASSERT leaves this helper, not the test that called it.
    void apontarPara(const QString& dispositivo) {
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::link(dispositivo, caminho));
    }

    static TParametrizacaoPeriferico balanca() {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacao = QStringLiteral("COM7");
        // leDe looks for this speed on the line, so a port reopened without its configured
        // settings is caught.
        p.BitsSegundos = 19200;
        p.BitsDados = 8;
        p.BitsParada = 1;
        p.Paridade = ppNenhum;
        return p;
    }

    // The port was opened on `linha` with its own settings and reads from it.
    static void leDe(SerialPort& porta, sim::PseudoTerminal& linha) {
        ASSERT_TRUE(porta.isOpen());
        // Asked of the terminal rather than of `porta`, so it shows what reached the line and not
        // what the object remembers.
        const termios t = device_tests::lineSettings(linha.terminalDescriptor());
        EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
        linha.write("S012500\n");
        QByteArray lido;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                lido += porta.readAll();
                return lido.contains("S012500\n");
            },
            5000));
    }

    device_tests::ScopedTempFolder temp;
    device_tests::RecordedMessages mensagens;
    LogReconexao log;
    // Built from temp.path(), so it has to stay below `temp` in the class.
    const QString caminho = temp.path() + QStringLiteral("/COM7");
};

TEST_F(ReconexaoSerial, APortWhoseDeviceWentAwayIsOpenedAgainOnTheNewOneAtItsPath) {
    // Held by pointer so that the test can destroy the terminal halfway, which hangs up the line
    // as an unplugged device would.
    auto primeira = std::make_unique<sim::PseudoTerminal>();
    ASSERT_TRUE(primeira->isValid());
    apontarPara(primeira->devicePath());
    SerialPort porta;
    porta.setObjectName(QStringLiteral("ComPortBalanca"));
    ASSERT_TRUE(ConfigurarBalanca(&porta, balanca(), mensagens));
    Vigia vigia(&porta);
    EXPECT_TRUE(vigia.reconexao->aberto());
    // A read error counts as a lost device only on a hung-up line: the serial library also
    // reports one when the buffers are emptied between a readiness and its read.
    EXPECT_FALSE(linhaDesligada(porta));

    primeira.reset();
    // The hang-up is visible at once, before the event loop has let the watcher report it.
    EXPECT_TRUE(linhaDesligada(porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.caiu.size() == 1; }, 5000));
    EXPECT_FALSE(porta.isOpen());
    EXPECT_TRUE(vigia.ultimaQueda().startsWith(
        QStringLiteral("Dispositivo ComPortBalanca (COM7) desconectado: ")))
        << vigia.ultimaQueda().toStdString();

    sim::PseudoTerminal segunda;
    apontarPara(segunda.devicePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.voltou.size() == 1; }, 15000));
    leDe(porta, segunda);
    EXPECT_EQ(vigia.caiu.size(), 1);
    EXPECT_EQ(log.linhas(QStringLiteral("device down: ComPortBalanca (COM7)")).size(), 1);
    EXPECT_EQ(log.linhas(QStringLiteral("device up again: ComPortBalanca (COM7)")).size(), 1);
    EXPECT_TRUE(mensagens.all().empty());
}

// The scale's port and the reader's (through its packet splitter), both missing at the
// start: each is opened as configured once its device appears.
TEST_F(ReconexaoSerial, PortsMissingAtTheStartAreOpenedOnceTheirDevicesAppear) {
    const QString caminhoLeitor = temp.path() + QStringLiteral("/COM8");
    setPortMapping(QStringLiteral("COM8"), caminhoLeitor);
    // Two kinds of absence: COM7 is a link to a file that does not exist, while COM8 has no link
    // at all.
    apontarPara(temp.path() + QStringLiteral("/ainda-nao-existe"));
    SerialPort balancaPorta;
    EXPECT_FALSE(ConfigurarBalanca(&balancaPorta, balanca(), mensagens));
    SerialPort leitorPorta;
    PacketSplitter pacotes;
    TParametrizacaoPeriferico leitor;
    leitor.Parametrizado = true;
    leitor.PortaComunicacaoLeitor = QStringLiteral("COM8");
    leitor.BitsSegundosLeitor = 19200;
    leitor.BitsDadosLeitor = 8;
    leitor.BitsParadaLeitor = 1;
    leitor.ParidadeLeitor = ppNenhum;
    leitor.StringFimLeitor = QStringLiteral("\r");
    EXPECT_FALSE(ConfigurarLeitor(&leitorPorta, &pacotes, leitor, mensagens));
    // The texts come in the order of the two calls above, the scale's first.
    EXPECT_EQ(mensagens.texts(), (QStringList{mensagemPortaIndisponivel(QStringLiteral("COM7")),
                                              mensagemPortaIndisponivel(QStringLiteral("COM8"))}));
    Vigia vigiaBalanca(&balancaPorta);
    Vigia vigiaLeitor(&leitorPorta);
    EXPECT_EQ(vigiaBalanca.caiu.size(), 1);
    EXPECT_EQ(vigiaLeitor.caiu.size(), 1);

    sim::PseudoTerminal linhaBalanca;
    sim::PseudoTerminal linhaLeitor;
    apontarPara(linhaBalanca.devicePath());
    ASSERT_TRUE(QFile::link(linhaLeitor.devicePath(), caminhoLeitor));
    // One wait for both ports, as each watcher has its own timer and either may finish first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vigiaBalanca.voltou.size() == 1 && vigiaLeitor.voltou.size() == 1; }, 15000));
    leDe(balancaPorta, linhaBalanca);

    const termios t = device_tests::lineSettings(linhaLeitor.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    // The spy has to exist before the write, or a packet cut early would go uncounted. The test
    // does not configure the splitter again: it must still be fed by the reopened port.
    QSignalSpy pacote(&pacotes, &PacketSplitter::packet);
    linhaLeitor.write("000001001100000000510R1010%\r");
    ASSERT_TRUE(pacote.wait(5000));
    // The closing CR is the configured terminator and is not part of the packet.
    EXPECT_EQ(pacote.first().at(0).toString(), QStringLiteral("000001001100000000510R1010%"));
    EXPECT_EQ(mensagens.texts().size(), 2) << "retries show nothing";
}

} // namespace
