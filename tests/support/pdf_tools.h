#pragma once

#include <QString>

namespace testing_support {

// The text of a PDF in the order it was drawn (poppler's pdftotext -raw), with every run
// of white space turned into one space; fails the test when the tool fails.
QString pdfText(const QString& arquivo);
// One field of poppler's pdfinfo ("Pages", "Page size"), trimmed.
QString pdfInfo(const QString& arquivo, const QString& campo);

} // namespace testing_support
