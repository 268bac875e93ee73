#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

namespace devices {

// Cuts the byte stream of a port into packets. With a start string, bytes before it are
// dropped; with a stop string, a packet ends at it; without one, a packet is what follows
// the start string up to the next start string or the end of the data received so far;
// with neither, every read is a packet. Texts are Latin-1, one character per byte.
class PacketSplitter final : public QObject {
    Q_OBJECT
public:
    explicit PacketSplitter(QObject* parent = nullptr)
        : QObject(parent) {}

    void setStartString(const QString& start) { start_ = start.toLatin1(); }
    QString startString() const { return QString::fromLatin1(start_); }
    void setStopString(const QString& stop) { stop_ = stop.toLatin1(); }
    QString stopString() const { return QString::fromLatin1(stop_); }
    // Whether a packet carries its start and stop strings.
    void setIncludeStrings(bool include) { includeStrings_ = include; }
    bool includeStrings() const { return includeStrings_; }

    // Takes the data of `port` from now on (nullptr detaches); the previous port is left.
    void setPort(QIODevice* port);
    QIODevice* port() const { return port_; }

    void feed(const QByteArray& data);
    void clear() {
        buffer_.clear();
        overLong_ = false;
    }

    // A stop string that never comes must not make the buffer grow without end.
    static constexpr qsizetype MaxBuffer = 4096;
    // Over-long text without its stop string, followed by this much silence, is noise
    // that has ended: it is dropped, so that the next packet does not carry it.
    static constexpr qint64 SilenceEndingNoiseMs = 500;

signals:
    void packet(const QString& packet);

private:
    void readPort();

    QByteArray start_;
    QByteArray stop_;
    bool includeStrings_ = false;
    QByteArray buffer_;
    bool overLong_ = false;
    QElapsedTimer sinceLastData_;
    QPointer<QIODevice> port_;
    QMetaObject::Connection connection_;
};

} // namespace devices
