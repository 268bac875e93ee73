/*
 * Turns label images into figures that tests can assert on: how far two renderings differ, what
 * barcode readers see, and where the ink lies. A dot counts as black when its grey is below 128.
 * External programs are started through one helper and exchange data with it through files in
 * temporary directories that vanish with the call. expectLikeReference chains the reference
 * rendering and the pixel comparison. An unavailable reference is reported to the caller as a
 * reason to skip, while an unavailable decoder fails the test.
 */
#include "zpl/label_images.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

namespace {

bool black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// What the program wrote on its standard output; its error output goes to `said`.
QString run(const QString& program, const QStringList& arguments, int* exitCode,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            QString* said = nullptr) {
    // An exit code of -1 stands for a program that did not start or that crashed, because
    // QProcess::exitCode() has no meaning after a crash.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        *exitCode = -1;
        if (said)
            *said = process.errorString();
        return {};
    }
    // Closing standard input gives the child an end of file, so a program that tries to read it
    // does not wait for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (said)
        *said = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The label goes to node as a file and comes back as a PNG. Every early return fills `why`, which
// callers show as the reason for skipping.
std::optional<QImage> referenceRendering(const QString& program, QSize dots, int dotsPerMillimetre,
                                         QString* why) {
    const QString modules = qEnvironmentVariable("STATION_ZPL_REFERENCE_MODULES");
    // Only the package folder is checked here; a missing node shows up later as exit code -1 from
    // run().
    if (modules.isEmpty() || !QFile::exists(modules + QStringLiteral("/zpl-renderer-js"))) {
        *why = QStringLiteral("zpl-renderer-js is not installed (./run test installs it into "
                              ".run/zpl-reference)");
        return std::nullopt;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("label.zpl"));
    const QString output = dir.filePath(QStringLiteral("label.png"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(program.toUtf8()) < 0) {
        *why = file.errorString();
        return std::nullopt;
    }
    // Closing flushes the buffered text to disk; node could otherwise read an empty or partial
    // label.
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // NODE_PATH lets node find the package although it is not installed beside the script.
    environment.insert(QStringLiteral("NODE_PATH"), modules);
    int exitCode = 0;
    QString said;
    // The script takes the label size in millimetres: 812 dots at 8 per millimetre become
    // "101.500". Without the cast to double, integer division would cut that to 101.
    run(QStringLiteral("node"),
        {QStringLiteral(STATION_ZPL_REFERENCE_SCRIPT), input, output,
         QString::number(double(dots.width()) / dotsPerMillimetre, 'f', 3),
         QString::number(double(dots.height()) / dotsPerMillimetre, 'f', 3),
         QString::number(dotsPerMillimetre)},
        &exitCode, environment, &said);
    if (exitCode != 0) {
        *why = QStringLiteral("node could not run the reference renderer: ") + said;
        return std::nullopt;
    }
    QImage image(output);
    if (image.isNull()) {
        *why = QStringLiteral("the reference renderer wrote no image");
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

namespace {

using InkGrid = std::vector<std::vector<char>>;

// The grid is indexed row first and relative to the corner of `r`. The rectangle must lie inside
// the image, since the scan lines are read without a bounds check.
InkGrid inkOf(const QImage& image, const QRect& r) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    InkGrid g(size_t(r.height()), std::vector<char>(size_t(r.width())));
    for (int y = 0; y < r.height(); ++y) {
        const uchar* line = grey.constScanLine(r.top() + y) + r.left();
        for (int x = 0; x < r.width(); ++x)
            g[size_t(y)][size_t(x)] = line[x] < 128;
    }
    return g;
}

// Black wherever a black dot lies within `radius` dots across and down.
InkGrid widened(const InkGrid& g, int radius) {
    const int h = int(g.size());
    const int w = h ? int(g.front().size()) : 0;
    InkGrid across(g.size(), std::vector<char>(size_t(w)));
    // The assignment also stores white, so the break at the first black dot is needed: a later
    // white neighbour would overwrite it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k)
                if ((across[size_t(y)][size_t(x)] = g[size_t(y)][size_t(k)]))
                    break;
    InkGrid both(g.size(), std::vector<char>(size_t(w)));
    // Spreading the already widened rows down the columns yields a full square, corners included.
    // For radius 2 that is at most 5 + 5 looks per dot instead of 25.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                if ((both[size_t(y)][size_t(x)] = across[size_t(k)][size_t(x)]))
                    break;
    return both;
}

} // namespace

// The images may differ in size; they are aligned at their top left corners and only the overlap
// counts. With no overlap every share stays 0, which reads as perfect agreement, so callers need a
// check on the ink as well.
PixelDifference compareRenderings(const QImage& a, const QImage& b, const QRect& area, int near) {
    QRect shared = a.rect().intersected(b.rect());
    if (!area.isEmpty())
        shared = shared.intersected(area);
    PixelDifference d;
    if (shared.isEmpty())
        return d;
    const InkGrid inkA = inkOf(a, shared);
    const InkGrid inkB = inkOf(b, shared);
    const InkGrid nearA = widened(inkA, near);
    const InkGrid nearB = widened(inkB, near);
    qint64 differing = 0, astray = 0, countA = 0, countB = 0;
    for (size_t y = 0; y < inkA.size(); ++y) {
        for (size_t x = 0; x < inkA[y].size(); ++x) {
            const bool pa = inkA[y][x];
            const bool pb = inkB[y][x];
            differing += pa != pb;
            // A dot black in both images is also black in both widened grids, so a dot adds at
            // most one here and astray never exceeds differing. With `near` 0 the two are equal; a
            // line shifted by two dots differs, but is not astray when `near` is 2.
            astray += (pa && !nearB[y][x]) + (pb && !nearA[y][x]);
            countA += pa;
            countB += pb;
        }
    }
    const double total = double(shared.width()) * shared.height();
    d.differing = differing / total;
    d.astray = astray / total;
    d.inkA = countA / total;
    d.inkB = countB / total;
    return d;
}

// The return value only tells whether the reference ran. A mismatch is recorded as a test failure
// by the expectations, and the result is still true.
bool expectLikeReference(const QString& program, const QImage& ours, int dotsPerMillimetre,
                         const QRect& bars, QString* why) {
    const std::optional<QImage> theirs =
        referenceRendering(program, ours.size(), dotsPerMillimetre, why);
    if (!theirs)
        return false;
    // A quarter millimetre is 2 dots at 8 per millimetre, 3 at 12 and 6 at 24.
    const PixelDifference all = compareRenderings(ours, *theirs, {}, dotsPerMillimetre / 4);
    EXPECT_LE(all.differing, 0.03) << "ink " << all.inkA << " here, " << all.inkB << " there";
    EXPECT_LE(all.astray, 0.01) << "ink " << all.inkA << " here, " << all.inkB << " there";
    // Two blank images would agree perfectly, so our own rendering must carry some ink.
    EXPECT_GT(all.inkA, 0.005);
    // For bars of 468 by 150 dots, 0.2 % of 70200 allows 140 differing dots.
    if (!bars.isEmpty())
        EXPECT_LE(compareRenderings(ours, *theirs, bars).differing, 0.002);
    return true;
}

QStringList decodeSymbols(const QImage& image, bool dataMatrix) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("label.png"));
    // A quiet margin around the label, as on a label roll, so that codes at its edge read.
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_Grayscale8);
    framed.fill(Qt::white);
    // Rows are copied one at a time because scan lines may be padded. The offset of 40 both ways
    // centres the label in its frame, and the converted temporary lives until the statement ends,
    // so its pointer stays valid during the copy.
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.convertToFormat(QImage::Format_Grayscale8).constScanLine(y),
                    image.width(), framed.scanLine(y + 40) + 40);
    EXPECT_TRUE(framed.save(file));
    int exitCode = 0;
    QStringList read;
    if (dataMatrix) {
        // -n ends each message with a newline, which the split below relies on; -N10 stops after
        // ten symbols and -m30000 after thirty seconds.
        const QString out =
            run(QStringLiteral("dmtxread"),
                {QStringLiteral("-n"), QStringLiteral("-N10"), QStringLiteral("-m30000"), file},
                &exitCode);
        // Finding nothing is no failure here: the list comes back empty and the caller's
        // comparison has to notice.
        EXPECT_NE(exitCode, -1) << "dmtxread did not run: " << out.toStdString();
        // dmtxread prints only the text, so the prefix is added to match zbarimg's "TYPE:data"
        // lines.
        for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
            read.push_back(QStringLiteral("DATAMATRIX:") + line);
        return read;
    }
    QString said;
    const QString out =
        run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--nodbus"), file},
            &exitCode, QProcessEnvironment::systemEnvironment(), &said);
    // zbarimg ends with 4 when it found nothing, which is an answer, not a failure.
    EXPECT_TRUE(exitCode == 0 || exitCode == 4) << "zbarimg failed: " << said.toStdString();
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        read.push_back(line);
    return read;
}

QRect inkBounds(const QImage& image, const QRect& area) {
    const QRect r = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!black(image, x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Coordinates inside the image are never negative, so a `right` still at -1 means that no
    // black dot was found.
    if (right < 0)
        return {};
    // Both corners are inclusive: ink from column 8 to 23 gives a width of 16.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace testing_support
