#include "dialogs/relatorio.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

namespace dialogs {

void Relatorio::Print(QPrinter& printer) {
    BeforePrint();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório.");
    desenhar(painter, printer);
    painter.end();
}

void gravarPdf(Relatorio& relatorio, const QString& arquivo) {
    // A file left from an earlier run must not pass for this one.
    QFile::remove(arquivo);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    printer.setPageLayout(relatorio.layoutPagina());
    relatorio.Print(printer);
    // The PDF engine reports no write failure of its own.
    if (!QFile::exists(arquivo) || QFile(arquivo).size() == 0)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
}

} // namespace dialogs
