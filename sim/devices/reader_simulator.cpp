/*
 * Wraps each scanned text in the start and stop strings and sends, drops, doubles, surrounds or
 * splits the packet according to the fault set; a line that is closed or already destroyed is
 * skipped.
 */
#include "reader_simulator.h"

#include <QIODevice>
#include <QTimer>

namespace sim {

ReaderSimulator::ReaderSimulator(QIODevice* line, QObject* parent)
    : QObject(parent)
    , line_(line) {}

void ReaderSimulator::write(const QByteArray& data) {
    if (line_ && line_->isOpen())
        line_->write(data);
}

void ReaderSimulator::scan(const QByteArray& text) {
    const QByteArray packet = start_ + text + stop_;
    switch (fault_) {
    case Fault::None:
        write(packet);
        break;
    case Fault::Silence:
        break;
    case Fault::Duplicate:
        write(packet);
        write(packet);
        break;
    case Fault::Garbage: {
        QByteArray noise(int(random_.bounded(1, 20)), Qt::Uninitialized);
        for (char& c : noise)
            c = char(random_.bounded(32, 127));
        write(noise + packet + noise);
        break;
    }
    case Fault::SlowAnswer: {
        const qsizetype half = packet.size() / 2;
        write(packet.left(half));
        // A packet of 26 bytes goes out as 13 and 13. The second half is copied into the handler,
        // which is cancelled if the simulator is destroyed first.
        QTimer::singleShot(slowDelayMs_, this, [this, rest = packet.mid(half)] { write(rest); });
        break;
    }
    }
}

} // namespace sim
