#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>

namespace sim {

// A serial pre-label reader: each scan is written as start string + text + stop string.
class ReaderSimulator final : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        Garbage,   // random bytes around the packet
        Silence,   // scans are lost
        Duplicate, // every scan is sent twice
        SlowAnswer // the packet arrives in two halves, `slowDelayMs` apart
    };

    explicit ReaderSimulator(QIODevice* line, QObject* parent = nullptr);

    void setStartString(const QByteArray& start) { start_ = start; }
    void setStopString(const QByteArray& stop) { stop_ = stop; }
    void setFault(Fault fault) { fault_ = fault; }
    void setSlowDelayMs(int ms) { slowDelayMs_ = ms; }

    void scan(const QByteArray& text);

private:
    void write(const QByteArray& data);

    QPointer<QIODevice> line_;
    QByteArray start_;
    QByteArray stop_ = "\r";
    Fault fault_ = Fault::None;
    int slowDelayMs_ = 300;
    QRandomGenerator random_{4711};
};

} // namespace sim
