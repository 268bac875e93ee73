#pragma once

#include "dialogs/parametros_pesquisa.h"
#include "dialogs/tf_pesquisa_colunas.h"

#include <QColor>
#include <optional>

class QCheckBox;
class QTableView;
class QToolButton;

namespace dialogs {

// The multi-selection search: the column search of the fifth dialog, an active filter, a
// check column that marks several rows, and a list of texts as its result.
class TF_PesquisaGlobal5Report : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(library::Servicos& servicos, QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QTableView* cxGrid1 = nullptr; // with its one view, cxGrid1DBTableView1
    QPushButton* B_Localiza = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;

    // Grid column of the check box; grid column bound to the active field (-1 for none).
    static constexpr int grdColunSelecionado = 0;
    int grdAtivo() const { return campoAtivo_; }

    // Modal. The returned values as text, or none when the user cancels. A failure is not
    // passed on: the parameters are reset and the values gathered so far are returned.
    std::optional<QStringList> Open();
    // The comparison part of a search condition for an entry of `ComboBox2`.
    QString Predicado(const QString& operador, const QString& valor) const;

    void B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    struct CorCelula {
        QColor texto;
        QColor fundo; // invalid: the grid's own
    };
    // How a cell of that row is drawn.
    CorCelula cxGrid1DBTableView1CustomDrawCell(int linha, bool selecionada) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    void pesquisar() override { B_LocalizaClick(); }
    void prepararFoco() override {}
    void depoisDeAbrir() override;
    void confirmarDuploClique() override;
    QString condicaoAdicional() const override;
    void retraduzir() override;

private:
    void ResetarParametros();
    void montarBase();
    bool multiplaSelecao() const { return parametrosPesquisa.utilizaMultiplasSelecao; }
    bool filtroAtivo() const { return !pnlAtivo->isHidden(); }
    enum class Marcacao { Todos, Nenhum, Inverter };
    void marcar(Marcacao marcacao);
    // The values of the chosen rows; those gathered so far when one fails.
    QStringList resultado();

    int campoAtivo_ = -1;
    int campoSel_ = -1;
};

} // namespace dialogs
