#pragma once

#include <QFont>
#include <QString>

namespace zpl {

// A screen face standing in for one of the printer's fonts at one size: the face, the
// horizontal scale that gives the printer's character widths, and where the baseline
// lies below the top of the character cell.
struct Face {
    QFont font;
    double horizontalScale = 1.0;
    double baseline = 0.0;
    double advance(const QString& text) const;
};

// Font 0, the printer's scalable bold condensed font, for a cell `height` dots high whose
// characters are `width` dots wide.
Face scalableFace(int height, int width);
// A bitmap font's cell (already magnified).
Face bitmapFace(int height, int width);
// The interpretation line of a barcode whose narrowest module is `moduleWidth` dots.
Face interpretationFace(int moduleWidth);

} // namespace zpl
