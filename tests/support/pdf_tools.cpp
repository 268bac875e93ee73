/*
 * Runs the poppler tools and dmtxread as child processes and turns their output into text, single
 * fields or a list of symbols. The text functions go through run() and runBytes(), which record a
 * test failure and return nothing when a tool fails. pdfDataMatrix() rasterises the pages into a
 * temporary folder, decodes them one by one and pairs each message with its corners. Failures are
 * recorded without ending the test, so callers still get a value back.
 */
#include "support/pdf_tools.h"

#include <QDir>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
QByteArray runBytes(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    // waitForFinished() is also false when the program could not be started; the limit is two
    // minutes. The exit status tells a crash from a normal end.
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString()
                      << " failed: " << processo.readAllStandardError().toStdString();
        return {};
    }
    return processo.readAllStandardOutput();
}

QString run(const QString& programa, const QStringList& argumentos) {
    return QString::fromUtf8(runBytes(programa, argumentos));
}
} // namespace

QString pdfText(const QString& arquivo) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")})
        .simplified();
}

QString pdfInfo(const QString& arquivo, const QString& campo) {
    const QString saida = run(QStringLiteral("pdfinfo"), {arquivo});
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        // The colon makes the name match whole: "Page" finds neither "Pages:" nor "Page size:".
        if (linha.startsWith(campo + QLatin1Char(':')))
            return linha.mid(campo.size() + 1).trimmed();
    }
    // Also reached when pdfinfo itself failed, since its output is then empty; the test shows both
    // failures.
    ADD_FAILURE() << "pdfinfo has no " << campo.toStdString();
    return {};
}

std::vector<SimboloLido> pdfDataMatrix(const QString& arquivo, int dpi, double larguraMm) {
    // Removed with its page images when the function returns.
    QTemporaryDir pasta;
    const QString prefixo = pasta.filePath(QStringLiteral("pagina"));
    // The -W value added below is in pixels: 50 mm at 300 dpi is 50 * 300 / 25.4 = 590.55, rounded
    // to 591. Without a width the whole page is drawn.
    QStringList rasterizar{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                           QStringLiteral("-png")};
    // Only the strip that holds the symbols is rasterised: the decoder's time grows with
    // the area it searches.
    if (larguraMm > 0)
        rasterizar << QStringLiteral("-x") << QStringLiteral("0") << QStringLiteral("-y")
                   << QStringLiteral("0") << QStringLiteral("-W")
                   << QString::number(std::lround(larguraMm * dpi / 25.4));
    runBytes(QStringLiteral("pdftoppm"), rasterizar << arquivo << prefixo);
    QStringList paginas = QDir(pasta.path()).entryList({QStringLiteral("pagina*.png")});
    // Symbols are returned in page order; pdftoppm pads page numbers with zeros, so sorting by
    // name keeps that order.
    paginas.sort();
    EXPECT_FALSE(paginas.isEmpty()) << "pdftoppm made no page";

    std::vector<SimboloLido> simbolos;
    const double mmPorPixel = 25.4 / dpi;
    for (const QString& pagina : paginas) {
        // A scan line every 20 pixels still crosses every symbol of the sheet several times.
        const QStringList argumentos{QStringLiteral("-R"), QStringLiteral("-n"),
                                     QStringLiteral("-g"), QStringLiteral("20"),
                                     pasta.filePath(pagina)};
        // dmtxread exits 1 when a page holds no symbol at all.
        QProcess processo;
        // Not started through runBytes(), which would count exit code 1 as a failure and does not
        // return the standard error that holds the corners.
        processo.start(QStringLiteral("dmtxread"), argumentos);
        if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "dmtxread did not end";
            // The remaining pages are still read.
            continue;
        }
        // With -R the corners of each symbol go to standard error as four "x,y:" pairs,
        // in the order of the messages on standard output (one per line with -n).
        static const QRegularExpression canto(QStringLiteral(R"((\d+),(\d+):)"));
        std::vector<QPointF> cantos;
        for (auto it = canto.globalMatch(QString::fromLatin1(processo.readAllStandardError()));
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            cantos.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        QList<QByteArray> mensagens = processo.readAllStandardOutput().split('\n');
        // Splitting leaves an empty item after the last line feed, which would count as a symbol
        // without corners.
        mensagens.removeAll(QByteArray());
        EXPECT_EQ(cantos.size(), 4 * static_cast<std::size_t>(mensagens.size()))
            << "dmtxread corners do not match its messages";
        for (qsizetype i = 0; i < mensagens.size(); ++i) {
            double lado = 0;
            // Symbol i needs corners 4i to 4i+3, so the second symbol needs eight in the list. A
            // symbol without its corners is still returned, with a side of 0.
            if (cantos.size() >= 4 * static_cast<std::size_t>(i + 1)) {
                // The distance between a symbol's first two corners is one side, and hypot keeps
                // it right on a tilted symbol. At 300 dpi, corners (100,200) and (218,200) are 118
                // pixels apart, or 9.99 mm.
                const QPointF d = cantos[4 * i + 1] - cantos[4 * i];
                lado = std::hypot(d.x(), d.y()) * mmPorPixel;
            }
            simbolos.push_back({mensagens[i], lado});
        }
    }
    return simbolos;
}

} // namespace testing_support
