/*
 * Builds one template per station device and hands out copies of them for each run. A copy takes
 * its template's name and settings, becomes its child, and, for packet splitters and sockets, has
 * its signals wired to the station context, which is where received data ends up. The controller
 * server's copies also filter and number the sockets they accept. Accepted sockets can outlive a
 * run: they are parked under a holder object between two servers, and the stop transition aborts
 * those still parked.
 */
#include "station/modelos_dispositivos.h"

#include "devices/packet_splitter.h"
#include "devices/port_setup.h"
#include "station/log_categories.h"
#include "station/recepcao_enquadrada.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace station {

namespace {
// A station reading or a controller message is a few dozen characters; anything much
// longer without its end is noise.
constexpr qsizetype kTamanhoMaximoMensagem = 256;
} // namespace

const char* const ModelosDispositivos::PropriedadeConexao = "conexaoControlador";

devices::SerialSettings ModelosDispositivos::configuracaoComPortLeitor() {
    devices::SerialSettings s;
    s.name = QStringLiteral("COM2");
    s.baudRate = QSerialPort::Baud9600;
    s.dataBits = QSerialPort::Data8;
    s.parity = QSerialPort::NoParity;
    s.stopBits = QSerialPort::OneStop;
    s.flowControl = QSerialPort::HardwareControl;
    return s;
}

devices::SerialSettings ModelosDispositivos::configuracaoComPortBalanca() {
    devices::SerialSettings s;
    s.name = QStringLiteral("COM3");
    s.baudRate = QSerialPort::Baud9600;
    s.dataBits = QSerialPort::Data8;
    s.parity = QSerialPort::NoParity;
    s.stopBits = QSerialPort::OneStop;
    s.flowControl = QSerialPort::NoFlowControl;
    return s;
}

ModelosDispositivos::ModelosDispositivos(StationContext& contexto, QObject* parent)
    : QObject(parent)
    , contexto_(contexto)
    , ComPortLeitor_(new devices::SerialPort(this))
    , DataPacketLeitor_(new devices::PacketSplitter(this))
    , ComPortBalanca_(new devices::SerialPort(this))
    , DataPacketBalanca_(new devices::PacketSplitter(this))
    , ssClientBalanca_(new QTcpSocket(this))
    , ssClientAutomatizacao_(new QTcpSocket(this))
    , ssServerAutomatizacao_(new QTcpServer(this))
    , conexoesGuardadas_(new QObject(this)) {
    ComPortLeitor_->setObjectName(QStringLiteral("ComPortLeitor"));
    devices::applySerialSettings(*ComPortLeitor_, configuracaoComPortLeitor());
    // DTR is set apart from the serial settings, and copiarPorta likewise has to copy it in a step
    // of its own.
    ComPortLeitor_->setDtrAoAbrir(false);
    DataPacketLeitor_->setObjectName(QStringLiteral("DataPacketLeitor"));
    ComPortBalanca_->setObjectName(QStringLiteral("ComPortBalanca"));
    devices::applySerialSettings(*ComPortBalanca_, configuracaoComPortBalanca());
    DataPacketBalanca_->setObjectName(QStringLiteral("DataPacketBalanca"));
    DataPacketBalanca_->setIncludeStrings(true);
    ssClientBalanca_->setObjectName(QStringLiteral("ssClientBalanca"));
    ssClientAutomatizacao_->setObjectName(QStringLiteral("ssClientAutomatizacao"));
    ssServerAutomatizacao_->setObjectName(QStringLiteral("ssServerAutomatizacao"));
}

ModelosDispositivos::~ModelosDispositivos() = default;

// Reads the template's settings at the moment of the call, so a later change to the template
// reaches the next copy but not those already made. Qt wants parent and child in the same thread,
// which ties this to the template's thread.
devices::SerialPort* ModelosDispositivos::copiarPorta(devices::SerialPort& modelo) {
    auto* copia = new devices::SerialPort(&modelo);
    copia->setObjectName(modelo.objectName());
    devices::applySerialSettings(*copia, devices::serialSettingsOf(modelo));
    copia->setDtrAoAbrir(modelo.dtrAoAbrir());
    return copia;
}

devices::PacketSplitter* ModelosDispositivos::copiarPacote(devices::PacketSplitter& modelo) {
    auto* copia = new devices::PacketSplitter(&modelo);
    copia->setObjectName(modelo.objectName());
    copia->setStartString(modelo.startString());
    copia->setStopString(modelo.stopString());
    copia->setIncludeStrings(modelo.includeStrings());
    return copia;
}

// Only the name is copied; the new socket starts unconnected and without handlers, which the
// callers add.
QTcpSocket* ModelosDispositivos::copiarSocket(QTcpSocket& modelo) {
    auto* copia = new QTcpSocket(&modelo);
    copia->setObjectName(modelo.objectName());
    return copia;
}

devices::SerialPort* ModelosDispositivos::copiarComPortLeitor() {
    return copiarPorta(*ComPortLeitor_);
}

devices::PacketSplitter* ModelosDispositivos::copiarDataPacketLeitor() {
    auto* copia = copiarPacote(*DataPacketLeitor_);
    connect(copia, &devices::PacketSplitter::packet, &contexto_,
            &StationContext::DataPacketLeitorPacket);
    return copia;
}

devices::SerialPort* ModelosDispositivos::copiarComPortBalanca() {
    return copiarPorta(*ComPortBalanca_);
}

devices::PacketSplitter* ModelosDispositivos::copiarDataPacketBalanca() {
    auto* copia = copiarPacote(*DataPacketBalanca_);
    connect(copia, &devices::PacketSplitter::packet, &contexto_,
            &StationContext::DataPacketBalancaPacket);
    return copia;
}

QTcpSocket* ModelosDispositivos::copiarSsClientBalanca() {
    QTcpSocket* copia = copiarSocket(*ssClientBalanca_);
    StationContext* ctx = &contexto_;
    // Passes on whatever bytes have arrived, without framing: a 10-character reading may come as
    // two calls of 6 and 4, so the context has to cope with pieces. Latin-1 turns each byte into
    // exactly one character.
    connect(copia, &QTcpSocket::readyRead, ctx,
            [ctx, copia] { ctx->ssClientBalancaRead(QString::fromLatin1(copia->readAll())); });
    connect(copia, &QTcpSocket::errorOccurred, ctx,
            [ctx, copia] { ctx->ssClientBalancaError(copia->errorString()); });
    return copia;
}

QTcpSocket* ModelosDispositivos::copiarSsClientAutomatizacao() {
    QTcpSocket* copia = copiarSocket(*ssClientAutomatizacao_);
    StationContext* ctx = &contexto_;
    // Unlike the scale's socket, this one delivers whole messages, cut at line ends and bounded by
    // kTamanhoMaximoMensagem.
    new RecepcaoEnquadrada(
        *copia, devices::MessageFramer::Terminador::FimDeLinha, kTamanhoMaximoMensagem,
        [ctx](const QString& mensagem) { ctx->ssClientAutomatizacaoRead(mensagem); });
    connect(copia, &QTcpSocket::errorOccurred, ctx,
            [ctx, copia] { ctx->ssClientAutomatizacaoError(copia->errorString()); });
    return copia;
}

QTcpServer*
ModelosDispositivos::copiarSsServerAutomatizacao(const QList<QHostAddress>& permitidos) {
    auto* copia = new QTcpServer(ssServerAutomatizacao_);
    copia->setObjectName(ssServerAutomatizacao_->objectName());
    StationContext* ctx = &contexto_;
    connect(copia, &QTcpServer::newConnection, ctx, [this, ctx, copia, permitidos] {
        // One newConnection signal can stand for several waiting clients, so the queue is emptied
        // until nextPendingConnection returns null.
        while (QTcpSocket* cliente = copia->nextPendingConnection()) {
            const QHostAddress par = cliente->peerAddress();
            // isEqual, unlike ==, also matches an IPv4 peer reported in its IPv6-mapped form, as
            // happens on a server listening on both protocols.
            const bool aceito =
                permitidos.isEmpty() ||
                std::any_of(permitidos.begin(), permitidos.end(),
                            [&par](const QHostAddress& a) { return a.isEqual(par); });
            if (!aceito) {
                // Only the line's own controller may hand in boxes: a stray peer is never read.
                qCWarning(lcControllerLink).noquote()
                    << "connection from" << par.toString()
                    << "refused: not among the controller addresses allowed for this line";
                cliente->abort();
                // The socket is a child of the server and would otherwise stay in memory as long
                // as the server does.
                cliente->deleteLater();
                continue;
            }
            // Counted here and not per server, so numbers go on rising across runs; the first is
            // 1, and a refused peer uses none.
            const quint64 conexao = ++ultimaConexao_;
            cliente->setObjectName(copia->objectName());
            cliente->setProperty(PropriedadeConexao, QVariant::fromValue(conexao));
            qCInfo(lcControllerLink).noquote()
                << "controller connected from" << par.toString() << "as connection" << conexao;
            new RecepcaoEnquadrada(*cliente, devices::MessageFramer::Terminador::LetraG,
                                   kTamanhoMaximoMensagem, [ctx, conexao](const QString& m) {
                                       ctx->ssServerAutomatizacaoClientRead(m, conexao);
                                   });
            connect(cliente, &QTcpSocket::errorOccurred, ctx, [ctx, cliente] {
                ctx->ssServerAutomatizacaoClientError(cliente->errorString());
            });
            // Ties the socket's deletion to its own disconnection, whichever object is its parent
            // then, so one that drops while parked between runs also goes away.
            connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
        }
    });
    return copia;
}

namespace {
// Changing the parent leaves signal connections intact, so a moved socket keeps its handlers and
// its number. Sockets not fully connected stay behind with their old parent. findChildren returns
// a separate list, so moving children inside the loop does not disturb it.
void moverConexoes(QObject& de, QObject& para) {
    for (QTcpSocket* c : de.findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->state() == QAbstractSocket::ConnectedState)
            c->setParent(&para);
}
} // namespace

// Sockets left under the server would be deleted along with it; moving them first keeps the
// controller connected through a restart.
void ModelosDispositivos::guardarConexoesControlador(QTcpServer& servidor) {
    moverConexoes(servidor, *conexoesGuardadas_);
}

void ModelosDispositivos::retomarConexoesControlador(QTcpServer& servidor) {
    moverConexoes(*conexoesGuardadas_, servidor);
}

void ModelosDispositivos::desconectarSsClientAutomatizacao() {
    // Reaches only parked connections; those still under a server are not touched here. Each abort
    // leads to deleteLater, which waits for the event loop, so the pointers in this list stay
    // valid during the loop.
    for (QTcpSocket* c :
         conexoesGuardadas_->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        c->abort();
    devices::FecharDispositivo(ssClientAutomatizacao_);
    // Copies of earlier runs are still children of the template, so the loop covers them as well
    // as the latest one.
    for (QTcpSocket* copia :
         ssClientAutomatizacao_->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        devices::FecharDispositivo(copia);
}

} // namespace station
