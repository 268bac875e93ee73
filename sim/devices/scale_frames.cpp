/*
 * Builds the bytes of one scale reading: a body in the layout given by `kind`, set between the
 * format's prefix and suffix. Nothing is kept between calls.
 */
#include "scale_frames.h"

#include <cmath>

namespace sim {

namespace {
QByteArray paddedDigits(double weight, int digits, int decimals) {
    // Rounded, not cut, because a product can fall just short: 0.29 * 100 is 28.999... in a double
    // and must give 29. The sign is dropped here.
    const auto scaled = qint64(std::llround(std::fabs(weight) * std::pow(10.0, decimals)));
    return QByteArray::number(scaled).rightJustified(digits, '0', true);
}
} // namespace

QByteArray makeScaleFrame(const ScaleFrameFormat& f, double weight, bool stable, int sequence) {
    QByteArray body;
    switch (f.kind) {
    case ScaleFrameFormat::Kind::Fixed:
        body = QByteArray(1, stable ? f.stableChar : f.unstableChar) +
               paddedDigits(weight, f.weightDigits, f.decimals);
        break;
    case ScaleFrameFormat::Kind::Bracketed:
        // Unlike the digit layouts, this one keeps a minus sign and a real decimal point.
        body =
            '[' + QByteArray(stable ? "" : "U") + QByteArray::number(weight, 'f', f.decimals) + ']';
        break;
    case ScaleFrameFormat::Kind::Sequence:
        body =
            QByteArray::number(sequence) + ' ' + paddedDigits(weight, f.weightDigits, f.decimals);
        break;
    }
    return f.prefix + body + f.suffix;
}

} // namespace sim
