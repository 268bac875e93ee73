/*
 * Adds to the column search a starting order, a hidden ROWID column and immediate confirmation of
 * a single match. ROWID stays in the query's result, so it can still be returned through
 * ResultField.
 */
#include "dialogs/tf_pesquisa_global5.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dialogs {

namespace {
bool ehRowid(const QString& nome) {
    return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}
} // namespace

// DefaultOperator counts in this list's order, where 1 is "Iniciado" and 3 is "Contendo".
TF_PesquisaGlobal5::TF_PesquisaGlobal5(library::Servicos& servicos, QWidget* parent)
    : TF_PesquisaColunas(servicos,
                         {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                         parent) {
    B_Localiza = botaoPesquisa;
    // The box starts empty and textChanged fires on a change, so the first state is set here.
    B_Localiza->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& texto) { B_Localiza->setEnabled(!texto.isEmpty()); });
    TF_PesquisaGlobal5::retraduzir();
}

void TF_PesquisaGlobal5::retraduzir() {
    TF_PesquisaColunas::retraduzir();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
}

db::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style,
                                     const QString& OrderField) {
    // The database wants a name for a sub-query in FROM.
    QStringList linhas = linhasBase(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") T"));
    const QString ordem = removerBrancos(OrderField);
    if (!ordem.isEmpty())
        linhas << QStringLiteral("ORDER BY ") + identificador(ordem);
    return abrir(linhas, ResultField, DefaultField, DefaultOperator, Style);
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    if (executarPesquisa())
        confirmarDepois();
    else
        irParaPrimeira();
}

void TF_PesquisaGlobal5::prepararFoco() {
    Word_Search->setFocus();
    Word_Search->selectAll();
}

// Sets every column both ways, because a later statement may have ROWID elsewhere or not at all.
void TF_PesquisaGlobal5::depoisDeAbrir() {
    for (int i = 0; i < modelo()->nomes().size(); ++i)
        DBGrid1->setColumnHidden(i, ehRowid(modelo()->nomes().at(i)));
}

// DefaultField counts in this shorter list, ResultField in the full one. With ROWID, NOME and
// CIDADE, a DefaultField of 1 searches NOME while a ResultField of 1 returns ROWID.
QStringList TF_PesquisaGlobal5::colunasPesquisaveis() const {
    QStringList nomes;
    for (const QString& nome : modelo()->nomes()) {
        if (!ehRowid(nome))
            nomes << nome;
    }
    return nomes;
}

} // namespace dialogs
