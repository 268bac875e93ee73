#pragma once

#include "line_fault.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>

class QTcpSocket;

namespace sim {

// An "Aplipack" line controller: a TCP server the station connects to. Every box it
// presents is one message to each connected client:
//
//   positions  1-2   "P:"
//              3-9   pre-label identifier (id_alfa), 7 characters
//              10    ";"
//              11-16 product code, 6 digits
//              17-19 3 characters; the last two are the piece count
//              20    ";"
//              21-25 weight in kg, "01.50"
//   then CR LF.
//
// A box whose pre-label could not be read carries "NO LEIDO" in place of the identifier.
class AplipackSimulator final : public QObject {
    Q_OBJECT
public:
    explicit AplipackSimulator(QObject* parent = nullptr);

    // Port 0 lets the system choose; port() tells which one it chose.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    int clientCount() const;
    void close();

    void setFault(LineFault fault) { fault_ = fault; }
    void setSlowDelayMs(int ms) { slowDelayMs_ = ms; }

    // Sends one message (as it is) to every connected client, with the current fault.
    void present(const QByteArray& message);

    // The message of a box: identifier (7), product (6 digits), pieces field (3) and the
    // weight text (5, such as "01.50"); fields are cut or blank-padded to their widths.
    static QByteArray message(const QByteArray& idAlfa, const QByteArray& product,
                              const QByteArray& pieces, const QByteArray& weight);
    static QByteArray weightText(double kilograms);
    // A box whose pre-label the controller could not read.
    static QByteArray noRead(const QByteArray& product = "000000");

signals:
    void clientConnected();

private:
    void accept();
    void write(const QByteArray& data);

    QTcpServer server_;
    QList<QPointer<QTcpSocket>> clients_;
    LineFault fault_ = LineFault::None;
    int slowDelayMs_ = 500;
    QRandomGenerator random_{1729};
};

} // namespace sim
