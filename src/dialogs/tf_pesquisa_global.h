#pragma once

#include "dialogs/tf_pesquisa_base.h"

#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace dialogs {

// The first search dialog. The caller sets the statement of `Query`, which compares
// something with its text parameter `WordSearch`, and the dialog binds the typed text to it.
class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(library::Servicos& servicos, QWidget* parent = nullptr);

    QRadioButton* RadioButton1 = nullptr; // "Conteúdo"
    QRadioButton* RadioButton2 = nullptr; // "Iniciado por"
    QRadioButton* RadioButton3 = nullptr; // "Finalizado por"
    QPushButton* B_Pesquisa = nullptr;

    int ResultField = 1;
    bool WordSearch = false;
    // Every column of the row chosen by the last Open.
    std::vector<db::Variant> Results;

    // Modal. Column `ResultField` of the chosen row, or Null when cancelled.
    db::Variant Open();
    // Column `index` (from 1) of the row chosen by the last Open; Null outside it.
    db::Variant GetResults(int index) const;

    void B_PesquisaClick();
    // Reorders by the column of that grid title (number from 0).
    void DBGrid1TitleClick(int coluna);

protected:
    void showEvent(QShowEvent* event) override;
    void pesquisar() override { B_PesquisaClick(); }
    void clicarTitulo(int coluna) override { DBGrid1TitleClick(coluna); }
    void retraduzir() override;

private:
    void FormShow();

    QLabel* lblModo_ = nullptr;
};

} // namespace dialogs
