#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace sim {

// Faults a simulated line controller can be switched to at any time.
enum class LineFault {
    None,
    Garbage,    // random bytes instead of the message
    Silence,    // messages are lost
    Disconnect, // the connection is dropped instead of sending
    Duplicate,  // every message is sent twice
    SlowAnswer, // every message leaves `slowDelayMs` late
};

// "garbage", "silence", "disconnect", "duplicate", "slow"; anything else is no fault.
LineFault lineFaultFromName(const QString& name);

// What a controller sends instead of its message under the garbage fault: 5 to 39
// printable bytes.
QByteArray garbageBytes(QRandomGenerator& random);

} // namespace sim
