/*
 * Feeds short ZPL programs to the interpreter and checks the labels that come back: their size,
 * their drawable elements and their warnings. The tests for fields, boxes and barcodes go through
 * onlyElement(), which uses onlyLabel() to demand exactly one label and then exactly one element
 * without warnings. Programs that cannot be drawn are checked on the label itself, where a warning
 * takes the place of the element. Graphic data is tested directly on the decoder, pixel by pixel.
 */
#include "zpl/graphic_field.h"
#include "zpl/interpreter.h"

#include <gtest/gtest.h>

namespace {

const QSize kDefault(812, 1218);

// A wrong count is recorded as a failure without ending the test. The check for an empty list is
// still needed, because front() on an empty vector is undefined.
zpl::Label onlyLabel(const QString& program) {
    const std::vector<zpl::Label> labels = zpl::interpretProgram(program, kDefault);
    EXPECT_EQ(labels.size(), 1u) << program.toStdString();
    return labels.empty() ? zpl::Label{} : labels.front();
}

// Returns the single element as type T. If the count is wrong or the element is of another type, a
// default T comes back instead of an exception from std::get, and the caller's own comparisons
// then have to tell the difference.
template <typename T> T onlyElement(const QString& program) {
    const zpl::Label label = onlyLabel(program);
    EXPECT_EQ(label.elements.size(), 1u) << program.toStdString();
    EXPECT_TRUE(label.warnings.isEmpty()) << label.warnings.join(u'|').toStdString();
    if (label.elements.size() != 1 || !std::holds_alternative<T>(label.elements.front()))
        return T{};
    return std::get<T>(label.elements.front());
}

TEST(ZplInterpreter, LabelSizeComesFromWidthAndLengthElseTheDefault) {
    // ^PW gives the width and ^LL the length; a label that sets neither takes the size passed by
    // the caller.
    EXPECT_EQ(onlyLabel(QStringLiteral("^XA^PW1200^LL1800^XZ")).size, QSize(1200, 1800));
    EXPECT_EQ(onlyLabel(QStringLiteral("^XA^XZ")).size, kDefault);
    // One label per ^XA ... ^XZ, and text around them is not a label.
    EXPECT_EQ(zpl::interpretProgram(QStringLiteral("lixo^XA^XZ\r\n^XA^PW400^XZ"), kDefault).size(),
              2u);
}

TEST(ZplInterpreter, TextFieldsTakeTheirFontOrientationAndOrigin) {
    // One row holds a program and the text field expected from it. For a baseline origin the point
    // is kept as written and only its kind is marked, unlike boxes, whose rectangle is converted
    // to the top-left corner.
    struct Case {
        const char* program;
        QPoint origin;
        zpl::OriginKind kind;
        QChar font;
        int height, width;
        zpl::Orientation orientation;
        const char* text;
    };
    // The less obvious results: with ^LH10,20 the origin ^FT5,100 becomes 15,120. For font D a
    // height of 36 is twice its 18 dots, so the width is twice 10, which is 20. Under ^FH the
    // bytes _C3_A7 form one letter, ç, and _5F is the way to write the underscore itself, since a
    // plain one starts an escape.
    const Case cases[] = {
        {"^XA^FO40,30^A0N,34,34^FDFrigorífico^FS^XZ",
         {40, 30},
         zpl::OriginKind::TopLeft,
         u'0',
         34,
         34,
         zpl::Orientation::Normal,
         "Frigorífico"},
        // Only the height given: font 0 is as wide as it is high.
        {"^XA^FO1,2^A0R,50^FDx^FS^XZ",
         {1, 2},
         zpl::OriginKind::TopLeft,
         u'0',
         50,
         50,
         zpl::Orientation::Rotated,
         "x"},
        // The label home moves every origin; ^FT is a baseline origin.
        {"^XA^LH10,20^FT5,100^A0I,20,10^FDy^FS^XZ",
         {15, 120},
         zpl::OriginKind::Baseline,
         u'0',
         20,
         10,
         zpl::Orientation::Inverted,
         "y"},
        // A bitmap font is magnified by whole cells: font D is 18 x 10.
        {"^XA^FO0,0^ADB,36^FDz^FS^XZ",
         {0, 0},
         zpl::OriginKind::TopLeft,
         u'D',
         36,
         20,
         zpl::Orientation::Bottom,
         "z"},
        // Defaults of ^CF and ^FW when the field names no font.
        {"^XA^CF0,40^FWR^FO0,0^FDw^FS^XZ",
         {0, 0},
         zpl::OriginKind::TopLeft,
         u'0',
         40,
         40,
         zpl::Orientation::Rotated,
         "w"},
        // ^FH: hexadecimal bytes in the data, read as UTF-8 under ^CI28.
        {"^XA^CI28^FO0,0^A0N,20^FH^FDPe_C3_A7as_5F^FS^XZ",
         {0, 0},
         zpl::OriginKind::TopLeft,
         u'0',
         20,
         20,
         zpl::Orientation::Normal,
         "Peças_"},
        // Line breaks of the program are not data.
        {"^XA^FO0,0^A0N,20^FDa\r\nb^FS^XZ",
         {0, 0},
         zpl::OriginKind::TopLeft,
         u'0',
         20,
         20,
         zpl::Orientation::Normal,
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const auto t = onlyElement<zpl::TextField>(QString::fromUtf8(c.program));
        EXPECT_EQ(t.origin, c.origin);
        EXPECT_EQ(t.originKind, c.kind);
        EXPECT_EQ(t.font, c.font);
        EXPECT_EQ(t.height, c.height);
        EXPECT_EQ(t.width, c.width);
        EXPECT_EQ(t.orientation, c.orientation);
        EXPECT_EQ(t.text, QString::fromUtf8(c.text));
    }
}

TEST(ZplInterpreter, FieldBlockKeepsItsWidthLinesSpacingAndJustification) {
    const auto t = onlyElement<zpl::TextField>(
        QStringLiteral("^XA^FO40,215^FB730,4,6,C,0^A0N,34,34^FDERROR_0003^FS^XZ"));
    // The block is optional, so its presence is asserted before it is dereferenced. ^FB stands
    // before ^A0N in the program, and both have to end up on the same field.
    ASSERT_TRUE(t.block.has_value());
    EXPECT_EQ(t.block->width, 730);
    EXPECT_EQ(t.block->maxLines, 4);
    EXPECT_EQ(t.block->lineSpacing, 6);
    EXPECT_EQ(t.block->justification, u'C');
}

TEST(ZplInterpreter, BoxesTakeAtLeastTheirThickness) {
    struct Case {
        const char* program;
        QRect rect;
        int thickness;
        bool white;
        int rounding;
    };
    // In the third case the parameters are left empty: width, height and thickness all become 1,
    // and the rounding of 9 is limited to 8. In the last one the box is 30 high and stands on y =
    // 100, so its top is at 70.
    const Case cases[] = {
        {"^XA^FO10,20^GB100,50,3^FS^XZ", {10, 20, 100, 50}, 3, false, 0},
        // A line: the height is the thickness.
        {"^XA^FO10,20^GB300,0,4^FS^XZ", {10, 20, 300, 4}, 4, false, 0},
        {"^XA^FO0,0^GB,,,W,9^FS^XZ", {0, 0, 1, 1}, 1, true, 8},
        // A baseline origin is the box's lower-left corner.
        {"^XA^FT10,100^GB20,30,2^FS^XZ", {10, 70, 20, 30}, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const auto b = onlyElement<zpl::Box>(QString::fromUtf8(c.program));
        EXPECT_EQ(b.rect, c.rect);
        EXPECT_EQ(b.thickness, c.thickness);
        EXPECT_EQ(b.white, c.white);
        EXPECT_EQ(b.rounding, c.rounding);
    }
}

// Code 128 in the printer's normal mode stays in subset B unless the data starts subset C:
// eleven digits are 11 + 11 x 11 + 11 + 13 modules in B, ten are 11 + 5 x 11 + 11 + 13 in C.
TEST(ZplInterpreter, Code128FollowsThePrintersSubsets) {
    // Modules are counted and not dots, so ^BY3 in the first case does not change the 156. The
    // prefix >; selects subset C and is not part of the printed text. Mode A reaches the same 90
    // modules without the prefix. The pair >> stands for a single > character, so A>>B is three
    // characters: 11 + 3 x 11 + 11 + 13 = 68.
    struct Case {
        const char* program;
        size_t modules;
        const char* text;
    };
    const Case cases[] = {
        {"^XA^FO40,440^BY3^BCN,150,Y,N,N^FD00000900104^FS^XZ", 156, "00000900104"},
        {"^XA^FO0,0^BCN,150,Y,N,N^FD>;0000090010^FS^XZ", 90, "0000090010"},
        {"^XA^FO0,0^BCN,150,Y,N,N,A^FD0000090010^FS^XZ", 90, "0000090010"},
        {"^XA^FO0,0^BCN,150,Y,N,N^FDA>>B^FS^XZ", 68, "A>B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const auto b = onlyElement<zpl::Barcode>(QString::fromUtf8(c.program));
        // A linear barcode has one row of modules, which the printer stretches to the height; the
        // assertion also protects the front() below.
        ASSERT_EQ(b.modules.size(), 1u);
        EXPECT_EQ(b.modules.front().size(), c.modules);
        EXPECT_EQ(b.interpretationText, QString::fromUtf8(c.text));
    }
    const auto b =
        onlyElement<zpl::Barcode>(QStringLiteral("^XA^FO40,440^BY3^BCR,150,N,N,N^FD1^FS^XZ"));
    EXPECT_EQ(b.moduleWidth, 3);
    EXPECT_EQ(b.moduleHeight, 150);
    EXPECT_EQ(b.orientation, zpl::Orientation::Rotated);
    EXPECT_FALSE(b.interpretation);
}

TEST(ZplInterpreter, Ean13PadsAndComputesItsCheckDigit) {
    struct Case {
        const char* data;
        const char* text;
    };
    // The check digit weights the twelve digits 1 and 3 in turn. For 789123456789 that is 36 + 3 x
    // 33 = 135, and 5 is missing to the next ten. Shorter data is filled with zeros on the left
    // before the sum: 12345 gives 6 + 3 x 9 = 33 and so the digit 7.
    const Case cases[] = {
        {"789123456789", "7891234567895"},
        // A thirteenth digit is the printer's to compute: a wrong one is replaced.
        {"7891234567890", "7891234567895"},
        {"12345", "0000000123457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto b = onlyElement<zpl::Barcode>(
            QStringLiteral("^XA^FO0,0^BEN,100,Y,N^FD%1^FS^XZ").arg(QString::fromLatin1(c.data)));
        EXPECT_EQ(b.symbology, zpl::Symbology::Ean13);
        ASSERT_EQ(b.modules.size(), 1u);
        // The width is fixed by the symbology: 3 + 42 + 5 + 42 + 3 = 95 modules for guards and
        // digits, whatever the data.
        EXPECT_EQ(b.modules.front().size(), 95u);
        EXPECT_EQ(b.interpretationText, QString::fromLatin1(c.text));
    }
}

TEST(ZplInterpreter, DataMatrixTakesItsModuleSizeAndSquareSymbol) {
    const auto b = onlyElement<zpl::Barcode>(
        QStringLiteral("^XA^FO10,10^BXN,6,200^FDCaixa 00000900104^FS^XZ"));
    EXPECT_EQ(b.symbology, zpl::Symbology::DataMatrix);
    EXPECT_EQ(b.moduleWidth, 6);
    EXPECT_EQ(b.moduleHeight, 6);
    ASSERT_FALSE(b.modules.empty());
    // As many rows as columns makes the symbol square, while its size follows from the data.
    EXPECT_EQ(b.modules.size(), b.modules.front().size());
    // One character would fit a much smaller symbol, so 32 rows show that the requested size is
    // honoured.
    const auto fixed =
        onlyElement<zpl::Barcode>(QStringLiteral("^XA^FO10,10^BXN,4,200,32,32^FDx^FS^XZ"));
    EXPECT_EQ(fixed.modules.size(), 32u);
}

// What cannot be drawn is a warning on the label, never an error or a crash.
TEST(ZplInterpreter, BadProgramsLeaveWarningsNotFailures) {
    // The warning is matched by a fragment of its text, so rewording these messages in the
    // interpreter can break the test. Exactly one warning is expected, so a single problem must
    // not be reported twice.
    struct Case {
        const char* program;
        const char* warning;
    };
    const Case cases[] = {
        {"^XA^FO0,0^BEN,100^FDABC^FS^XZ", "EAN-13"},
        {"^XA^FO0,0^BCN,100^FD^FS^XZ", "não desenhado"},
        {"^XA^ZZ12^XZ", "^ZZ"},
        {"^XA^FO0,0^GFB,2,2,1,xx^FS^XZ", "formato B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const zpl::Label label = onlyLabel(QString::fromUtf8(c.program));
        EXPECT_TRUE(label.elements.empty());
        ASSERT_EQ(label.warnings.size(), 1);
        EXPECT_TRUE(label.warnings.front().contains(QString::fromUtf8(c.warning)))
            << label.warnings.front().toStdString();
    }
    // Truncated commands, negative sizes and stray prefix characters: only the absence of an
    // exception is required here, and the resulting labels are not looked at.
    for (const char* garbage : {"^", "^XA^", "^XA^FO", "^XA^A", "^XA^FO-5,x^A0N,-3,0^FD\x01^FS",
                                "^XA^GB-1,-1,-1^FS^XZ", "~~~^^^", "^XA^FO0,0^BXN,0,0,999,1^FDa"}) {
        SCOPED_TRACE(garbage);
        EXPECT_NO_THROW(zpl::interpretProgram(QString::fromLatin1(garbage), kDefault));
    }
}

TEST(ZplGraphicField, HexDataWithThePrintersCompression) {
    struct Case {
        const char* data;
        int total, perRow;
        std::vector<std::string> rows; // '#' black
    };
    // The image is perRow x 8 pixels wide and total / perRow rows high. In "HF," the H repeats F
    // twice and fills the first row, and the comma fills the second with zeros. In "8!:" the digit
    // 8 is the bits 1000, ! sets the other twelve and : copies the row. In "gF" twenty times F
    // gives the 80 black pixels of one row.
    const Case cases[] = {
        {"F00F", 2, 1, {"####....", "....####"}},
        // G-Y repeat 1-19 times, g-z by twenties; ',' zeros and '!' ones to the row's end;
        // ':' the previous row again.
        {"HF,", 2, 1, {"########", "........"}},
        {"8!:", 4, 2, {"#...############", "#...############"}},
        {"gF", 10, 10, {std::string(80, '#')}},
        // Missing data is white.
        {"F", 2, 1, {"####....", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const QImage bits = zpl::decodeGraphicField(c.total, c.perRow, QString::fromLatin1(c.data));
        ASSERT_FALSE(bits.isNull());
        ASSERT_EQ(bits.height(), int(c.rows.size()));
        for (int y = 0; y < bits.height(); ++y) {
            QString row;
            for (int x = 0; x < bits.width(); ++x)
                row += bits.pixelIndex(x, y) ? u'#' : u'.';
            EXPECT_EQ(row, QString::fromStdString(c.rows[size_t(y)])) << "row " << y;
        }
    }
    // Base64, plain and compressed, as label design programs write it.
    const QByteArray bytes("\xF0\x0F", 2);
    // qCompress() puts four bytes with the uncompressed length before the zlib stream. They are
    // cut off because the :Z64: form carries the bare stream.
    const QByteArray z = qCompress(bytes).mid(4);
    for (const QString& data :
         {QStringLiteral(":B64:") + QString::fromLatin1(bytes.toBase64()) + QStringLiteral(":1a2b"),
          QStringLiteral(":Z64:") + QString::fromLatin1(z.toBase64()) + QStringLiteral(":1a2b")}) {
        const QImage bits = zpl::decodeGraphicField(2, 1, data);
        ASSERT_EQ(bits.height(), 2) << data.toStdString();
        // The bytes F0 and 0F are black on opposite halves, so these three pixels show both the
        // bit order, with the highest bit on the left, and the order of the rows.
        EXPECT_EQ(bits.pixelIndex(0, 0), 1);
        EXPECT_EQ(bits.pixelIndex(7, 0), 0);
        EXPECT_EQ(bits.pixelIndex(7, 1), 1);
    }
    // A total of zero bytes gives a null image, which callers can test for, even though there is
    // data.
    EXPECT_TRUE(zpl::decodeGraphicField(0, 1, QStringLiteral("FF")).isNull());
}

} // namespace
