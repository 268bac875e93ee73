#include "devices/port_setup.h"

#include "database/statement_catalog.h"
#include "devices/log_categories.h"
#include "devices/packet_splitter.h"
#include "devices/port_names.h"
#include "devices/port_settings_file.h"
#include "platform/db/query.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "platform/os/trim.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devices {

namespace {
constexpr std::array<qint32, 15> kBaudsBalanca = {110,   300,   600,    1200,   2400,
                                                  4800,  9600,  14400,  19200,  38400,
                                                  56000, 57600, 115200, 128000, 256000};
constexpr std::array<qint32, 6> kBaudsLeitor = {2400, 4800, 9600, 14400, 19200, 38400};

// The numbered names searched for a scale that was plugged into another port.
constexpr int kUltimaPortaProcurada = 20;
// TestarPortaSerial: up to 31 waits of 4 ms for the first data.
constexpr int kTentativasLeitura = 31;
constexpr int kEsperaLeituraMs = 4;
constexpr qint64 kTamanhoLeitura = 1024;

void avisar(platform::OperatorMessages& avisos, const QString& texto) {
    avisos.warning(tituloAdvertencia(), texto);
}

// Where a device's settings are saved as it closes, nobody waits for an answer.
platform::OperatorMessages& soRegistro() {
    static platform::LoggingOperatorMessages registro;
    return registro;
}

template <std::size_t N> bool contem(const std::array<qint32, N>& lista, qint32 valor) {
    return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

SerialSettings mapear(const SerialSettings& atual, const QString& nome, qint32 bauds,
                      bool baudAceito, qint32 bitsDados, double bitsParada,
                      TParidadePeriferico paridade, TControleFluxo fluxo) {
    SerialSettings s = atual;
    s.name = nome;
    if (baudAceito)
        s.baudRate = bauds;
    if (bitsDados >= 5 && bitsDados <= 8)
        s.dataBits = QSerialPort::DataBits(bitsDados);
    if (bitsParada == 1.0)
        s.stopBits = QSerialPort::OneStop;
    else if (bitsParada == 1.5)
        s.stopBits = QSerialPort::OneAndHalfStop;
    else
        s.stopBits = QSerialPort::TwoStop;
    switch (paridade) {
    case ppNenhum:
        s.parity = QSerialPort::NoParity;
        break;
    case ppPar:
        s.parity = QSerialPort::EvenParity;
        break;
    case ppImpar:
        s.parity = QSerialPort::OddParity;
        break;
    case ppMarca:
        s.parity = QSerialPort::MarkParity;
        break;
    default:
        s.parity = QSerialPort::SpaceParity;
        break;
    }
    switch (fluxo) {
    case cfHardware:
        s.flowControl = QSerialPort::HardwareControl;
        break;
    case cfSoftware:
        s.flowControl = QSerialPort::SoftwareControl;
        break;
    default:
        s.flowControl = QSerialPort::NoFlowControl;
        break;
    }
    return s;
}

// The working folder sits in the shared temporary folder, where another local user could
// plant it (or a "PORT.INI" in it) to steer the station onto a line of their choosing. It
// is therefore one folder per user, created private, and used only while it is a real
// folder of this user that nobody else can enter; a settings file of anybody else is
// never read or replaced.
bool pastaPrivada(const QString& pasta) {
    // Without the final slash, so that a link in its place is seen as a link.
    const QByteArray caminho = QFile::encodeName(pasta.endsWith(u'/') ? pasta.chopped(1) : pasta);
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(caminho.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(caminho.constData(), 0700) == 0;
}

bool arquivoDeOutroUsuario(const QString& arquivo) {
    struct stat st {};
    if (::lstat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || st.st_uid != ::geteuid();
}

void recusarArquivo(platform::OperatorMessages& avisos, const QString& arquivo) {
    qCWarning(lcDevicePorts) << "refusing a port settings file that is not this user's own:"
                             << arquivo;
    avisar(avisos, QStringLiteral("O arquivo de configuração das portas \"") + arquivo +
                       QStringLiteral("\" não pertence a este usuário e não será usado."));
}

// "PORT.INI" of the working folder, or empty when there is no usable working folder or
// the file there is not this user's.
QString arquivoConfiguracao(platform::OperatorMessages& avisos) {
    const QString pasta = PastaTemporaria(avisos);
    if (pasta.isEmpty())
        return {};
    const QString arquivo = pasta + QLatin1String(kArquivoConfiguracaoPorta);
    if (arquivoDeOutroUsuario(arquivo)) {
        recusarArquivo(avisos, arquivo);
        return {};
    }
    return arquivo;
}

void carregarDoArquivo(QSerialPort& porta, platform::OperatorMessages& avisos) {
    const QString arquivo = arquivoConfiguracao(avisos);
    if (arquivo.isEmpty())
        return;
    if (const auto s = readPortSettings(arquivo, portSettingsSection(porta)))
        applySerialSettings(porta, *s);
}

// Whether no other holder announces itself on the line: neither exclusive mode (which
// root would pass through) nor an exclusive flock, the two ways besides a lock file in
// which programs claim a serial line.
bool linhaLivre(const QString& dispositivo) {
    const int fd = ::open(QFile::encodeName(dispositivo).constData(),
                          O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int exclusiva = 0;
    const bool livre = !(::ioctl(fd, TIOCGEXCL, &exclusiva) == 0 && exclusiva != 0) &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return livre;
}

// A port that is retried while its device is missing fails quietly: its reconnection
// reports the line once.
bool abrirLimpando(QSerialPort& porta, bool registrarFalha = true) {
    if (!porta.open(QIODevice::ReadWrite)) {
        if (registrarFalha)
            qCWarning(lcDevicePorts) << "cannot open" << portNameOf(porta) << porta.errorString();
        return false;
    }
    // Held for as long as the port is open, so that programs which claim lines by flock
    // see it busy too.
    if (::flock(int(porta.handle()), LOCK_EX | LOCK_NB) != 0) {
        if (registrarFalha)
            qCWarning(lcDevicePorts) << "line claimed by another program:" << portNameOf(porta);
        porta.close();
        return false;
    }
    // Lines without modem control (pseudo-terminals) have no DTR to lower.
    if (const auto* propria = qobject_cast<const SerialPort*>(&porta);
        propria && !propria->dtrAoAbrir() && !porta.setDataTerminalReady(false))
        porta.clearError();
    porta.clear(QSerialPort::AllDirections);
    return true;
}

QString mensagemDispositivoDesconhecido() {
    return QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
}

// A socket forgets the port it was asked for once the connection fails, so the target is
// kept on the socket by ConectarSocket for the messages.
constexpr char kHostAlvo[] = "stationTargetHost";
constexpr char kPortaAlvo[] = "stationTargetPort";

QString enderecoSocket(const QAbstractSocket& socket) {
    const QVariant host = socket.property(kHostAlvo);
    const QVariant porta = socket.property(kPortaAlvo);
    if (host.isValid() && porta.isValid())
        return host.toString() + u':' + QString::number(porta.toUInt());
    return socket.peerName() + u':' + QString::number(socket.peerPort());
}

void fecharNaPropriaThread(QObject* dispositivo) {
    if (auto* serial = qobject_cast<QSerialPort*>(dispositivo)) {
        if (serial->isOpen()) {
            SalvarConfiguracaoPorta(serial, QString(), QLatin1String(kArquivoConfiguracaoPorta));
            serial->clear(QSerialPort::AllDirections);
            serial->close();
        }
    } else if (auto* socket = qobject_cast<QAbstractSocket*>(dispositivo)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
        socket->close();
    } else if (auto* servidor = qobject_cast<QTcpServer*>(dispositivo)) {
        if (servidor->isListening())
            servidor->close();
        // A closed server socket also drops the connections it accepted, so that the
        // peer notices and connects again to the next run's server.
        for (QTcpSocket* cliente :
             servidor->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
            cliente->abort();
    }
}
} // namespace

QString tituloAdvertencia() {
    return QStringLiteral(".:: Advertência ::.");
}

QString mensagemPortaIndisponivel(const QString& nomePorta) {
    return QStringLiteral("Porta de Comunicação parametrizada \"") + nomePorta +
           QStringLiteral("\" não existe ou está indisponível.");
}

QString PastaTemporaria(platform::OperatorMessages& avisos) {
    const QString temporaria = QDir::tempPath();
    const QFileInfo info(temporaria);
    const QString usuario = QString::number(::geteuid());
    const QString pasta =
        !temporaria.isEmpty() && info.isDir() && info.isReadable()
            ? QDir(temporaria).filePath(QStringLiteral("VELTRONA-") + usuario) + u'/'
            : QStringLiteral("/tmp/NORVA-") + usuario + u'/';
    if (pastaPrivada(pasta))
        return pasta;
    qCWarning(lcDevicePorts) << "the working folder is not private to this user:" << pasta;
    avisar(avisos,
           QStringLiteral("A pasta de trabalho \"") + pasta +
               QStringLiteral("\" pertence a outro usuário ou não é privada; as configurações das "
                              "portas não serão lidas nem gravadas."));
    return {};
}

bool PortaSerialExiste(const QString& nomePorta) {
    const QString dispositivo = resolvePortDevice(nomePorta);
    if (dispositivo.isEmpty())
        return false;
    if (!linhaLivre(dispositivo))
        return false;
    // The serial library honours the lock-file convention as well.
    QSerialPort sonda;
    sonda.setPortName(dispositivo);
    const bool abriu = sonda.open(QIODevice::ReadWrite);
    sonda.close();
    return abriu;
}

void SalvarConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo) {
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial)
        return;
    const bool pastaDeTrabalho = platform::trim(pasta).isEmpty();
    QString destino = pastaDeTrabalho ? PastaTemporaria(soRegistro()) : pasta;
    if (destino.isEmpty())
        return;
    if (!destino.endsWith(u'/'))
        destino += u'/';
    if (pastaDeTrabalho && arquivoDeOutroUsuario(destino + arquivo)) {
        recusarArquivo(soRegistro(), destino + arquivo);
        return;
    }
    if (!writePortSettings(destino + arquivo, portSettingsSection(*serial),
                           serialSettingsOf(*serial)))
        qCWarning(lcDevicePorts) << "cannot save the port settings to" << destino + arquivo;
}

void FecharDispositivo(QObject* dispositivo) {
    if (!dispositivo)
        return;
    if (dispositivo->thread() == QThread::currentThread()) {
        fecharNaPropriaThread(dispositivo);
        return;
    }
    // The reading thread closes the window's devices when its loop ends. A device is
    // closed in its own thread; the call is queued, not awaited, so that a main thread
    // that is waiting for the reading thread cannot deadlock with it.
    platform::callInThreadOf(
        dispositivo, [dispositivo] { fecharNaPropriaThread(dispositivo); }, Qt::QueuedConnection);
}

SerialSettings configuracaoSerialBalanca(const TParametrizacaoPeriferico& p,
                                         const SerialSettings& atual) {
    return mapear(atual, p.PortaComunicacao, p.BitsSegundos, contem(kBaudsBalanca, p.BitsSegundos),
                  p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo);
}

SerialSettings configuracaoSerialLeitor(const TParametrizacaoPeriferico& p,
                                        const SerialSettings& atual) {
    return mapear(atual, p.PortaComunicacaoLeitor, p.BitsSegundosLeitor,
                  contem(kBaudsLeitor, p.BitsSegundosLeitor), p.BitsDadosLeitor, p.BitsParadaLeitor,
                  p.ParidadeLeitor, p.ControleFluxoLeitor);
}

bool ConfigurarBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros,
                       platform::OperatorMessages& avisos) {
    FecharDispositivo(dispositivo);

    if (auto* serial = qobject_cast<QSerialPort*>(dispositivo)) {
        if (parametros.Parametrizado)
            applySerialSettings(*serial,
                                configuracaoSerialBalanca(parametros, serialSettingsOf(*serial)));
        else
            carregarDoArquivo(*serial, avisos);
        if (parametros.PortaComunicacao.isEmpty())
            return false;
        if (!PortaSerialExiste(parametros.PortaComunicacao)) {
            avisar(avisos, mensagemPortaIndisponivel(parametros.PortaComunicacao));
            return false;
        }
        return abrirLimpando(*serial);
    }

    if (auto* socket = qobject_cast<QAbstractSocket*>(dispositivo)) {
        QThread::msleep(250);
        const QString endereco =
            parametros.balancaIP + u':' + QString::number(parametros.balancaIpPorta);
        const QString falha =
            QStringLiteral("Não foi possível abrir a porta de comunicação \"") + endereco + u'\r';
        if (parametros.balancaIpPorta < 0 || parametros.balancaIpPorta > 65535) {
            avisar(avisos, falha + QStringLiteral("Porta TCP inválida."));
            return false;
        }
        ConectarSocket(socket, parametros.balancaIP, quint16(parametros.balancaIpPorta));
        if (socket->state() == QAbstractSocket::UnconnectedState &&
            socket->error() != QAbstractSocket::UnknownSocketError)
            avisar(avisos, falha + socket->errorString());
        return false;
    }

    avisar(avisos, mensagemDispositivoDesconhecido());
    return false;
}

bool ConfigurarLeitor(QObject* porta, PacketSplitter* pacote, TParametrizacaoPeriferico& parametros,
                      platform::OperatorMessages& avisos) {
    FecharDispositivo(porta);
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial) {
        avisar(avisos, mensagemDispositivoDesconhecido());
        return false;
    }

    if (!parametros.Parametrizado) {
        carregarDoArquivo(*serial, avisos);
        parametros.PortaComunicacaoLeitor = portNameOf(*serial);
    }
    // A reader missing now still gets its settings and splitter, so that it is reopened
    // as configured once its device appears.
    if (parametros.Parametrizado)
        applySerialSettings(*serial,
                            configuracaoSerialLeitor(parametros, serialSettingsOf(*serial)));
    if (pacote) {
        pacote->setStartString(parametros.StringInicioLeitor);
        pacote->setStopString(parametros.StringFimLeitor);
        pacote->setPort(serial);
    }
    if (!PortaSerialExiste(parametros.PortaComunicacaoLeitor)) {
        avisar(avisos, mensagemPortaIndisponivel(parametros.PortaComunicacaoLeitor));
        return false;
    }
    return abrirLimpando(*serial);
}

void ConectarSocket(QAbstractSocket* socket, const QString& host, quint16 porta) {
    socket->setProperty(kHostAlvo, host);
    socket->setProperty(kPortaAlvo, porta);
    socket->connectToHost(host, porta);
}

bool alvoDoSocket(const QAbstractSocket& socket, QString& host, quint16& porta) {
    const QVariant h = socket.property(kHostAlvo);
    const QVariant p = socket.property(kPortaAlvo);
    if (!h.isValid() || !p.isValid())
        return false;
    host = h.toString();
    porta = quint16(p.toUInt());
    return true;
}

bool ReabrirPortaSerial(QSerialPort& porta) {
    if (porta.isOpen())
        return true;
    const QString nome = portNameOf(porta);
    if (nome.isEmpty())
        return false;
    // The name may stand for another device by now (a new port map).
    setPortNameOf(porta, nome);
    return PortaSerialExiste(nome) && abrirLimpando(porta, false);
}

bool AguardarConexaoSocket(QAbstractSocket* socket, platform::OperatorMessages& avisos) {
    if (!socket)
        return false;
    const QString endereco = enderecoSocket(*socket);
    // Two short rounds in which the connection may complete; events are processed in
    // between so that the socket's own notifications are delivered.
    for (int rodada = 0; rodada < 2; ++rodada) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            socket->waitForConnected(300);
        QCoreApplication::processEvents();
    }
    if (socket->state() == QAbstractSocket::ConnectedState)
        return true;
    avisar(avisos, mensagemPortaIndisponivel(endereco));
    return false;
}

QString TestarPortaSerial(QSerialPort& porta, const QString& nomePorta) {
    porta.close();
    setPortNameOf(porta, nomePorta);
    if (!porta.open(QIODevice::ReadWrite))
        return {};
    // While the port is being probed its data must not go to the packet splitter.
    const QSignalBlocker semSinais(porta);
    for (int tentativa = 0; tentativa < kTentativasLeitura; ++tentativa) {
        porta.waitForReadyRead(kEsperaLeituraMs);
        const QByteArray lido = porta.read(kTamanhoLeitura);
        if (!lido.isEmpty())
            return QString::fromLatin1(lido);
    }
    return {};
}

void DetectarPortaBalanca(db::Connection& base, const TParametrizacaoPeriferico& parametros,
                          QSerialPort& porta, platform::OperatorMessages& avisos) {
    if (parametros.detectar_porta_serial != 1)
        return;

    QString lido = TestarPortaSerial(porta, portNameOf(porta));
    QString encontrada;
    for (int numero = 1; lido.isEmpty() && numero <= kUltimaPortaProcurada; ++numero) {
        const QString nome = QStringLiteral("COM%1").arg(numero);
        lido = TestarPortaSerial(porta, nome);
        if (!lido.isEmpty())
            encontrada = nome;
    }

    if (lido.isEmpty()) {
        avisos.warning(
            QString(),
            QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está "
                           "ligada e conectada na Estação de Trabalho!!"));
        return;
    }
    if (platform::trim(encontrada).isEmpty() || encontrada == parametros.PortaComunicacao)
        return;

    qCInfo(lcDevicePorts) << "scale found on" << encontrada << "instead of"
                          << parametros.PortaComunicacao;
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("SetarPortaSerialBalanca")));
    q.paramByName(QStringLiteral("p_id_parametro_balanca_item"))
        .setAsFloat(parametros.id_parametro_balanca_item);
    q.paramByName(QStringLiteral("p_porta")).setAsString(encontrada);
    q.execSql();
}

} // namespace devices
