/*
 * Acts as a TCP client that keeps itself connected to the station, sends boxes and collects the
 * answers. A repeating timer drives tryConnect(), present() applies the current fault before
 * write(), and incoming bytes gather in received_ until answers() splits them.
 */
#include "torfresma_simulator.h"

#include <QRegularExpression>

namespace sim {

TorfresmaSimulator::TorfresmaSimulator(QObject* parent)
    : QObject(parent) {
    retry_.setSingleShot(false);
    connect(&retry_, &QTimer::timeout, this, &TorfresmaSimulator::tryConnect);
    connect(&socket_, &QTcpSocket::connected, this, &TorfresmaSimulator::connected);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        received_ += socket_.readAll();
        emit answerReceived();
    });
}

void TorfresmaSimulator::connectTo(const QString& host, quint16 port, int retryMs) {
    host_ = host;
    port_ = port;
    // The timer keeps running while connected; tryConnect() then does nothing.
    retry_.start(retryMs);
    tryConnect();
}

void TorfresmaSimulator::disconnectFromStation() {
    // Stopped first, otherwise the next tick would connect again.
    retry_.stop();
    socket_.abort();
}

void TorfresmaSimulator::tryConnect() {
    // An attempt still under way is left alone, even if it takes longer than the retry interval.
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        socket_.connectToHost(host_, port_);
}

void TorfresmaSimulator::present(const QByteArray& reading) {
    switch (fault_) {
    case LineFault::None:
        write(reading);
        break;
    case LineFault::Silence:
        break;
    case LineFault::Disconnect:
        // The retry timer is not stopped, so the connection comes back at a later tick.
        socket_.abort();
        break;
    case LineFault::Garbage:
        write(garbageBytes(random_));
        break;
    case LineFault::Duplicate:
        write(reading);
        write(reading);
        break;
    case LineFault::SlowAnswer:
        QTimer::singleShot(slowDelayMs_, this, [this, reading] { write(reading); });
        break;
    }
}

void TorfresmaSimulator::write(const QByteArray& data) {
    // Without a connection the data is dropped, not kept for later.
    if (isConnected()) {
        socket_.write(data);
        socket_.flush();
    }
}

// Product 100102, pre-label 3000000001, 10 pieces and 12500 g give
// "0001001023000000001R1010%12500g". Numbers longer than their field are not cut.
QByteArray TorfresmaSimulator::stationReading(qint64 product, qint64 preLabel, int pieces,
                                              qint64 grams, char temperature, char lineType) {
    return QByteArray::number(product).rightJustified(9, '0') +
           QByteArray::number(preLabel).rightJustified(10, '0') + temperature + lineType + '0' +
           QByteArray::number(pieces).rightJustified(2, '0') + '%' + QByteArray::number(grams) +
           'g';
}

QStringList TorfresmaSimulator::answers() const {
    // The lookahead matches a place, not text, so each answer keeps its "200: " or "400: ". The
    // whole buffer is split anew on each call, which joins answers that arrived in pieces.
    static const QRegularExpression start(QStringLiteral("(?=[24]00: )"));
    QStringList out = QString::fromLatin1(received_).split(start, Qt::SkipEmptyParts);
    return out;
}

} // namespace sim
