#include "devices/port_setup.h"

#include "devices/packet_splitter.h"
#include "devices/port_names.h"
#include "devices/port_settings_file.h"
#include "platform/db/query.h"
#include "platform/messages/operator_messages.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <array>

namespace devices {

Q_LOGGING_CATEGORY(lcPorts, "station.devices.ports")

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

void avisar(const QString& texto) {
    platform::operatorMessages().warning(tituloAdvertencia(), texto);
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

QString arquivoConfiguracao() {
    return PastaTemporaria() + QLatin1String(kArquivoConfiguracaoPorta);
}

void carregarDoArquivo(QSerialPort& porta) {
    if (const auto s = readPortSettings(arquivoConfiguracao(), portSettingsSection(porta)))
        applySerialSettings(porta, *s);
}

bool abrirLimpando(QSerialPort& porta) {
    if (!porta.open(QIODevice::ReadWrite)) {
        qCWarning(lcPorts) << "cannot open" << portNameOf(porta) << porta.errorString();
        return false;
    }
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

QString PastaTemporaria() {
    const QString temporaria = QDir::tempPath();
    const QFileInfo info(temporaria);
    const QString pasta = !temporaria.isEmpty() && info.isDir() && info.isReadable()
                              ? QDir(temporaria).filePath(QStringLiteral("VELTRONA")) + u'/'
                              : QStringLiteral("/tmp/NORVA/");
    QDir().mkpath(pasta);
    return pasta;
}

bool PortaSerialExiste(const QString& nomePorta) {
    const QString dispositivo = resolvePortDevice(nomePorta);
    if (dispositivo.isEmpty())
        return false;
    // The serial library takes the port's lock file and exclusive mode, so a port in
    // use by anybody fails to open here.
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
    QString destino = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta;
    if (!destino.endsWith(u'/'))
        destino += u'/';
    if (!writePortSettings(destino + arquivo, portSettingsSection(*serial),
                           serialSettingsOf(*serial)))
        qCWarning(lcPorts) << "cannot save the port settings to" << destino + arquivo;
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
    QMetaObject::invokeMethod(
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

bool ConfigurarBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros) {
    FecharDispositivo(dispositivo);

    if (auto* serial = qobject_cast<QSerialPort*>(dispositivo)) {
        if (parametros.Parametrizado)
            applySerialSettings(*serial,
                                configuracaoSerialBalanca(parametros, serialSettingsOf(*serial)));
        else
            carregarDoArquivo(*serial);
        if (parametros.PortaComunicacao.isEmpty())
            return false;
        if (!PortaSerialExiste(parametros.PortaComunicacao)) {
            avisar(mensagemPortaIndisponivel(parametros.PortaComunicacao));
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
            avisar(falha + QStringLiteral("Porta TCP inválida."));
            return false;
        }
        ConectarSocket(socket, parametros.balancaIP, quint16(parametros.balancaIpPorta));
        if (socket->state() == QAbstractSocket::UnconnectedState &&
            socket->error() != QAbstractSocket::UnknownSocketError)
            avisar(falha + socket->errorString());
        return false;
    }

    avisar(mensagemDispositivoDesconhecido());
    return false;
}

bool ConfigurarLeitor(QObject* porta, PacketSplitter* pacote,
                      TParametrizacaoPeriferico& parametros) {
    FecharDispositivo(porta);
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial) {
        avisar(mensagemDispositivoDesconhecido());
        return false;
    }

    if (!parametros.Parametrizado) {
        carregarDoArquivo(*serial);
        parametros.PortaComunicacaoLeitor = portNameOf(*serial);
    }
    if (!PortaSerialExiste(parametros.PortaComunicacaoLeitor)) {
        avisar(mensagemPortaIndisponivel(parametros.PortaComunicacaoLeitor));
        return false;
    }
    if (parametros.Parametrizado)
        applySerialSettings(*serial,
                            configuracaoSerialLeitor(parametros, serialSettingsOf(*serial)));
    if (pacote) {
        pacote->setStartString(parametros.StringInicioLeitor);
        pacote->setStopString(parametros.StringFimLeitor);
        pacote->setPort(serial);
    }
    return abrirLimpando(*serial);
}

void ConectarSocket(QAbstractSocket* socket, const QString& host, quint16 porta) {
    socket->setProperty(kHostAlvo, host);
    socket->setProperty(kPortaAlvo, porta);
    socket->connectToHost(host, porta);
}

bool AguardarConexaoSocket(QAbstractSocket* socket) {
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
    avisar(mensagemPortaIndisponivel(endereco));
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

void DetectarPortaBalanca(const TParametrizacaoPeriferico& parametros, QSerialPort& porta) {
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
        platform::operatorMessages().warning(
            QString(),
            QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está "
                           "ligada e conectada na Estação de Trabalho!!"));
        return;
    }
    if (encontrada.trimmed().isEmpty() || encontrada == parametros.PortaComunicacao)
        return;

    qCInfo(lcPorts) << "scale found on" << encontrada << "instead of"
                    << parametros.PortaComunicacao;
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(
        QStringLiteral("SELECT norva_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(\n"
                       "         :p_id_parametro_balanca_item,\n"
                       "         :p_porta)"));
    q.paramByName(QStringLiteral("p_id_parametro_balanca_item"))
        .setAsFloat(parametros.id_parametro_balanca_item);
    q.paramByName(QStringLiteral("p_porta")).setAsString(encontrada);
    q.execSql();
}

} // namespace devices
