#pragma once

#include <QByteArray>

namespace sim {

// How a simulated scale writes one reading. Fixed: [prefix] stability character, the
// weight as zero-padded digits with implied decimals, [suffix] ("S012500\n" for 12.5 kg
// with 6 digits and 3 decimals). Bracketed: "[12.500]" when stable, "[U12.500]" when not.
// Sequence: the weighing number, a blank, then the fixed-position weight digits.
struct ScaleFrameFormat {
    enum class Kind { Fixed, Bracketed, Sequence };
    Kind kind = Kind::Fixed;
    QByteArray prefix;
    QByteArray suffix = "\n";
    char stableChar = 'S';
    char unstableChar = 'M';
    int weightDigits = 6;
    int decimals = 3;
};

QByteArray makeScaleFrame(const ScaleFrameFormat& format, double weight, bool stable,
                          int sequence = 1);

} // namespace sim
