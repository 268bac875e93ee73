/*
 * Sends the current reading to a set of lines, either to each of them when the timer fires or to
 * one line when it has written something. Both paths end in sendTo(), which builds the frame and
 * lets the current fault decide what really goes out. write() is the last step and keeps the count
 * of frames.
 */
#include "scale_simulator.h"

#include <QIODevice>

namespace sim {

ScaleSimulator::ScaleSimulator(QObject* parent)
    : QObject(parent) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &ScaleSimulator::sendToAll);
}

void ScaleSimulator::setReading(double weight, bool stable) {
    weight_ = weight;
    stable_ = stable;
}

QByteArray ScaleSimulator::currentFrame() const {
    return makeScaleFrame(format_, weight_, stable_, sequence_);
}

void ScaleSimulator::addLine(QIODevice* line) {
    // A line listed twice would get each frame twice.
    if (!line || lines_.contains(line))
        return;
    lines_.append(line);
    connect(line, &QIODevice::readyRead, this, [this, line] { answer(line); });
    connect(line, &QObject::destroyed, this, [this, line] { lines_.removeAll(line); });
}

void ScaleSimulator::removeLine(QIODevice* line) {
    lines_.removeAll(line);
    if (line)
        disconnect(line, nullptr, this, nullptr);
}

void ScaleSimulator::answer(QIODevice* line) {
    // The content of a request does not matter, but it is read in either mode so that input does
    // not pile up.
    line->readAll();
    if (answerMode_)
        sendTo(line);
}

void ScaleSimulator::sendToAll() {
    if (answerMode_)
        return;
    // Iterates over a copy, because sendTo() takes a line out of lines_ under the disconnect
    // fault.
    const auto lines = lines_;
    for (const auto& line : lines) {
        if (line)
            sendTo(line);
    }
}

void ScaleSimulator::sendTo(QIODevice* line) {
    const QByteArray frame = currentFrame();
    switch (fault_) {
    case Fault::None:
        write(line, frame);
        break;
    case Fault::Silence:
        break;
    case Fault::Disconnect:
        // Removed before it is closed, so that closing cannot call back into this object through
        // the line's signals.
        removeLine(line);
        line->close();
        emit lineClosed(line);
        break;
    case Fault::Garbage: {
        // The upper bound is exclusive, so the noise is 1 to 39 bytes long.
        QByteArray noise(int(random_.bounded(1, 40)), Qt::Uninitialized);
        for (char& c : noise)
            c = char(random_.bounded(256));
        write(line, noise);
        // True for three draws out of four; in the fourth the noise stands alone.
        if (random_.bounded(4) != 0)
            write(line, frame);
        break;
    }
    case Fault::SlowAnswer: {
        // The line may be deleted during the delay, hence the QPointer. The frame is the one built
        // now, so a reading set meanwhile does not change it.
        QPointer<QIODevice> target(line);
        QTimer::singleShot(slowDelayMs_, this, [this, target, frame] {
            if (target)
                write(target, frame);
        });
        break;
    }
    case Fault::Duplicate:
        write(line, frame);
        write(line, frame);
        break;
    }
}

void ScaleSimulator::write(QIODevice* line, const QByteArray& data) {
    // Noise counts too: a garbage round adds one or two to framesSent_.
    if (line->isOpen() && line->write(data) > 0)
        ++framesSent_;
}

ScaleSimulator::Fault ScaleSimulator::faultFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == u"garbage")
        return Fault::Garbage;
    if (n == u"silence")
        return Fault::Silence;
    if (n == u"disconnect")
        return Fault::Disconnect;
    if (n == u"slow")
        return Fault::SlowAnswer;
    if (n == u"duplicate")
        return Fault::Duplicate;
    return Fault::None;
}

} // namespace sim
