/*
 * Maps fault names to the faults shared by the line controllers and makes the noise for one of
 * them.
 */
#include "line_fault.h"

namespace sim {

LineFault lineFaultFromName(const QString& name) {
    // Upper and lower case count the same, so "Garbage" works too.
    const QString n = name.toLower();
    if (n == u"garbage")
        return LineFault::Garbage;
    if (n == u"silence")
        return LineFault::Silence;
    if (n == u"disconnect")
        return LineFault::Disconnect;
    if (n == u"duplicate")
        return LineFault::Duplicate;
    if (n == u"slow")
        return LineFault::SlowAnswer;
    return LineFault::None;
}

QByteArray garbageBytes(QRandomGenerator& random) {
    QByteArray noise(int(random.bounded(5, 40)), Qt::Uninitialized);
    // The upper bound is exclusive, so the bytes run from 32 to 126 and never contain a CR or LF.
    for (char& c : noise)
        c = char(random.bounded(32, 127));
    return noise;
}

} // namespace sim
