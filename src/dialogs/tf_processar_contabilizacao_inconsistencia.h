#pragma once

#include "dialogs/relatorio_inconsistencias.h"
#include "dialogs/tf_single_form5.h"
#include "library/servicos.h"
#include "platform/db/query.h"

class QLabel;
class QPrinter;
class QTableView;

namespace dialogs {

class GradeInconsistencias;

// "Inconsistências Contábeis": the accounting inconsistencies the database recorded, in a
// grid with their count, printable as a report. The error window opens it.
class TF_ProcessarContabilizacaoInconsistencia final : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens Q_Inconsistencia and reads the company and period of the report; a database
    // failure propagates.
    explicit TF_ProcessarContabilizacaoInconsistencia(library::Servicos& servicos,
                                                      QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    db::Query Q_Inconsistencia;
    QTableView* cxGrid1;
    // The grid's footer: "Total:" and the number of rows.
    QLabel* lblTotal;
    QToolButton* B_Imprime;
    RelatorioInconsistencias Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and opens the query again and shows its rows.
    void reabrir();
    // Sends the report to the system's default printer, without a dialog.
    void B_ImprimeClick();
    void imprimir(QPrinter& printer);

private:
    GradeInconsistencias* grade_;
    library::Servicos& servicos_;
};

} // namespace dialogs
