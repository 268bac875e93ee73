#pragma once

#include "scale_simulator.h"

#include <QHostAddress>
#include <QTcpServer>

namespace sim {

// A network scale: a TCP server on which every client gets the simulator's frames.
class TcpScaleServer final : public QObject {
    Q_OBJECT
public:
    explicit TcpScaleServer(ScaleSimulator* scale, QObject* parent = nullptr);

    // Port 0 lets the system choose; port() tells which one it chose.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    int clientCount() const { return clients_; }
    void close() { server_.close(); }

private:
    void accept();

    ScaleSimulator* scale_;
    QTcpServer server_;
    int clients_ = 0;
};

} // namespace sim
