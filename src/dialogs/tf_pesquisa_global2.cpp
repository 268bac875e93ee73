/*
 * Wraps the caller's statement as a sub-query and leaves the searching, ordering and reading of
 * the result to the column search it derives from.
 */
#include "dialogs/tf_pesquisa_global2.h"

#include <QPushButton>
#include <QTableView>

namespace dialogs {

// DefaultOperator counts in this list's order: 1 is "Contendo", 4 is "=" and 9 is "<>".
TF_PesquisaGlobal2::TF_PesquisaGlobal2(library::Servicos& servicos, QWidget* parent)
    : TF_PesquisaColunas(servicos,
                         {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
                         parent) {
    // Set before retraduzir, which writes the caption through this pointer.
    B_Pesquisa = botaoPesquisa;
    TF_PesquisaGlobal2::retraduzir();
}

void TF_PesquisaGlobal2::retraduzir() {
    TF_PesquisaColunas::retraduzir();
    B_Pesquisa->setText(tr("&Pesquisar"));
}

db::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style) {
    // The database wants a name for a sub-query in FROM.
    return abrir(linhasBase(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") T")),
                 ResultField, DefaultField, DefaultOperator, Style);
}

void TF_PesquisaGlobal2::prepararFoco() {
    DBGrid1->setFocus();
}

} // namespace dialogs
