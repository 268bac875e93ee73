#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace zpl {

// Field orientation: normal, rotated 90 degrees clockwise, inverted, read bottom-up.
enum class Orientation { Normal, Rotated, Inverted, Bottom };

// Where a field's origin is: its upper-left corner (^FO) or, for text, the start of its
// baseline and, for barcodes, the lower-left corner of the bars (^FT).
enum class OriginKind { TopLeft, Baseline };

struct FieldBlock {
    int width = 0;
    int maxLines = 1;
    int lineSpacing = 0;
    QChar justification = u'L';
};

struct TextField {
    QPoint origin;
    OriginKind originKind = OriginKind::TopLeft;
    Orientation orientation = Orientation::Normal;
    QChar font = u'0';
    int height = 0; // character cell height in dots
    int width = 0;  // character width in dots
    QString text;
    std::optional<FieldBlock> block;
    bool reverse = false;
};

struct Box {
    QRect rect;
    int thickness = 1;
    bool white = false;
    int rounding = 0; // 0 to 8
    bool reverse = false;
};

enum class Symbology { Code128, Ean13, DataMatrix };

// A barcode as its modules: one row for the linear ones, a square grid for DataMatrix.
struct Barcode {
    QPoint origin;
    OriginKind originKind = OriginKind::TopLeft;
    Orientation orientation = Orientation::Normal;
    Symbology symbology = Symbology::Code128;
    std::vector<std::vector<bool>> modules;
    int moduleWidth = 2;  // dots per module across
    int moduleHeight = 0; // dots per row: the bar height of a linear code
    bool interpretation = false;
    bool interpretationAbove = false;
    QString interpretationText;
    bool reverse = false;
};

struct Graphic {
    QPoint origin;
    QImage bits; // Format_Mono, 1 = black
    bool reverse = false;
};

using Element = std::variant<TextField, Box, Barcode, Graphic>;

// One label (^XA to ^XZ) as its size in dots and the elements in the order they came, with
// what the interpreter could not draw.
struct Label {
    QSize size;
    std::vector<Element> elements;
    QStringList warnings;
};

} // namespace zpl
