#pragma once

#include "line_fault.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace sim {

// A "Torfresma" line controller: a TCP client that connects to the station's server,
// sends each box in the station reading's layout and collects the station's answers
// ("200: Transação OK", "400: " + error text, Latin-1, without a terminator). It connects
// again by itself whenever the connection is lost.
class TorfresmaSimulator final : public QObject {
    Q_OBJECT
public:
    explicit TorfresmaSimulator(QObject* parent = nullptr);

    // Connects now and again every `retryMs` while not connected.
    void connectTo(const QString& host, quint16 port, int retryMs = 200);
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void disconnectFromStation();

    void setFault(LineFault fault) { fault_ = fault; }
    void setSlowDelayMs(int ms) { slowDelayMs_ = ms; }

    // Sends one box (as it is) with the current fault.
    void present(const QByteArray& reading);

    // The station reading of a box: product (9 digits), pre-label (10 digits), temperature
    // and line type codes, the piece count (2 digits) and the weight in grams with "g".
    static QByteArray stationReading(qint64 product, qint64 preLabel, int pieces, qint64 grams,
                                     char temperature = 'R', char lineType = '1');

    // Every answer received so far, split where one begins ("200: " or "400: ").
    QStringList answers() const;
    void clearAnswers() { received_.clear(); }

signals:
    void connected();
    void answerReceived();

private:
    void tryConnect();
    void write(const QByteArray& data);

    QTcpSocket socket_;
    QTimer retry_;
    QString host_;
    quint16 port_ = 0;
    LineFault fault_ = LineFault::None;
    int slowDelayMs_ = 500;
    QByteArray received_;
    QRandomGenerator random_{1913};
};

} // namespace sim
