#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace zpl {

// One label of a program as an image (one pixel per printer dot) and what could not be
// drawn on it.
struct RenderedLabel {
    QImage image;
    QStringList warnings;
};

// The label size a printer of this resolution (8, 12 or 24 dots per millimetre) prints
// when the program sets none: 4 x 6 inches.
QSize defaultLabelSize(int dotsPerMillimetre);

// Draws every label (^XA ... ^XZ) of a label program as the printer of that resolution
// would print it: text fields in their fonts and orientations, field blocks, boxes and
// lines, Code 128, EAN-13 and DataMatrix barcodes, graphic fields, reverse fields. It
// never throws on bad input: what it cannot draw is listed in the label's warnings.
std::vector<RenderedLabel> renderProgram(const QString& program, int dotsPerMillimetre = 8);

} // namespace zpl
