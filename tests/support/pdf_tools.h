#pragma once

#include <QString>
#include <vector>

namespace testing_support {

// The text of a PDF in the order it was drawn (poppler's pdftotext -raw), with every run
// of white space turned into one space; fails the test when the tool fails.
QString pdfText(const QString& arquivo);
// One field of poppler's pdfinfo ("Pages", "Page size"), trimmed.
QString pdfInfo(const QString& arquivo, const QString& campo);

// A DataMatrix symbol found on a page: its decoded bytes and its side in millimetres.
struct SimboloLido {
    QByteArray texto;
    double ladoMm = 0;
};
// Every DataMatrix symbol of every page, as a scanner sees the printed sheet: each page
// rasterised in grey at the given resolution (pdftoppm), then decoded (dmtxread); only
// the given width of the page from its left edge, in millimetres, is searched (0: all).
std::vector<SimboloLido> pdfDataMatrix(const QString& arquivo, int dpi, double larguraMm = 0);

} // namespace testing_support
