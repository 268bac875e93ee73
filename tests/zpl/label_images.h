#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace testing_support {

// The same label program drawn by the independent renderer (the npm package
// zpl-renderer-js under node), `dots` large at `dotsPerMillimetre`. Empty, with the
// reason in `why`, when node or the package is not installed.
std::optional<QImage> referenceRendering(const QString& program, QSize dots, int dotsPerMillimetre,
                                         QString* why);

// Pixel comparison of two renderings over the area they share, each dot black when darker
// than mid-grey. Two renderers draw the same text in different faces, so besides the dots
// that differ it counts the black dots with no black dot of the other rendering within
// `near` dots: those are what is missing, extra or out of place, not a glyph's shape.
struct PixelDifference {
    double differing = 0; // share of the shared area's dots that differ
    double astray = 0;    // share of the area black in one with no black near it in the other
    double inkA = 0;      // share of the area that is black in the first
    double inkB = 0;
};
PixelDifference compareRenderings(const QImage& a, const QImage& b, const QRect& area = {},
                                  int near = 0);

// Compares a rendering of `program` with the independent renderer's: the share of dots
// that differ at most 3 %, the share astray (nothing black within a quarter millimetre in
// the other) at most 1 %, and in `bars` (when given), which both must draw to the dot,
// at most 0.2 % differing. Each renderer draws text in faces of its own, so glyph shapes
// differ by a dot or two along every line; a field missing, extra, moved or of another
// size is astray. False, with the reason in `why`, when the reference cannot run.
bool expectLikeReference(const QString& program, const QImage& ours, int dotsPerMillimetre,
                         const QRect& bars, QString* why);

// What the decoders read on a label image: zbar's barcodes ("CODE-128:0001") and
// dmtxread's DataMatrix symbols ("DATAMATRIX:text"), in no particular order. Fails the
// test when a decoder cannot run.
QStringList decodeSymbols(const QImage& image, bool dataMatrix);

// The bounding box of the black dots inside `area` (the whole image when empty).
QRect inkBounds(const QImage& image, const QRect& area = {});

} // namespace testing_support
