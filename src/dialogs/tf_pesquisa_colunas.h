#pragma once

#include "dialogs/pesquisa_sql.h"
#include "dialogs/tf_pesquisa_base.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace dialogs {

// The column search of the second and fifth dialogs: the caller's statement wrapped between
// marker lines, a condition on one chosen column and an ordering by a clicked title.
class TF_PesquisaColunas : public TF_PesquisaBase {
    Q_OBJECT
public:
    QComboBox* ComboBox1 = nullptr; // the column searched
    // The comparison: each entry shows its name in the current language and holds the
    // Portuguese name ("Contendo", "=" ...) as its data, which decides the condition.
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    int ResultField = 1;

    void DBGrid1TitleClick(int coluna);

protected:
    TF_PesquisaColunas(library::Servicos& servicos, const QStringList& comparacoes,
                       QWidget* parent);

    // Modal; column `ResultField` of the chosen row, or Null when cancelled.
    db::Variant abrir(const QStringList& linhas, int resultField, int defaultField,
                      int defaultOperator, pgStyle style);
    // Runs the condition of the text box; true when it left exactly one row.
    bool executarPesquisa();
    // The column names offered for the search.
    virtual QStringList colunasPesquisaveis() const;
    virtual void prepararFoco() = 0;

    void clicarTitulo(int coluna) override { DBGrid1TitleClick(coluna); }
    CaixaPesquisa caixa() const;
    // The chosen entry of `ComboBox2` by its Portuguese name.
    QString comparacaoEscolhida() const;
    void retraduzir() override;

    // A line added after the condition of a search; empty for none.
    virtual QString condicaoAdicional() const { return {}; }

    // The button that runs the search (`B_Pesquisa` or `B_Localiza`).
    QPushButton* botaoPesquisa = nullptr;
    // The statement being shown, as lines.
    QStringList linhas_;
};

} // namespace dialogs
