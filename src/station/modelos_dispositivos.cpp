#include "station/modelos_dispositivos.h"

#include "devices/packet_splitter.h"
#include "devices/port_setup.h"
#include "station/station_context.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace station {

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
    , ssServerAutomatizacao_(new QTcpServer(this)) {
    ComPortLeitor_->setObjectName(QStringLiteral("ComPortLeitor"));
    devices::applySerialSettings(*ComPortLeitor_, configuracaoComPortLeitor());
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
    connect(copia, &QTcpSocket::readyRead, ctx,
            [ctx, copia] { ctx->ssClientBalancaRead(QString::fromLatin1(copia->readAll())); });
    connect(copia, &QTcpSocket::errorOccurred, ctx,
            [ctx, copia] { ctx->ssClientBalancaError(copia->errorString()); });
    return copia;
}

QTcpSocket* ModelosDispositivos::copiarSsClientAutomatizacao() {
    QTcpSocket* copia = copiarSocket(*ssClientAutomatizacao_);
    StationContext* ctx = &contexto_;
    connect(copia, &QTcpSocket::readyRead, ctx, [ctx, copia] {
        ctx->ssClientAutomatizacaoRead(QString::fromLatin1(copia->readAll()));
    });
    connect(copia, &QTcpSocket::errorOccurred, ctx,
            [ctx, copia] { ctx->ssClientAutomatizacaoError(copia->errorString()); });
    return copia;
}

QTcpServer* ModelosDispositivos::copiarSsServerAutomatizacao() {
    auto* copia = new QTcpServer(ssServerAutomatizacao_);
    copia->setObjectName(ssServerAutomatizacao_->objectName());
    StationContext* ctx = &contexto_;
    connect(copia, &QTcpServer::newConnection, ctx, [ctx, copia] {
        while (QTcpSocket* cliente = copia->nextPendingConnection()) {
            connect(cliente, &QTcpSocket::readyRead, ctx, [ctx, cliente] {
                ctx->ssServerAutomatizacaoClientRead(QString::fromLatin1(cliente->readAll()));
            });
            connect(cliente, &QTcpSocket::errorOccurred, ctx, [ctx, cliente] {
                ctx->ssServerAutomatizacaoClientError(cliente->errorString());
            });
            connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
        }
    });
    return copia;
}

void ModelosDispositivos::desconectarSsClientAutomatizacao() {
    devices::FecharDispositivo(ssClientAutomatizacao_);
    for (QTcpSocket* copia :
         ssClientAutomatizacao_->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        devices::FecharDispositivo(copia);
}

} // namespace station
