#pragma once

#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace dialogs {

// A printable report: the preview window shows it, the print dialog prints it, and it can
// be written to PDF. A report paints all its pages on the printer it is given, so the
// screen, the printer and the file show the same pages.
class Relatorio {
public:
    virtual ~Relatorio() = default;

    // Paper, orientation and margins of every page.
    virtual QPageLayout layoutPagina() const = 0;

    // Runs the before-print step, then paints every page on the printer, which must
    // already have the report's page layout.
    void Print(QPrinter& printer);

protected:
    virtual void BeforePrint() {}
    // The painter is open on the printer; its origin is the top left of the printable
    // area inside the margins.
    virtual void desenhar(QPainter& painter, QPrinter& printer) = 0;
};

// Writes the report to a PDF file; raises std::runtime_error when the file cannot be
// written.
void gravarPdf(Relatorio& relatorio, const QString& arquivo);

} // namespace dialogs
