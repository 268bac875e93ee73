#include "zpl/faces.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace zpl {

namespace {

QString firstInstalled(const QStringList& families, QFont::StyleHint hint) {
    // A family installed by two foundries is listed once for each, as "Name [foundry]".
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : families) {
        for (const QString& i : installed) {
            if (i.compare(f, Qt::CaseInsensitive) == 0 ||
                i.startsWith(f + QStringLiteral(" ["), Qt::CaseInsensitive))
                return i;
        }
    }
    QFont fallback;
    fallback.setStyleHint(hint);
    return fallback.defaultFamily();
}

// The printer's own faces are not on a screen; these Debian faces come closest in shape,
// and the scale below gives them the printer's widths.
const QStringList kCondensedFamilies = {
    QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Nimbus Sans Narrow"),
    QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans"),
    QStringLiteral("Liberation Sans")};
const QStringList kMonospacedFamilies = {QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"),
                                         QStringLiteral("Nimbus Mono PS")};

// A face whose capitals are `capHeight` pixels tall.
QFont sizedFont(const QString& family, bool bold, double capHeight) {
    QFont font(family);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setPixelSize(100);
    const double capAt100 = QFontMetricsF(font).capHeight();
    font.setPixelSize(std::max(1, qRound(capHeight * 100.0 / std::max(1.0, capAt100))));
    return font;
}

// On a printed label, font 0 text as high as it is wide takes about these widths per dot
// of height: a word line and a line of figures.
constexpr double kWordWidthPerHeight = 7.15;   // "Picanha resfriada"
constexpr double kFigureWidthPerHeight = 17.9; // "Produção 02/03/2026   Validade 16/04/2026"
// Capitals take three quarters of font 0's cell, from its top.
constexpr double kCapitalsOfCell = 0.75;

} // namespace

double Face::advance(const QString& text) const {
    return QFontMetricsF(font).horizontalAdvance(text) * horizontalScale;
}

Face scalableFace(int height, int width) {
    static const QString family = firstInstalled(kCondensedFamilies, QFont::SansSerif);
    Face face;
    face.font = sizedFont(family, true, height * kCapitalsOfCell);
    face.baseline = height * kCapitalsOfCell;
    const QFontMetricsF metrics(face.font);
    const double words = kWordWidthPerHeight * height /
                         metrics.horizontalAdvance(QStringLiteral("Picanha resfriada"));
    const double figures =
        kFigureWidthPerHeight * height /
        metrics.horizontalAdvance(QStringLiteral("Produção 02/03/2026   Validade 16/04/2026"));
    face.horizontalScale = (words + figures) / 2.0 * width / std::max(1, height);
    return face;
}

Face bitmapFace(int height, int width) {
    static const QString family = firstInstalled(kMonospacedFamilies, QFont::Monospace);
    Face face;
    face.font = sizedFont(family, false, height * 0.7);
    face.baseline = height * 0.78;
    // A bitmap cell holds the character and its gap to the next, a fifth of its width.
    const double advance = QFontMetricsF(face.font).horizontalAdvance(u'0');
    face.horizontalScale = width * 1.2 / std::max(1.0, advance);
    return face;
}

Face interpretationFace(int moduleWidth) {
    static const QString family = firstInstalled(kMonospacedFamilies, QFont::Monospace);
    Face face;
    // The printer sizes the line by the module: figures 7.3 modules high, 5.9 apart.
    face.font = sizedFont(family, false, moduleWidth * 7.3);
    face.baseline = moduleWidth * 7.3;
    const double advance = QFontMetricsF(face.font).horizontalAdvance(u'0');
    face.horizontalScale = moduleWidth * 5.9 / std::max(1.0, advance);
    return face;
}

} // namespace zpl
