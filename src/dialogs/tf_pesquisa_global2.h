#pragma once

#include "dialogs/tf_pesquisa_colunas.h"

namespace dialogs {

// The second search dialog: a column search over the caller's statement.
class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(library::Servicos& servicos, QWidget* parent = nullptr);

    QPushButton* B_Pesquisa = nullptr;

    // Modal. `ResultField`, `DefaultField` and `DefaultOperator` count from 1.
    db::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style);

    void B_PesquisaClick() { executarPesquisa(); }

protected:
    void pesquisar() override { B_PesquisaClick(); }
    void prepararFoco() override;
    void retraduzir() override;
};

} // namespace dialogs
