#pragma once

#include "dialogs/tf_pesquisa_colunas.h"

namespace dialogs {

// The fifth search dialog: the second one's column search, with a given ordering, a hidden
// "ROWID" column, and a search that finds exactly one row confirming at once.
class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(library::Servicos& servicos, QWidget* parent = nullptr);

    QPushButton* B_Localiza = nullptr;

    // Modal. `ResultField`, `DefaultField` and `DefaultOperator` count from 1; `OrderField`
    // names the column of the first ordering, or is empty.
    db::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style, const QString& OrderField);

    void B_LocalizaClick();

protected:
    void pesquisar() override { B_LocalizaClick(); }
    void prepararFoco() override;
    void retraduzir() override;
    void depoisDeAbrir() override;
    QStringList colunasPesquisaveis() const override;
};

} // namespace dialogs
