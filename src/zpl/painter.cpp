/*
 * Draws a finished Label on a white image, element by element in their order, so that later ones
 * lie over earlier ones. paintLabel() sends each element through paintElement(), which picks the
 * painter for its type; reverse elements go to a mask first and then invert the dots below. The
 * painters work in dots and set the whole transform themselves, so none depends on what the one
 * before left behind. Without a GUI application there are no fonts, and text is left out while
 * bars, boxes and graphics are still drawn.
 */
#include "zpl/painter.h"

#include "zpl/faces.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace zpl {

namespace {

// The transform that puts a field's unrotated box (its upper-left corner at 0,0, `size`
// large) where its origin and orientation say.
QTransform placement(QPoint origin, Orientation orientation, QSizeF size) {
    // QTransform applies the last call to a point first: the box is turned about 0,0, then shifted
    // back so that its upper-left corner lands on the origin. A box of 100 by 20 turned by 90
    // degrees maps (0,0) to (20,0) and (100,20) to (0,100), and so covers 20 by 100 dots.
    QTransform t;
    t.translate(origin.x(), origin.y());
    switch (orientation) {
    case Orientation::Normal:
        break;
    case Orientation::Rotated:
        t.translate(size.height(), 0);
        t.rotate(90);
        break;
    case Orientation::Inverted:
        t.translate(size.width(), size.height());
        t.rotate(180);
        break;
    case Orientation::Bottom:
        t.translate(0, size.width());
        t.rotate(270);
        break;
    }
    return t;
}

// A baseline origin turns with the field about itself.
QTransform baselinePlacement(QPoint origin, Orientation orientation) {
    QTransform t;
    t.translate(origin.x(), origin.y());
    // Indexed by the enum's value, so the angles must follow the order of Orientation.
    const int angle[] = {0, 90, 180, 270};
    t.rotate(angle[int(orientation)]);
    return t;
}

void drawText(QPainter& p, const Face& face, QPointF baselineStart, const QString& text) {
    p.save();
    p.setFont(face.font);
    // Moves before scaling, so that the horizontal stretch affects the glyphs but not the starting
    // point. The save and restore keep it from adding up over several lines.
    p.translate(baselineStart);
    p.scale(face.horizontalScale, 1.0);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// Splits a field block's text into lines no wider than the block: "\&" breaks a line,
// words that do not fit go to the next, a word longer than the block is cut.
QStringList blockLines(const Face& face, const QString& text, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QStringLiteral("\\&"))) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // The first word is taken whatever its width; otherwise an empty line would be pushed
            // ahead of a word too long for the block.
            if (face.advance(candidate) <= width || line.isEmpty()) {
                line = candidate;
                continue;
            }
            lines.push_back(line);
            line = word;
        }
        // Runs for empty paragraphs too, so the result holds at least one line even for empty
        // text.
        lines.push_back(line);
    }
    return lines;
}

void paintText(QPainter& p, const TextField& t) {
    const Face face = t.font == u'0' || t.font == u'@' ? scalableFace(t.height, t.width)
                                                       : bitmapFace(t.height, t.width);
    if (!t.block) {
        const QSizeF size(face.advance(t.text), t.height);
        p.setTransform(t.originKind == OriginKind::Baseline
                           ? baselinePlacement(t.origin, t.orientation)
                           : placement(t.origin, t.orientation, size));
        drawText(p, face, QPointF(0, t.originKind == OriginKind::Baseline ? 0 : face.baseline),
                 t.text);
        return;
    }
    const FieldBlock& b = *t.block;
    QStringList lines = blockLines(face, t.text, b.width);
    // Lines past the block's last are printed over its last line, as a printer does.
    const int shown = std::min<int>(b.maxLines, int(lines.size()));
    // No spacing follows the last line: three lines of height 30 with spacing 5 have a pitch of 35
    // and a block height of 3 * 35 - 5 = 100.
    const int pitch = t.height + b.lineSpacing;
    const QSizeF size(b.width, shown * pitch - b.lineSpacing);
    QPointF start(0, face.baseline);
    QTransform where = placement(t.origin, t.orientation, size);
    if (t.originKind == OriginKind::Baseline) {
        where = baselinePlacement(t.origin, t.orientation);
        // The baseline origin belongs to the last row shown, so the first one starts above it: at
        // -70 for three rows with a pitch of 35.
        start = QPointF(0, -(shown - 1) * pitch);
    }
    p.setTransform(where);
    for (int i = 0; i < int(lines.size()); ++i) {
        const int row = std::min(i, shown - 1);
        // Becomes negative for a line wider than the block; centred or right-justified text then
        // starts left of the block's edge. Letters other than C and R are set to the left.
        const double free = b.width - face.advance(lines.at(i));
        double x = 0;
        if (b.justification == u'C')
            x = free / 2;
        else if (b.justification == u'R')
            x = free;
        drawText(p, face, start + QPointF(x, row * pitch), lines.at(i));
    }
}

void paintBox(QPainter& p, const Box& box, const QColor& ink) {
    // The rectangle is already in label coordinates and has no orientation.
    p.resetTransform();
    const QRectF outer(box.rect);
    // Rounding 8 makes the radius half the shorter side. A box of 200 by 80 with rounding 4 gets 4
    // * 80 / 16 = 20 dots.
    const double radius = box.rounding * std::min(outer.width(), outer.height()) / 16.0;
    QPainterPath path;
    path.addRoundedRect(outer, radius, radius);
    // A hole is cut only if the two borders leave room between them; otherwise the box is solid.
    if (2 * box.thickness < std::min(box.rect.width(), box.rect.height())) {
        const QRectF inner =
            outer.adjusted(box.thickness, box.thickness, -box.thickness, -box.thickness);
        const double innerRadius = std::max(0.0, radius - box.thickness);
        QPainterPath hole;
        hole.addRoundedRect(inner, innerRadius, innerRadius);
        path = path.subtracted(hole);
    }
    // In a reverse field the colour does not matter, since paintReverse() looks only at the mask's
    // alpha: a white box inverts just like a black one.
    p.fillPath(path, box.white ? QColor(Qt::white) : ink);
}

// The bars or cells of a symbol, each run of dark modules in a row as one rectangle.
void paintModules(QPainter& p, const Barcode& b, double top, const QColor& ink,
                  const std::vector<int>& tallColumns = {}, int extra = 0) {
    for (size_t r = 0; r < b.modules.size(); ++r) {
        const std::vector<bool>& row = b.modules[r];
        for (size_t c = 0; c < row.size();) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const size_t start = c;
            while (c < row.size() && row[c])
                ++c;
            // Tall bars are recognized by the column where their run starts, so a listed column
            // inside a run has no effect.
            const bool tall =
                std::find(tallColumns.begin(), tallColumns.end(), int(start)) != tallColumns.end();
            p.fillRect(QRectF(double(start) * b.moduleWidth, top + double(r) * b.moduleHeight,
                              double(c - start) * b.moduleWidth,
                              b.moduleHeight + (tall ? extra : 0)),
                       ink);
        }
    }
}

void paintBarcode(QPainter& p, const Barcode& b, const QColor& ink, bool withText) {
    const int columns = b.modules.empty() ? 0 : int(b.modules.front().size());
    const double width = double(columns) * b.moduleWidth;
    const double bars = double(b.modules.size()) * b.moduleHeight;
    // Everything that needs a font hangs on this flag, so without fonts the bars are drawn alone
    // and no room is kept for the text.
    const bool text = withText && b.interpretation && b.symbology != Symbology::DataMatrix;
    const Face face = text ? interpretationFace(b.moduleWidth) : Face{};
    const double gap = 2.6 * b.moduleWidth;
    const double textHeight = text ? gap + face.baseline : 0;
    const double barsTop = text && b.interpretationAbove ? textHeight : 0;
    const QSizeF size(width, bars + textHeight);
    if (b.originKind == OriginKind::Baseline) {
        QTransform t = baselinePlacement(b.origin, b.orientation);
        // The shift is along the field's own turned axes, which puts the lower-left corner of the
        // bars, not of the text, on the origin in every orientation.
        t.translate(0, -(barsTop + bars));
        p.setTransform(t);
    } else {
        p.setTransform(placement(b.origin, b.orientation, size));
    }
    if (b.symbology != Symbology::Ean13 || !text) {
        paintModules(p, b, barsTop, ink);
        if (text) {
            const double x = (width - face.advance(b.interpretationText)) / 2;
            const double y = b.interpretationAbove ? face.baseline : bars + gap + face.baseline;
            drawText(p, face, QPointF(x, y), b.interpretationText);
        }
        return;
    }
    // EAN-13: the guard bars reach down into the line of figures, which stands in three
    // groups: the first figure before the bars, six under each half.
    const std::vector<int> guards = {0, 2, 46, 48, 92, 94};
    const int extra = qRound(face.baseline / 2);
    paintModules(p, b, barsTop, ink, guards, extra);
    const QString& digits = b.interpretationText;
    const double y = bars + gap + face.baseline;
    const double m = b.moduleWidth;
    // Stands left of x = 0, two modules clear of the first bar and outside the box used for
    // placement.
    drawText(p, face, QPointF(-face.advance(digits.left(1)) - 2 * m, y), digits.left(1));
    auto centred = [&](const QString& group, double from, double to) {
        drawText(p, face, QPointF(from + (to - from - face.advance(group)) / 2, y), group);
    };
    // Six figures of seven modules fill each half: columns 3 to 45 and 50 to 92, between the guard
    // bars. With a module width of 2 the first group is centred between 6 and 90 dots.
    centred(digits.mid(1, 6), 3 * m, 45 * m);
    centred(digits.mid(7, 6), 50 * m, 92 * m);
}

void paintGraphic(QPainter& p, const Graphic& g, const QColor& ink) {
    p.resetTransform();
    // Dark dots take the ink and light ones become transparent, so a graphic does not wipe out
    // what lies beneath it. The ink must be opaque, as its value is written unchanged into a
    // premultiplied image.
    QImage mask = g.bits.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? ink.rgba() : 0;
    }
    p.drawImage(g.origin, mask);
}

// A plain QCoreApplication, or none at all, fails the cast: Qt's fonts need a QGuiApplication.
bool hasFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void paintElement(QPainter& p, const Element& e, const QColor& ink, bool fonts) {
    std::visit(
        [&](const auto& element) {
            using T = std::decay_t<decltype(element)>;
            if constexpr (std::is_same_v<T, TextField>) {
                if (fonts)
                    paintText(p, element);
            } else if constexpr (std::is_same_v<T, Box>) {
                paintBox(p, element, ink);
            } else if constexpr (std::is_same_v<T, Barcode>) {
                paintBarcode(p, element, ink, fonts);
            } else {
                paintGraphic(p, element, ink);
            }
        },
        e);
}

// Works for every alternative of Element only as long as each has a reverse member; a new type
// without one will not compile.
bool isReverse(const Element& e) {
    return std::visit([](const auto& element) { return element.reverse; }, e);
}

// A reverse field turns every dot it covers: black to white and white to black.
void paintReverse(QImage& image, const Element& e, bool fonts) {
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The scope ends the painter before the mask's pixels are read.
        QPainter p(&mask);
        paintElement(p, e, Qt::black, fonts);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Dots covered by half or more count as covered. The XOR flips the three colour bytes
            // and leaves the top byte alone, so image must be in a 32-bit format.
            if (qAlpha(m[x]) >= 128)
                d[x] = d[x] ^ 0x00FFFFFF;
        }
    }
}

} // namespace

QImage paintLabel(const Label& label, QStringList* warnings) {
    QImage image(label.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const bool fonts = hasFonts();
    bool textLeftOut = false;
    for (const Element& e : label.elements) {
        if (!fonts && std::holds_alternative<TextField>(e))
            textLeftOut = true;
        if (isReverse(e)) {
            paintReverse(image, e, fonts);
            continue;
        }
        // A painter for each element, gone before the next turn, because paintReverse() writes to
        // the image's pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // Keeps the edges of bars and boxes sharp, with no grey dots; only text is smoothed.
        p.setRenderHint(QPainter::Antialiasing, false);
        paintElement(p, e, Qt::black, fonts);
    }
    // One warning for the label however many text fields it has. Missing barcode figures do not
    // cause it, and the caller may pass null for no warnings.
    if (textLeftOut && warnings)
        warnings->push_back(QStringLiteral("textos não desenhados: o processo não tem fontes"));
    // Converted only at the end, since the inversion works on 32-bit pixels.
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace zpl
