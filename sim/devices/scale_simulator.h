#pragma once

#include "scale_frames.h"

#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace sim {

// A scale on one or more lines (pseudo-terminals, serial ports, TCP connections). It
// sends its current reading every interval, or only when something is written to it
// (answer mode). Faults can be switched on at any time to see how the station copes.
class ScaleSimulator final : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        Garbage,    // random bytes before every frame, and now and then instead of it
        Silence,    // nothing at all
        Disconnect, // the lines are closed (TCP clients are dropped)
        SlowAnswer, // every frame leaves `slowDelayMs` late
        Duplicate,  // every frame is sent twice
    };

    explicit ScaleSimulator(QObject* parent = nullptr);

    void setFormat(const ScaleFrameFormat& format) { format_ = format; }
    const ScaleFrameFormat& format() const { return format_; }
    void setReading(double weight, bool stable);
    // A new weighing (sequence frames): the number goes up by one.
    void nextWeighing() { ++sequence_; }
    void setIntervalMs(int ms) { timer_.setInterval(ms); }
    void setAnswerMode(bool answerOnRequest) { answerMode_ = answerOnRequest; }
    void setFault(Fault fault) { fault_ = fault; }
    Fault fault() const { return fault_; }
    void setSlowDelayMs(int ms) { slowDelayMs_ = ms; }

    // Lines are not owned; a line that is destroyed is forgotten.
    void addLine(QIODevice* line);
    void removeLine(QIODevice* line);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }

    QByteArray currentFrame() const;
    qint64 framesSent() const { return framesSent_; }

    static Fault faultFromName(const QString& name);

signals:
    void lineClosed(QIODevice* line);

private:
    void sendToAll();
    void sendTo(QIODevice* line);
    void write(QIODevice* line, const QByteArray& data);
    void answer(QIODevice* line);

    ScaleFrameFormat format_;
    double weight_ = 0;
    bool stable_ = true;
    int sequence_ = 1;
    bool answerMode_ = false;
    Fault fault_ = Fault::None;
    int slowDelayMs_ = 500;
    QList<QPointer<QIODevice>> lines_;
    QTimer timer_;
    QRandomGenerator random_{20240611};
    qint64 framesSent_ = 0;
};

} // namespace sim
