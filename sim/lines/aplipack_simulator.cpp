/*
 * Runs a TCP server that sends each presented message to the connected clients. accept() collects
 * the sockets, present() applies the current fault, and write() does the sending. The static
 * functions build the fixed-width messages and need no running server.
 */
#include "aplipack_simulator.h"

#include <QTcpSocket>
#include <QTimer>

namespace sim {

namespace {
// Gives exactly `width` characters, because the receiver finds the fields by position.
QByteArray field(const QByteArray& value, int width) {
    return value.left(width).leftJustified(width, ' ');
}
} // namespace

AplipackSimulator::AplipackSimulator(QObject* parent)
    : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &AplipackSimulator::accept);
}

bool AplipackSimulator::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

int AplipackSimulator::clientCount() const {
    int n = 0;
    // A dropped socket stays in the list until it is deleted, so the state is checked as well as
    // the pointer.
    for (const auto& c : clients_)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void AplipackSimulator::close() {
    server_.close();
    for (const auto& c : clients_)
        if (c)
            c->abort();
}

void AplipackSimulator::accept() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        clients_.append(client);
        // The station sends nothing the controller needs; what arrives is dropped.
        connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        // Deletion waits for the event loop, so loops over clients_ can abort sockets while they
        // run; the QPointer turns null afterwards.
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        emit clientConnected();
    }
}

void AplipackSimulator::present(const QByteArray& message) {
    switch (fault_) {
    case LineFault::None:
        write(message);
        break;
    case LineFault::Silence:
        break;
    case LineFault::Disconnect:
        for (const auto& c : clients_)
            if (c)
                c->abort();
        break;
    case LineFault::Garbage:
        write(garbageBytes(random_));
        break;
    case LineFault::Duplicate:
        write(message);
        write(message);
        break;
    case LineFault::SlowAnswer:
        // Goes to the clients connected when the delay ends, not to those connected now.
        QTimer::singleShot(slowDelayMs_, this, [this, message] { write(message); });
        break;
    }
}

void AplipackSimulator::write(const QByteArray& data) {
    // Drops the entries of deleted sockets, so the loop below can use each pointer without a null
    // check.
    clients_.removeAll(nullptr);
    for (const auto& c : clients_) {
        if (c->state() == QAbstractSocket::ConnectedState) {
            c->write(data);
            // Pushes the bytes out now instead of at the next turn of the event loop.
            c->flush();
        }
    }
}

// A000001, 100102, 010 and 12.50 give "P:A000001;100102010;12.50" and the line end, 25 characters
// before CR LF.
QByteArray AplipackSimulator::message(const QByteArray& idAlfa, const QByteArray& product,
                                      const QByteArray& pieces, const QByteArray& weight) {
    return "P:" + field(idAlfa, 7) + ';' + field(product, 6) + field(pieces, 3) + ';' +
           field(weight, 5) + "\r\n";
}

// Two decimals, padded with zeros to five characters: 1.5 becomes "01.50".
QByteArray AplipackSimulator::weightText(double kilograms) {
    return QByteArray::number(kilograms, 'f', 2).rightJustified(5, '0');
}

QByteArray AplipackSimulator::noRead(const QByteArray& product) {
    // "NO LEIDO" covers the identifier and the separator after it.
    return "P:NO LEIDO" + field(product, 6) + "000;00.00\r\n";
}

} // namespace sim
