/*
 * Turns the bytes of a port into packet signals. Each readyRead passes what has arrived to feed,
 * which appends it to one buffer, cuts off the complete packets in order and leaves an unfinished
 * rest for the next call. setPort empties the buffer, so the new port does not continue a packet
 * begun on the old one.
 */
#include "devices/packet_splitter.h"

#include "devices/log_categories.h"

#include <QIODevice>
#include <QLoggingCategory>

namespace devices {

void PacketSplitter::setPort(QIODevice* port) {
    if (connection_)
        disconnect(connection_);
    clear();
    port_ = port;
    if (port)
        connection_ = connect(port, &QIODevice::readyRead, this, &PacketSplitter::readPort);
}

void PacketSplitter::readPort() {
    if (port_)
        feed(port_->readAll());
}

void PacketSplitter::feed(const QByteArray& data) {
    // The silence is measured from the previous feed, so this test must come before the timer
    // restarts below.
    if (overLong_ && sinceLastData_.isValid() && sinceLastData_.elapsed() >= SilenceEndingNoiseMs) {
        qCWarning(lcDevicePackets).noquote() << "over-long input without a stop string dropped";
        buffer_.clear();
        overLong_ = false;
    }
    sinceLastData_.start();
    buffer_ += data;
    // With start "<" and stop ">", "x<12><3" loses the "x", emits "12" and keeps "<3".
    while (!buffer_.isEmpty()) {
        qsizetype bodyStart = 0;
        if (!start_.isEmpty()) {
            const qsizetype at = buffer_.indexOf(start_);
            if (at < 0) {
                // Keep what could be the beginning of a start string cut by the read.
                buffer_ = buffer_.right(start_.size() - 1);
                break;
            }
            buffer_.remove(0, at);
            bodyStart = start_.size();
        }

        QByteArray out;
        if (!stop_.isEmpty()) {
            const qsizetype end = buffer_.indexOf(stop_, bodyStart);
            if (end < 0)
                break;
            out = includeStrings_ ? buffer_.left(end + stop_.size())
                                  : buffer_.mid(bodyStart, end - bodyStart);
            buffer_.remove(0, end + stop_.size());
        } else {
            // With start "S" and no stop, "S1S2" emits "1", then "2".
            const qsizetype next = start_.isEmpty() ? -1 : buffer_.indexOf(start_, bodyStart);
            const qsizetype end = next < 0 ? buffer_.size() : next;
            if (end == bodyStart && next < 0)
                break; // a start string alone: its packet has not arrived yet
            out = includeStrings_ ? buffer_.left(end) : buffer_.mid(bodyStart, end - bodyStart);
            buffer_.remove(0, end);
        }
        overLong_ = false;
        emit packet(QString::fromLatin1(out));
    }
    // Only the newest bytes stay, so a stop string arriving late still ends a packet.
    if (buffer_.size() > MaxBuffer) {
        buffer_ = buffer_.right(MaxBuffer);
        overLong_ = true;
    }
}

} // namespace devices
