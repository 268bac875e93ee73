/*
 * Accepts network clients and hands each one to the scale simulator as a line. This class owns the
 * sockets and counts them; the simulator decides what is sent.
 */
#include "tcp_scale_server.h"

#include <QTcpSocket>

namespace sim {

TcpScaleServer::TcpScaleServer(ScaleSimulator* scale, QObject* parent)
    : QObject(parent)
    , scale_(scale) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpScaleServer::accept);
}

bool TcpScaleServer::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void TcpScaleServer::accept() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        client->setParent(this);
        ++clients_;
        // Connected before the fault check below, so that a client turned away at once is also
        // counted down and deleted.
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            --clients_;
            client->deleteLater();
        });
        if (scale_->fault() == ScaleSimulator::Fault::Disconnect) {
            client->disconnectFromHost();
            continue;
        }
        scale_->addLine(client);
    }
}

} // namespace sim
