/*
 * Draws small ZPL programs with zpl::renderProgram and checks the images in ever broader ways:
 * single dots, bounding boxes of the ink, what barcode readers decode, and likeness to an
 * independent renderer. Most tests go through render(), which insists on one label without
 * warnings. The test with malformed programs calls the renderer directly, because there any number
 * of labels and warnings will do. Comparisons are skipped when the reference cannot run, whereas
 * decoding needs its command line tools installed.
 */
#include "zpl/label_images.h"
#include "zpl/renderer.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using testing_support::decodeSymbols;
using testing_support::inkBounds;

// The expectations do not stop the test, so with no label the caller goes on with a null image.
// Any warning fails the test, even if the drawing is right.
QImage render(const QString& program, int dotsPerMillimetre = 8) {
    const std::vector<zpl::RenderedLabel> labels = zpl::renderProgram(program, dotsPerMillimetre);
    EXPECT_EQ(labels.size(), 1u);
    if (labels.empty())
        return {};
    EXPECT_TRUE(labels.front().warnings.isEmpty())
        << labels.front().warnings.join(u'|').toStdString();
    return labels.front().image;
}

bool black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The directory macro has to be a string literal, since it is joined with "/" at compile time. A
// file that cannot be opened fails the test and yields an empty program.
QString golden(const char* name) {
    QFile file(QStringLiteral(STATION_LABEL_GOLDEN_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(ZplRender, BoxesAndLinesFallOnTheirDots) {
    const QImage image =
        render(QStringLiteral("^XA^PW200^LL200^FO10,20^GB100,50,3^FS^FO10,100^GB150,0,2^FS"
                              "^FO150,150^GB20,20,10^FS^XZ"));
    // An assertion rather than an expectation, because the dots below would be read outside an
    // image of another size.
    ASSERT_EQ(image.size(), QSize(200, 200));
    struct Dot {
        int x, y;
        bool black;
    };
    // The first box covers columns 10 to 109 and rows 20 to 69. Its 3-dot border takes columns 10
    // to 12, so (12,22) is black and (13,23) white. The line of height 0 is as tall as its
    // thickness, rows 100 and 101, and ends at column 159.
    const Dot dots[] = {
        {10, 20, true},
        {12, 22, true},
        {13, 23, false},
        {109, 69, true},
        {110, 70, false},
        {60, 45, false},
        {9, 20, false},
        {10, 100, true},
        {159, 101, true},
        {159, 102, false},
        {160, 100, false},
        // Thickness of at least half the side fills the box.
        {160, 160, true},
    };
    for (const Dot& d : dots)
        EXPECT_EQ(black(image, d.x, d.y), d.black) << d.x << "," << d.y;
}

TEST(ZplRender, ReverseFieldTurnsWhatItCovers) {
    // The squares cover 0 to 59 and 30 to 89 both ways. Dot 45 lies in the overlap and turns
    // white, 80 is only in the reversed square and turns black on white paper, and 95 is in
    // neither.
    const QImage image =
        render(QStringLiteral("^XA^PW100^LL100^FO0,0^GB60,60,60^FS^FO30,30^FR^GB60,60,60^FS^XZ"));
    EXPECT_TRUE(black(image, 10, 10));
    EXPECT_FALSE(black(image, 45, 45));
    EXPECT_TRUE(black(image, 80, 80));
    EXPECT_FALSE(black(image, 95, 95));
}

TEST(ZplRender, GraphicFieldDotsAtTheOrigin) {
    // Four bytes at two per row make two rows of 16 dots. FF00 blackens columns 8 to 15 of row 4;
    // 0081 sets only the first and last bit of its second byte, columns 16 and 23 of row 5.
    const QImage image = render(QStringLiteral("^XA^PW40^LL40^FO8,4^GFA,4,4,2,FF000081^FS^XZ"));
    EXPECT_TRUE(black(image, 8, 4));
    EXPECT_TRUE(black(image, 15, 4));
    EXPECT_FALSE(black(image, 16, 4));
    EXPECT_TRUE(black(image, 16, 5));
    EXPECT_FALSE(black(image, 17, 5));
    EXPECT_TRUE(black(image, 23, 5));
    EXPECT_EQ(inkBounds(image), QRect(8, 4, 16, 2));
}

// Fields turn about their origin: the bars of a rotated Code 128 lie across the label and
// fill modules x module width dots down it.
TEST(ZplRender, OrientationTurnsBarcodesAndText) {
    const QString barcode =
        QStringLiteral("^XA^PW800^LL800^FO100,100^BY3^BC%1,150,N,N,N^FD00000900104^FS^XZ");
    const QRect normal = inkBounds(render(barcode.arg(QChar(u'N'))));
    // The 156 modules are 13 characters of 11 modules (start, eleven digits, check) plus a stop of
    // 13. At 3 dots each that makes 468; pairing digits would shorten the code and break this
    // figure.
    EXPECT_EQ(normal, QRect(100, 100, 156 * 3, 150));
    const QRect rotated = inkBounds(render(barcode.arg(QChar(u'R'))));
    EXPECT_EQ(rotated, QRect(100, 100, 150, 156 * 3));
    const QRect inverted = inkBounds(render(barcode.arg(QChar(u'I'))));
    // The origin stays the top left corner of the turned field, so a half turn fills the same box.
    // The box alone cannot tell the two directions apart; the decoder test reads inverted and
    // bottom-up codes.
    EXPECT_EQ(inverted, normal);
    const QRect bottom = inkBounds(render(barcode.arg(QChar(u'B'))));
    EXPECT_EQ(bottom, rotated);

    const QString text =
        QStringLiteral("^XA^PW800^LL800^FO100,100^A0%1,40,40^FDLíquido 20,150 kg^FS^XZ");
    const QRect across = inkBounds(render(text.arg(QChar(u'N'))));
    const QRect down = inkBounds(render(text.arg(QChar(u'R'))));
    // Text is checked by its proportions, because its exact extent depends on the typeface.
    EXPECT_GT(across.width(), 4 * across.height());
    EXPECT_GT(down.height(), 4 * down.width());
    EXPECT_NEAR(down.height(), across.width(), 3);
    EXPECT_GE(down.left(), 100);
    EXPECT_GE(down.top(), 99);
}

TEST(ZplRender, FieldBlockWrapsWithinItsWidthAndLines) {
    const QString program = QStringLiteral(
        "^XA^PW800^LL800^FO40,40^FB300,%1,6,L,0^A0N,34,34^FDERROR_0003: Peso abaixo do limite "
        "mínimo do produto^FS^XZ");
    const QRect one = inkBounds(render(program.arg(1)));
    const QRect four = inkBounds(render(program.arg(4)));
    EXPECT_LE(four.right(), 40 + 300);
    // Lines follow each other every 34 + 6 = 40 dots. Two lines would reach only about 74, so a
    // height of 80 shows that the text wrapped onto a third.
    EXPECT_GE(four.height(), 2 * 40);
    EXPECT_LT(one.height(), 45);
}

// Every barcode reads back as its field's data.
TEST(ZplRender, DecodersReadEveryBarcodeAsItsData) {
    struct Case {
        const char* program;
        bool dataMatrix;
        const char* read;
    };
    // Expected readings are not always the field text. The ">;" prefix selects a Code 128 subset
    // and is not data. Twelve EAN digits gain a check digit: 36 + 3 x 33 = 135, so 5 is added to
    // reach 140. The last case forces a 32 by 32 symbol for one character, which leaves nearly all
    // of it to padding.
    const Case cases[] = {
        {"^XA^FO40,40^BY3^BCN,150,Y,N,N^FD00000900104^FS^XZ", false, "CODE-128:00000900104"},
        {"^XA^FO40,40^BY2^BCR,120,Y,N,N,A^FDCX-2026/000123^FS^XZ", false,
         "CODE-128:CX-2026/000123"},
        {"^XA^FO300,300^BY2^BCI,100,N,N,N^FD>;12345678^FS^XZ", false, "CODE-128:12345678"},
        {"^XA^FO80,40^BY3^BEN,120,Y,N^FD789123456789^FS^XZ", false, "EAN-13:7891234567895"},
        {"^XA^FO80,400^BY2^BEB,100,Y,N^FD7891000315507^FS^XZ", false, "EAN-13:7891000315507"},
        {"^XA^FO40,40^BXN,8,200^FDCaixa 00000900104^FS^XZ", true, "DATAMATRIX:Caixa 00000900104"},
        {"^XA^CI28^FO200,200^BXR,6,200^FDLote 12 Peças 10^FS^XZ", true,
         "DATAMATRIX:Lote 12 Peças 10"},
        {"^XA^FO40,40^BXN,5,200,32,32^FD1^FS^XZ", true, "DATAMATRIX:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QImage image = render(QString::fromUtf8(c.program));
        // Comparing whole lists also fails the test when a decoder reports an extra symbol.
        EXPECT_EQ(decodeSymbols(image, c.dataMatrix), QStringList{QString::fromUtf8(c.read)});
    }
}

// Against an independent renderer (testing_support::expectLikeReference).
void compareWithReference(const char* name, const QString& program, int dotsPerMillimetre,
                          const QRect& bars = {}) {
    // GTEST_SKIP returns from this helper only, so the calling test carries on with its next
    // statement and is reported as skipped unless something fails.
    SCOPED_TRACE(name);
    const QImage ours = render(program, dotsPerMillimetre);
    QString why;
    if (!testing_support::expectLikeReference(program, ours, dotsPerMillimetre, bars, &why))
        GTEST_SKIP() << why.toStdString();
}

TEST(ZplRender, GoldenBoxLabelsMatchAnIndependentRenderer) {
    struct Golden {
        const char* file;
        int dotsPerMillimetre;
        QRect bars;
    };
    // The bars are the same 156 modules at 3, 4 and 9 dots each. These rectangles must match the
    // position, module width and height in the golden files, since the strict limit applies inside
    // them.
    const Golden goldens[] = {
        {"caixa_203dpi.zpl", 8, QRect(40, 440, 156 * 3, 150)},
        {"caixa_300dpi.zpl", 12, QRect(59, 650, 156 * 4, 222)},
        {"caixa_600dpi.zpl", 24, QRect(118, 1300, 156 * 9, 443)},
    };
    for (const Golden& g : goldens) {
        const QString program = golden(g.file);
        compareWithReference(g.file, program, g.dotsPerMillimetre, g.bars);
        // Decoding does not depend on the reference, so the labels are still read back when the
        // comparison was skipped.
        EXPECT_EQ(decodeSymbols(render(program, g.dotsPerMillimetre), false),
                  QStringList{QStringLiteral("CODE-128:00000900104")});
    }
}

TEST(ZplRender, EveryDrawnCommandMatchesAnIndependentRenderer) {
    const QString program = QStringLiteral(
        "^XA^CI28^PW812^LL1218"
        "^FO20,20^GB772,1178,4^FS"
        "^FO40,40^GB300,120,120^FS"
        "^FO60,60^FR^A0N,60,60^FDREVERSO^FS"
        "^FO400,40^GB360,120,3,B,4^FS"
        "^FO40,200^A0N,40,30^FDEstreito 40x30^FS"
        "^FO700,200^A0R,40,40^FDGirado R^FS"
        "^FO40,300^FB500,3,4,C,0^A0N,30,30^FDUm bloco de texto que quebra em mais de uma linha "
        "centralizada^FS"
        "^FO40,460^BY3^BEN,120,Y,N^FD789123456789^FS"
        "^FO450,460^BXN,8,200^FDCaixa 00000900104^FS"
        "^FO40,700^BY2^BCN,120,Y,N,N^FDCX-000123^FS"
        "^FO500,700^GFA,32,4,4,FFFFFFFFC0000003C0000003C0000003C0000003C0000003C0000003FFFFFFFF^FS"
        "^XZ");
    // The strict area is a 176-dot square at the origin of the Data Matrix field, and no other
    // field reaches into it. The two linear barcodes are held only to the looser limits for the
    // whole label.
    compareWithReference("every command", program, 8, QRect(450, 460, 22 * 8, 22 * 8));
}

TEST(ZplRender, GarbageDrawsWhatItCanAndNeverThrows) {
    for (const char* program :
         {"^XA^FO0,0^A0N,99999,99999^FDx^FS^XZ", "^XA^PW99999^LL99999^XZ",
          "^XA^FO0,0^GFA,999999999,999999,9,FF^FS^XZ", "^XA^FO-50,-50^GB99999,99999,1,B,8^FS^XZ",
          "^XA^FO0,0^FB-5,-1,-1,X^A0N,20^FD\\&\\&\\&^FS^XZ", "\x01\x02^XA^FD^FS"}) {
        // The programs announce far more than they hold, such as a graphic of 999999999 bytes with
        // one supplied, or use negative and huge sizes and stray control characters.
        SCOPED_TRACE(program);
        std::vector<zpl::RenderedLabel> labels;
        EXPECT_NO_THROW(labels = zpl::renderProgram(QString::fromLatin1(program)));
        // No labels at all is acceptable. QImage is null when its memory cannot be allocated, so a
        // label of 99999 by 99999 dots has to end up with a size that can be.
        for (const zpl::RenderedLabel& l : labels)
            EXPECT_FALSE(l.image.isNull());
    }
}

} // namespace
