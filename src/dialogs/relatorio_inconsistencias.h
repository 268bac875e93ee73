#pragma once

#include "dialogs/relatorio.h"

#include <QDate>
#include <QString>

namespace db {
class Query;
} // namespace db

namespace dialogs {

// "Relação Inconsistências Contabilização" on A4: the company and period of the header,
// one detail row per inconsistency with its full description, the date of issue and the
// page number in the footer.
class RelatorioInconsistencias final : public Relatorio {
public:
    // Reads the rows of the open query, and the header's texts, every time it prints.
    RelatorioInconsistencias(db::Query& dados, const QString& empresa, const QString& periodo);

    QPageLayout layoutPagina() const override;

    // The header's texts after "Empresa:" and "Período:", taken before each print.
    QString ppLabelEmpresa;
    QString ppLabelPeriodo;

    // The date of issue; unset means the day of printing.
    void setDataEmissao(const QDate& dia) { emissaoFixa_ = dia; }

protected:
    void BeforePrint() override;
    void desenhar(QPainter& painter, QPrinter& printer) override;

private:
    db::Query& dados_;
    const QString& empresa_;
    const QString& periodo_;
    QDate emissaoFixa_;
};

} // namespace dialogs
