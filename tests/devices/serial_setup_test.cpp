/*
 * Exercises the set-up, probing, detection and closing of serial scales and readers against a
 * pseudo-terminal used as the line. The fixture maps COM3 to that terminal; a typical test fills a
 * parameter record, hands it to ConfigurarBalanca or ConfigurarLeitor, and then looks at the
 * terminal's settings, the port object or the recorded operator messages. Port mappings are global
 * state, so the fixture clears them before and after each of its tests. Closing a port saves
 * PORT.INI in a per-user working folder, and a later start without parameters reads it back, which
 * is why some tests deal with that folder's path, mode and ownership.
 */
#include "device_test_support.h"
#include "devices/packet_splitter.h"
#include "devices/port_names.h"
#include "devices/port_settings_file.h"
#include "devices/port_setup.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace devices;
using device_tests::lineSettings;
using device_tests::RecordedMessages;

namespace {

// Mapping a COM name to this path makes the port count as missing. One test also uses it as a
// temporary folder that cannot be used.
const QString kNaoExiste = QStringLiteral("/nonexistent/serial-line");

class SerialSetup : public ::testing::Test {
protected:
    // Mappings outlive a test object, so leftovers are cleared before COM3 is set. A failed ASSERT
    // here keeps the test body from running without a line.
    void SetUp() override {
        clearPortMappings();
        ASSERT_TRUE(line.isValid()) << line.errorString().toStdString();
        setPortMapping(QStringLiteral("COM3"), line.devicePath());
    }
    void TearDown() override { clearPortMappings(); }

    // Record for a scale at 9600 baud, 8 data bits, no parity and 1 stop bit. Only the scale's
    // fields are filled; the reader has its own set, so the two helpers are not interchangeable.
    static TParametrizacaoPeriferico balanca(const QString& porta) {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacao = porta;
        p.BitsSegundos = 9600;
        p.BitsDados = 8;
        p.BitsParada = 1;
        p.Paridade = ppNenhum;
        return p;
    }
    static TParametrizacaoPeriferico leitor(const QString& porta) {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacaoLeitor = porta;
        p.BitsSegundosLeitor = 9600;
        p.BitsDadosLeitor = 8;
        p.BitsParadaLeitor = 1;
        p.ParidadeLeitor = ppNenhum;
        return p;
    }

    // Builds the folder path the station is expected to use, from the effective user id. The
    // trailing slash lets callers append a file name directly; a caller that needs the folder's
    // own name, to put a link there, must chop it off.
    static QString pastaDeTrabalho() {
        return QDir(QDir::tempPath()).filePath(QStringLiteral("VELTRONA-%1").arg(::geteuid())) +
               u'/';
    }
    // Returns the permission bits together with setuid, setgid and sticky, so a comparison with
    // 0700 also fails if one of those is set. stat() follows links, so for a link this is the mode
    // of its target.
    static unsigned modo(const QString& caminho) {
        struct stat st {};
        ::stat(QFile::encodeName(caminho).constData(), &st);
        return st.st_mode & 07777;
    }

    // Declared first, so the temporary folder is set up before the other members and is destroyed
    // after them.
    device_tests::ScopedTempFolder temp;
    RecordedMessages messages;
    sim::PseudoTerminal line;
};

// Configures the same port twice with opposite values, so the second half proves that an open port
// is really changed and does not just keep its first settings.
TEST_F(SerialSetup, ScaleSettingsReachTheLine) {
    SerialPort port;
    TParametrizacaoPeriferico p = balanca(QStringLiteral("COM3"));
    p.BitsSegundos = 19200;
    p.BitsDados = 7;
    p.BitsParada = 2;
    p.Paridade = ppImpar;
    p.ControleFluxo = cfSoftware;
    ASSERT_TRUE(ConfigurarBalanca(&port, p, messages));
    EXPECT_TRUE(port.isOpen());

    // Read through the simulator's descriptor and not through the port, so the checks see what
    // reached the line.
    termios t = lineSettings(line.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & PARODD);
    EXPECT_TRUE((t.c_iflag & IXON) && (t.c_iflag & IXOFF));
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    // A pseudo-terminal always reports eight data bits and no parity check, so these two
    // are read from the port that applied them.
    EXPECT_EQ(port.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(port.parity(), QSerialPort::OddParity);

    // Each setting changed here must also undo its predecessor: CSTOPB goes from set to clear, and
    // software flow control gives way to hardware, so IXON must go when CRTSCTS comes.
    p.BitsSegundos = 115200;
    p.BitsParada = 1;
    p.Paridade = ppMarca;
    p.ControleFluxo = cfHardware;
    ASSERT_TRUE(ConfigurarBalanca(&port, p, messages));
    t = lineSettings(line.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    // Linux has no separate flag for mark parity: CMSPAR with PARODD means mark, and CMSPAR
    // without it means space, so both bits have to be checked.
    EXPECT_TRUE((t.c_cflag & CMSPAR) && (t.c_cflag & PARODD));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & IXON);
    EXPECT_TRUE(messages.all().empty());
}

// termios knows only one or two stop bits, through CSTOPB. The line therefore gets two, while the
// port remembers 1.5 so that settings read back from it match the record.
TEST_F(SerialSetup, OneAndAHalfStopBitsAreKeptAndSentAsTheLongerStop) {
    SerialPort port;
    TParametrizacaoPeriferico p = balanca(QStringLiteral("COM3"));
    p.BitsParada = 1.5;
    ASSERT_TRUE(ConfigurarBalanca(&port, p, messages));
    EXPECT_EQ(port.configuredStopBits(), QSerialPort::OneAndHalfStop);
    EXPECT_TRUE(lineSettings(line.terminalDescriptor()).c_cflag & CSTOPB);
    EXPECT_EQ(serialSettingsOf(port).stopBits, QSerialPort::OneAndHalfStop);
}

// Checks the mapping alone, with no port opened. A value the mapping does not know ends in one of
// two ways: data bits and baud rate keep the current setting, while stop bits and parity fall to a
// fixed choice.
TEST(SerialMapping, RecordFieldsBecomePortSettings) {
    // The current settings differ from the fixed choices, which makes the two kinds of fallback
    // distinguishable: OneStop against TwoStop, and EvenParity against SpaceParity.
    const SerialSettings atual{QStringLiteral("COM1"),  4800,
                               QSerialPort::Data6,      QSerialPort::OneStop,
                               QSerialPort::EvenParity, QSerialPort::NoFlowControl};
    TParametrizacaoPeriferico p;
    p.PortaComunicacao = QStringLiteral("COM4");
    p.BitsDados = 8;

    // 0 and 1.25 match no known length and give TwoStop, although the current setting is OneStop.
    for (const auto& [bits, esperado] :
         std::vector<std::pair<double, QSerialPort::StopBits>>{{1, QSerialPort::OneStop},
                                                               {1.5, QSerialPort::OneAndHalfStop},
                                                               {2, QSerialPort::TwoStop},
                                                               {0, QSerialPort::TwoStop},
                                                               {1.25, QSerialPort::TwoStop}}) {
        p.BitsParada = bits;
        EXPECT_EQ(configuracaoSerialBalanca(p, atual).stopBits, esperado) << bits;
    }
    // 9 is outside the known parities and gives SpaceParity, not the current EvenParity.
    for (const auto& [paridade, esperado] :
         std::vector<std::pair<int, QSerialPort::Parity>>{{ppNenhum, QSerialPort::NoParity},
                                                          {ppPar, QSerialPort::EvenParity},
                                                          {ppImpar, QSerialPort::OddParity},
                                                          {ppMarca, QSerialPort::MarkParity},
                                                          {ppEspaco, QSerialPort::SpaceParity},
                                                          {9, QSerialPort::SpaceParity}}) {
        p.Paridade = TParidadePeriferico(paridade);
        EXPECT_EQ(configuracaoSerialBalanca(p, atual).parity, esperado) << paridade;
    }
    for (const auto& [fluxo, esperado] :
         std::vector<std::pair<TControleFluxo, QSerialPort::FlowControl>>{
             {cfNenhum, QSerialPort::NoFlowControl},
             {cfHardware, QSerialPort::HardwareControl},
             {cfSoftware, QSerialPort::SoftwareControl}}) {
        p.ControleFluxo = fluxo;
        EXPECT_EQ(configuracaoSerialBalanca(p, atual).flowControl, esperado) << int(fluxo);
    }
    // 4 and 9 are not valid sizes, so the current Data6 stays.
    for (const auto& [dados, esperado] :
         std::vector<std::pair<int, QSerialPort::DataBits>>{{5, QSerialPort::Data5},
                                                            {8, QSerialPort::Data8},
                                                            {4, QSerialPort::Data6},
                                                            {9, QSerialPort::Data6}}) {
        p.BitsDados = dados;
        EXPECT_EQ(configuracaoSerialBalanca(p, atual).dataBits, esperado) << dados;
    }
    // The reader accepts fewer rates than the scale: 110, 56000, 115200 and 256000 pass for a
    // scale, but leave the reader at the current 4800. Rates unknown to both, such as 12345, leave
    // both at 4800.
    for (const auto& [baud, balanca, leitor] :
         std::vector<std::tuple<int, int, int>>{{110, 110, 4800},
                                                {14400, 14400, 14400},
                                                {38400, 38400, 38400},
                                                {56000, 56000, 4800},
                                                {115200, 115200, 4800},
                                                {256000, 256000, 4800},
                                                {12345, 4800, 4800},
                                                {0, 4800, 4800}}) {
        p.BitsSegundos = baud;
        p.BitsSegundosLeitor = baud;
        EXPECT_EQ(configuracaoSerialBalanca(p, atual).baudRate, balanca) << baud;
        EXPECT_EQ(configuracaoSerialLeitor(p, atual).baudRate, leitor) << baud;
    }
    // The port name comes from the record and replaces the current COM1.
    EXPECT_EQ(configuracaoSerialBalanca(p, atual).name, QStringLiteral("COM4"));
}

TEST_F(SerialSetup, ReaderKeepsThePortsRateWhenTheRecordAsksFor115200) {
    SerialPort port;
    PacketSplitter splitter;
    // This is the rate that must survive. The record asks for 115200, which the reader's mapping
    // does not take, so the line ends up at 9600; the later 19200 is accepted and replaces it.
    port.setBaudRate(9600);
    TParametrizacaoPeriferico p = leitor(QStringLiteral("COM3"));
    p.BitsSegundosLeitor = 115200;
    ASSERT_TRUE(ConfigurarLeitor(&port, &splitter, p, messages));
    termios t = lineSettings(line.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));

    p.BitsSegundosLeitor = 19200;
    ASSERT_TRUE(ConfigurarLeitor(&port, &splitter, p, messages));
    t = lineSettings(line.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
}

TEST_F(SerialSetup, ReaderPacketsArriveThroughTheSplitterWithoutTheirStrings) {
    SerialPort port;
    PacketSplitter splitter;
    TParametrizacaoPeriferico p = leitor(QStringLiteral("COM3"));
    p.StringInicioLeitor = QStringLiteral("\x02");
    p.StringFimLeitor = QStringLiteral("\r");
    ASSERT_TRUE(ConfigurarLeitor(&port, &splitter, p, messages));
    // ConfigurarLeitor itself attaches the splitter to the port; the caller does not have to.
    EXPECT_EQ(splitter.port(), &port);

    // The spy has to exist before the data is written, or a packet could be emitted unseen.
    QSignalSpy packets(&splitter, &PacketSplitter::packet);
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the packet begins with digits. Text before the start character is dropped, and the start
    // character and the final \r are stripped from the packet.
    line.write("noise\x02"
               "000012345000000123R1%0800\r");
    ASSERT_TRUE(packets.wait(3000));
    EXPECT_EQ(packets.takeFirst().at(0).toString(), QStringLiteral("000012345000000123R1%0800"));
}

// A missing port must not stop the caller: the scale and the reader each return false and leave
// one warning, and the same scale object can be configured on a good port afterwards.
TEST_F(SerialSetup, MissingPortsAreReportedAndTheCallerGoesOn) {
    setPortMapping(QStringLiteral("COM9"), kNaoExiste);
    SerialPort scale;
    SerialPort reader;
    PacketSplitter splitter;
    EXPECT_FALSE(ConfigurarBalanca(&scale, balanca(QStringLiteral("COM9")), messages));
    TParametrizacaoPeriferico p = leitor(QStringLiteral("COM9"));
    EXPECT_FALSE(ConfigurarLeitor(&reader, &splitter, p, messages));
    EXPECT_FALSE(scale.isOpen());

    const auto shown = messages.all();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& m : shown) {
        // Scale and reader share one text, which quotes the COM name from the record and not the
        // device path behind it.
        EXPECT_EQ(m.kind, platform::OperatorMessages::Kind::Warning);
        EXPECT_EQ(m.title, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(
            m.text,
            QStringLiteral(
                "Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));
    }
    EXPECT_TRUE(ConfigurarBalanca(&scale, balanca(QStringLiteral("COM3")), messages));
}

// A separate process holds the line here, so the station meets a claim that is not its own.
TEST_F(SerialSetup, PortHeldByAnotherProgramCountsAsMissing) {
    QProcess other;
    other.start(QStringLiteral(STATION_SCALE_SIM), {QStringLiteral("--serial"), line.devicePath()});
    ASSERT_TRUE(other.waitForStarted(5000));
    ASSERT_TRUE(other.waitForReadyRead(5000)) << other.readAllStandardError().toStdString();
    // The simulator prints "ready" on its standard output; checking the port before that could
    // find the line still free.
    ASSERT_TRUE(other.readAllStandardOutput().startsWith("ready"));

    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM3")));
    SerialPort port;
    EXPECT_FALSE(ConfigurarBalanca(&port, balanca(QStringLiteral("COM3")), messages));
    // The comparison is with the whole list, so it also shows that PortaSerialExiste reports
    // nothing itself and that only ConfigurarBalanca warns.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível.")});

    other.kill();
    other.waitForFinished(5000);
    // A killed holder leaves exclusive mode set on a line that stays open elsewhere (here
    // at the simulator's terminal end); a real port's last close clears it.
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM3")));
    ::ioctl(line.terminalDescriptor(), TIOCNXCL);
    // With exclusive mode cleared the port is found again, so whatever else the killed holder left
    // behind does not block it.
    EXPECT_TRUE(PortaSerialExiste(QStringLiteral("COM3")));
}

// Programs that take no lock file claim a line with a plain open() and an exclusive flock
// or exclusive mode; the station must not share the line with them, nor they with it.
TEST_F(SerialSetup, APortClaimedWithoutALockFileCountsAsMissing) {
    const QByteArray caminho = QFile::encodeName(line.devicePath());
    // One way of claiming an open descriptor; the function returns true when the claim was
    // granted.
    struct Caso {
        const char* nome;
        std::function<bool(int)> reivindicar;
    };
    const Caso casos[] = {
        {"exclusive flock", [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }},
        {"exclusive mode", [](int fd) { return ::ioctl(fd, TIOCEXCL) == 0; }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // O_NOCTTY keeps the terminal from becoming this process's controlling terminal, and
        // O_NONBLOCK keeps open() from waiting for a carrier.
        const int outro = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(outro, 0);
        ASSERT_TRUE(caso.reivindicar(outro));
        EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM3")));
        SerialPort port;
        EXPECT_FALSE(ConfigurarBalanca(&port, balanca(QStringLiteral("COM3")), messages));
        EXPECT_FALSE(port.isOpen());
        ::ioctl(outro, TIOCNXCL);
        ::close(outro);
        // Closing the descriptor ended the flock and TIOCNXCL ended exclusive mode. The line must
        // be free again here, or the next case would start on a line that is already claimed.
        EXPECT_TRUE(PortaSerialExiste(QStringLiteral("COM3")));
    }

    // While the station holds the line, a program that asks for it by flock is turned away.
    SerialPort port;
    ASSERT_TRUE(ConfigurarBalanca(&port, balanca(QStringLiteral("COM3")), messages));
    const int outro = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The plain open() still succeeds while the station holds the line; it is the flock that must
    // fail.
    ASSERT_GE(outro, 0);
    EXPECT_NE(::flock(outro, LOCK_EX | LOCK_NB), 0);
    ::close(outro);
}

TEST_F(SerialSetup, ClosingSavesPortIniAndAnUnparametrisedStartReusesIt) {
    SerialPort first;
    // Settings are filed in PORT.INI under the port's object name, so the second port below
    // carries the same name to find them.
    first.setObjectName(QStringLiteral("ComPortLeitor"));
    PacketSplitter splitter;
    TParametrizacaoPeriferico p = leitor(QStringLiteral("COM3"));
    p.BitsSegundosLeitor = 19200;
    p.BitsDadosLeitor = 7;
    p.BitsParadaLeitor = 2;
    p.ParidadeLeitor = ppPar;
    p.ControleFluxoLeitor = cfSoftware;
    ASSERT_TRUE(ConfigurarLeitor(&first, &splitter, p, messages));
    // Taken while the port is still open and configured, as the reference for what the second port
    // must restore.
    const SerialSettings applied = serialSettingsOf(first);

    const QString ini = pastaDeTrabalho() + QStringLiteral("PORT.INI");
    EXPECT_FALSE(QFileInfo::exists(ini)) << "nothing is saved before the port is closed";
    FecharDispositivo(&first);
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(QFileInfo::exists(ini));

    SerialPort second;
    second.setObjectName(QStringLiteral("ComPortLeitor"));
    // A record left at its defaults names no port, so the settings have to come from the file.
    // ConfigurarLeitor also writes the port name it found back into the record.
    TParametrizacaoPeriferico semBanco;
    ASSERT_TRUE(ConfigurarLeitor(&second, &splitter, semBanco, messages));
    EXPECT_EQ(semBanco.PortaComunicacaoLeitor, QStringLiteral("COM3"));
    EXPECT_EQ(serialSettingsOf(second), applied);
    const termios t = lineSettings(line.terminalDescriptor());
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
}

// Closing from a foreign thread is only queued, and takes effect when the port's own thread next
// handles events.
TEST_F(SerialSetup, ClosingFromAnotherThreadHappensInThePortsThread) {
    SerialPort port;
    ASSERT_TRUE(ConfigurarBalanca(&port, balanca(QStringLiteral("COM3")), messages));
    std::thread reading([&] { FecharDispositivo(&port); });
    // This thread is blocked in join() and handles no events meanwhile, so a close that waited for
    // it would hang here.
    reading.join();
    EXPECT_TRUE(port.isOpen()) << "not touched from the other thread";
    // Runs the queued close, which also saves PORT.INI just as a direct close does.
    QCoreApplication::processEvents();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(QFileInfo::exists(pastaDeTrabalho() + QStringLiteral("PORT.INI")));
}

TEST_F(SerialSetup, WorkingFolderIsPrivateToTheUserInTheTemporaryFolder) {
    // The call creates the folder if needed and returns its path with the trailing slash.
    const QString pasta = PastaTemporaria(messages);
    EXPECT_EQ(pasta, pastaDeTrabalho());
    EXPECT_EQ(modo(pasta), 0700u);

    // Left open to others by somebody: closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    EXPECT_EQ(PastaTemporaria(messages), pasta);
    EXPECT_EQ(modo(pasta), 0700u);
    EXPECT_TRUE(messages.all().empty());

    // Without a usable temporary folder the fallback is private too, and this test leaves
    // nothing behind in the system's temporary folder.
    const QString reserva = QStringLiteral("/tmp/NORVA-%1/").arg(::geteuid());
    // Remembered so that the clean-up removes the fallback folder only if this test created it.
    const bool existia = QFileInfo::exists(reserva);
    qputenv("TMPDIR", kNaoExiste.toLocal8Bit());
    EXPECT_EQ(PastaTemporaria(messages), reserva);
    EXPECT_EQ(modo(reserva), 0700u);
    if (!existia)
        QDir(reserva).removeRecursively();
}

TEST_F(SerialSetup, AWorkingFolderOrPortIniPlantedByAnotherUserIsRefused) {
    const QString pasta = pastaDeTrabalho();
    // An ordinary folder of this user, playing the part of one that belongs to somebody else.
    const QString alheia = QDir(temp.path()).filePath(QStringLiteral("alheia"));
    ASSERT_TRUE(QDir().mkpath(alheia));

    // A link in place of the folder, to a folder of somebody else's choosing.
    ASSERT_TRUE(QFile::link(alheia, pasta.chopped(1)));
    // An empty path means refusal, and the one message must name the folder.
    EXPECT_EQ(PastaTemporaria(messages), QString());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(pasta)) << messages.texts().first().toStdString();
    SerialPort port;
    port.setObjectName(QStringLiteral("ComPortLeitor"));
    PacketSplitter splitter;
    TParametrizacaoPeriferico semBanco;
    // The result does not matter here; the next check is that the call left nothing in the linked
    // folder.
    ConfigurarLeitor(&port, &splitter, semBanco, messages);
    EXPECT_TRUE(QDir(alheia).isEmpty()) << "nothing is read from or written there";
    ASSERT_TRUE(QFile::remove(pasta.chopped(1)));

    // A PORT.INI that is not this user's own file, naming a line of somebody else's.
    ASSERT_EQ(PastaTemporaria(messages), pasta);
    const QString plantado = QDir(alheia).filePath(QStringLiteral("PORT.INI"));
    // COM3 is mapped to a working line, so the set-up would succeed if this file were obeyed. The
    // false result below therefore shows that it was ignored.
    ASSERT_TRUE(writePortSettings(plantado, QStringLiteral("ComPortLeitor"),
                                  SerialSettings{QStringLiteral("COM3")}));
    ASSERT_TRUE(QFile::link(plantado, pasta + QStringLiteral("PORT.INI")));
    messages.clear();
    TParametrizacaoPeriferico semBanco2;
    EXPECT_FALSE(ConfigurarLeitor(&port, &splitter, semBanco2, messages));
    EXPECT_NE(semBanco2.PortaComunicacaoLeitor, QStringLiteral("COM3"));
    EXPECT_TRUE(
        messages.texts().join(u'\n').contains(QStringLiteral("não pertence a este usuário")))
        << messages.texts().join(u'\n').toStdString();

    // Giving a file to another user needs root, so this part runs only then. The link is replaced
    // by a regular copy so that ownership alone is left as the ground for refusal.
    if (::geteuid() == 0) {
        // A real file owned by another user.
        ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("PORT.INI")));
        ASSERT_TRUE(QFile::copy(plantado, pasta + QStringLiteral("PORT.INI")));
        ASSERT_EQ(::chown(QFile::encodeName(pasta + QStringLiteral("PORT.INI")).constData(), 65534,
                          65534),
                  0);
        messages.clear();
        TParametrizacaoPeriferico semBanco3;
        EXPECT_FALSE(ConfigurarLeitor(&port, &splitter, semBanco3, messages));
        EXPECT_NE(semBanco3.PortaComunicacaoLeitor, QStringLiteral("COM3"));
    }
}

TEST_F(SerialSetup, TestingAPortReturnsWhatArrivesAndLeavesItOpenUnderThatName) {
    SerialPort port;
    PacketSplitter splitter;
    // Attached before the probe, so that the packet count below can show the probe keeps its data
    // to itself.
    splitter.setPort(&port);
    QSignalSpy packets(&splitter, &PacketSplitter::packet);
    // Written before the port is open; the bytes wait in the terminal until the probe opens the
    // line and reads them.
    line.write("S012500\n");
    EXPECT_EQ(TestarPortaSerial(port, QStringLiteral("COM3")), QStringLiteral("S012500\n"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.name(), QStringLiteral("COM3"));
    EXPECT_EQ(packets.count(), 0) << "probed data does not reach the splitter";

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TestarPortaSerial(port, QStringLiteral("COM3")), QString());
    // On a silent line the probe waits at least 100 ms before it gives up with an empty string.
    EXPECT_GE(clock.elapsed(), 100);

    setPortMapping(QStringLiteral("COM4"), kNaoExiste);
    // A missing port gives the same empty string as a silent one, and the port still takes the new
    // name, so the result alone does not tell the two apart.
    EXPECT_EQ(TestarPortaSerial(port, QStringLiteral("COM4")), QString());
    EXPECT_EQ(port.name(), QStringLiteral("COM4"));
}

TEST_F(SerialSetup, DetectionWithoutAScaleWarnsTheOperator) {
    // Covers COM1 to COM20, including COM3, which SetUp had mapped to the working terminal.
    for (int n = 1; n <= 20; ++n)
        setPortMapping(QStringLiteral("COM%1").arg(n), kNaoExiste);
    SerialPort port;
    port.setName(QStringLiteral("COM3"));
    TParametrizacaoPeriferico p = balanca(QStringLiteral("COM3"));

    DetectarPortaBalanca(testing_support::conexaoSuite(), p, port, messages);
    EXPECT_FALSE(port.isOpen()) << "detection is off unless the item asks for it";
    EXPECT_TRUE(messages.all().empty());

    p.detectar_porta_serial = 1;
    DetectarPortaBalanca(testing_support::conexaoSuite(), p, port, messages);
    const auto shown = messages.all();
    // One warning for the whole search, not one for each missing port.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::OperatorMessages::Kind::Warning);
    EXPECT_EQ(
        shown[0].text,
        QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                       "conectada na Estação de Trabalho!!"));
    // The search does not go back to the recorded port: the name stays at the last one, COM20.
    EXPECT_EQ(port.name(), QStringLiteral("COM20"));
}

TEST_F(SerialSetup, DetectionStaysOnTheRecordedPortWhenTheScaleAnswersThere) {
    // The simulator lives in its own thread so that it can keep sending while detection occupies
    // this one.
    device_tests::SimulatorThread simThread;
    auto* scaleLine = simThread.make<sim::PseudoTerminal>();
    auto* scale = simThread.make<sim::ScaleSimulator>();
    simThread.run([&] {
        // At 20 ms a frame, about five frames fit in the 100 ms a probe waits on a silent line.
        scale->setIntervalMs(20);
        scale->addLine(scaleLine);
        scale->start();
    });
    for (int n = 1; n <= 20; ++n)
        setPortMapping(QStringLiteral("COM%1").arg(n), kNaoExiste);
    // Must follow the loop, which has just pointed COM3 at the missing path.
    setPortMapping(QStringLiteral("COM3"), scaleLine->devicePath());

    SerialPort port;
    port.setName(QStringLiteral("COM3"));
    TParametrizacaoPeriferico p = balanca(QStringLiteral("COM3"));
    p.detectar_porta_serial = 1;
    DetectarPortaBalanca(testing_support::conexaoSuite(), p, port, messages);
    EXPECT_EQ(port.name(), QStringLiteral("COM3"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(messages.all().empty());
}

// The device arrives as a plain QObject and its real type is found at run time. Set-up of an
// unknown type returns false with one message a call.
TEST_F(SerialSetup, UnknownDevicesAreReported) {
    QObject notADevice;
    PacketSplitter splitter;
    TParametrizacaoPeriferico p = balanca(QStringLiteral("COM3"));
    EXPECT_FALSE(ConfigurarBalanca(&notADevice, p, messages));
    EXPECT_FALSE(ConfigurarLeitor(&notADevice, &splitter, p, messages));
    EXPECT_EQ(messages.texts(),
              QStringList(2, QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o "
                                            "suporte técnico!")));
    // Closing accepts an unknown object and a null pointer; the test passes if both calls simply
    // return.
    FecharDispositivo(&notADevice);
    FecharDispositivo(nullptr);
}

} // namespace
