/*
 * Searches the statement given in parametrosPesquisa and returns the chosen values as strings,
 * from the marked rows or from the current one. Open first opens the statement without a condition
 * to learn its columns, fills the boxes and runs the dialog; showing it starts a search, and every
 * search rebuilds the statement from the parameters. After each opening depoisDeAbrir finds the
 * active flag and SEL again, and drawing, marking and resultado use those positions. The
 * parameters must be set before each Open, since they are back at their defaults when it returns.
 */
#include "dialogs/tf_pesquisa_global5_report.h"

#include "dialogs/erro_dialogo.h"
#include "platform/messages/operator_messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace dialogs {

namespace {

QToolButton* botaoSelecao(QStyle::StandardPixmap figura, QWidget* pai) {
    auto* b = new QToolButton(pai);
    b->setIcon(pai->style()->standardIcon(figura));
    return b;
}

// A picture button is told by its hint, which is also its name for assistive tools.
void nomearBotao(QToolButton* b, const QString& texto) {
    b->setToolTip(texto);
    b->setAccessibleName(texto);
}

// Draws rows in the dialog's colours; the text is drawn by the grid afterwards.
class DelegadoCores : public QStyledItemDelegate {
public:
    // The dialog is also the QObject parent and so deletes the delegate; the grid does not own it.
    // The cast is there because a parent pointer cannot be const.
    explicit DelegadoCores(const TF_PesquisaGlobal5Report* dialogo)
        : QStyledItemDelegate(const_cast<TF_PesquisaGlobal5Report*>(dialogo))
        , dialogo_(dialogo) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base fills the option from the model first; run later, it could overwrite the
        // colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selecionada = option->state.testFlag(QStyle::State_Selected);
        const auto cor = dialogo_->cxGrid1DBTableView1CustomDrawCell(index.row(), selecionada);
        option->palette.setColor(QPalette::Text, cor.texto);
        // Selected text is drawn with this role, so both roles get the same colour.
        option->palette.setColor(QPalette::HighlightedText, cor.texto);
        // An invalid colour means no background of its own, and the option keeps what the base
        // gave it.
        if (cor.fundo.isValid()) {
            option->palette.setColor(QPalette::Highlight, cor.fundo);
            option->backgroundBrush = cor.fundo;
        }
    }

private:
    const TF_PesquisaGlobal5Report* dialogo_;
};

// The hourglass while a statement runs; restored however the search ends.
struct CursorEspera {
    // Override cursors form a stack, so each one set needs exactly one restore. The destructor
    // gives it even when a statement throws.
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(library::Servicos& servicos, QWidget* parent)
    : TF_PesquisaColunas(servicos,
                         {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                         parent) {
    cxGrid1 = DBGrid1;
    cxGrid1->setItemDelegate(new DelegadoCores(this));
    B_Localiza = botaoPesquisa;
    B_Localiza->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& texto) { B_Localiza->setEnabled(!texto.isEmpty()); });
    // The text box's own menu item (Enter) searches and then leaves the user on the rows.
    connect(mnuLocalizar, &QAction::triggered, this, [this] { cxGrid1->setFocus(); });
    connect(Word_Search, &QLineEdit::returnPressed, this, [this] { cxGrid1->setFocus(); });

    pnlAtivo = new QWidget(pnlPesquisa);
    auto* ativos = new QHBoxLayout(pnlAtivo);
    ativos->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkInativos = new QCheckBox(pnlAtivo);
    chkAtivos->setChecked(true);
    ativos->addWidget(chkAtivos);
    ativos->addWidget(chkInativos);
    // The cast relies on the base constructor having given the panel a QGridLayout. Its rows 0 and
    // 1 are taken, so the check boxes go in row 2 across the four columns.
    static_cast<QGridLayout*>(pnlPesquisa->layout())->addWidget(pnlAtivo, 2, 0, 1, 4);
    pnlAtivo->hide();
    // The signal is clicked and not toggled, so the setChecked calls in showEvent do not start
    // searches of their own.
    connect(chkAtivos, &QCheckBox::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { B_LocalizaClick(); }); });
    connect(chkInativos, &QCheckBox::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { B_LocalizaClick(); }); });

    pnlMultiplasSelecao = new QWidget(this);
    auto* selecao = new QHBoxLayout(pnlMultiplasSelecao);
    selecao->setContentsMargins(0, 0, 0, 0);
    b_SelecionarTodos = botaoSelecao(QStyle::SP_DialogApplyButton, this);
    b_DesmarcarTodos = botaoSelecao(QStyle::SP_DialogDiscardButton, this);
    b_InverterSelecao = botaoSelecao(QStyle::SP_BrowserReload, this);
    selecao->addWidget(b_SelecionarTodos);
    selecao->addWidget(b_DesmarcarTodos);
    selecao->addWidget(b_InverterSelecao);
    selecao->addStretch(1);
    layoutPrincipal->addWidget(pnlMultiplasSelecao);
    pnlMultiplasSelecao->hide();
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { b_SelecionarTodosClick(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { b_DesmarcarTodosClick(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { b_InverterSelecaoClick(); }); });

    // A click on a title does not reorder this grid.
    cxGrid1->horizontalHeader()->setSectionsClickable(false);
    ResetarParametros();
    // Comes last because it writes to the check boxes and buttons created above.
    TF_PesquisaGlobal5Report::retraduzir();
}

void TF_PesquisaGlobal5Report::retraduzir() {
    TF_PesquisaColunas::retraduzir();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    mnuPesquisar->setText(tr("&Localizar"));
    mnuLocalizar->setText(tr("Localizar"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    nomearBotao(b_SelecionarTodos, tr("Selecionar Todos"));
    nomearBotao(b_DesmarcarTodos, tr("Desmarcar Todos"));
    nomearBotao(b_InverterSelecao, tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::ResetarParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// The value plays no part in the predicate, as executarPesquisa binds it as a parameter.
QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) const {
    Q_UNUSED(valor);
    return comparacao(operador, QString()).predicado;
}

// Starts again from the caller's statement, so no condition or ordering of an earlier search
// remains in linhas_.
void TF_PesquisaGlobal5Report::montarBase() {
    Query.close();
    linhas_ = linhasBase(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                         QStringLiteral(") T "));
    Query.setSql(linhas_.join(u'\n'));
}

// Positions are looked up afresh at each opening, since another statement may order its columns
// differently; -1 stands for absent. SEL is looked for with multiple selection alone, so otherwise
// such a column is plain data.
void TF_PesquisaGlobal5Report::depoisDeAbrir() {
    const QStringList& nomes = modelo()->nomes();
    campoAtivo_ = -1;
    campoSel_ = -1;
    for (int i = 0; i < nomes.size(); ++i) {
        // Result names are the database's spelling, so the name compares without case.
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            nomes.at(i).compare(parametrosPesquisa.nomeCampoAtivo, Qt::CaseInsensitive) == 0)
            campoAtivo_ = i;
        if (multiplaSelecao() &&
            nomes.at(i).compare(QLatin1String("SEL"), Qt::CaseInsensitive) == 0)
            campoSel_ = i;
    }
    modelo()->setColunaSelecao(multiplaSelecao() && !nomes.isEmpty() ? grdColunSelecionado : -1);
    // Every field has a column, however many the statement returns; only the active flag
    // is hidden.
    for (int i = 0; i < nomes.size(); ++i)
        cxGrid1->setColumnHidden(i, i == campoAtivo_);
}

// Open has already opened the query by now; this search replaces those rows with the filtered
// ones. It uses whatever text the box still holds, and if one row is left the dialog confirms
// itself.
void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    TF_PesquisaColunas::showEvent(event);
    if (event->spontaneous())
        return;
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The boxes are reset before the search because condicaoAdicional reads them.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    executarProtegido(mensagens(), [this] { B_LocalizaClick(); });
}

// A cancelled dialog drops its parameters here. An accepted one keeps them, because resultado
// still reads them after exec returns.
void TF_PesquisaGlobal5Report::done(int resultado) {
    if (resultado != QDialog::Accepted)
        ResetarParametros();
    TF_PesquisaColunas::done(resultado);
}

// Called by executarPesquisa while it builds the condition. With the column ATIVO, "Ativos" alone
// gives " AND ATIVO = 1 " and "Inativos" alone " AND ATIVO = 0 ". Both ticked need no line, and
// neither ticked is turned away in B_LocalizaClick.
QString TF_PesquisaGlobal5Report::condicaoAdicional() const {
    if (!filtroAtivo())
        return {};
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo +
               QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo +
               QStringLiteral(" = 0 ");
    return {};
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (filtroAtivo() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        mensagens().information(QString(),
                                tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    // Declared outside the block so that the hourglass is gone before the confirmation is queued.
    bool umaLinha = false;
    {
        CursorEspera espera;
        // The condition of a former search is dropped; the search opens the query.
        montarBase();
        umaLinha = executarPesquisa();
    }
    if (umaLinha)
        confirmarDepois();
}

// Writes the marks into the grid's model, where resultado reads them. An empty grid is left alone
// before SEL is asked for, so no error is raised there.
void TF_PesquisaGlobal5Report::marcar(Marcacao marcacao) {
    if (modelo()->rowCount() == 0)
        return;
    if (campoSel_ < 0)
        throw std::runtime_error("Field 'SEL' not found");
    const QModelIndex atual = cxGrid1->currentIndex();
    for (int linha = 0; linha < modelo()->rowCount(); ++linha) {
        qint64 valor = 1;
        if (marcacao == Marcacao::Nenhum)
            valor = 0;
        else if (marcacao == Marcacao::Inverter)
            valor = modelo()->valor(linha, campoSel_).toString() == QLatin1String("0") ? 1 : 0;
        modelo()->definirValor(linha, campoSel_, db::Variant(valor));
    }
    cxGrid1->setCurrentIndex(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    marcar(Marcacao::Todos);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    marcar(Marcacao::Nenhum);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    marcar(Marcacao::Inverter);
}

// With multiple selection the clicked row is marked first, so it is returned along with the rows
// marked before. Without rows nothing is confirmed.
void TF_PesquisaGlobal5Report::confirmarDuploClique() {
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    if (multiplaSelecao() && campoSel_ >= 0)
        modelo()->definirValor(linha, campoSel_, db::Variant(qint64(1)));
    accept();
}

TF_PesquisaGlobal5Report::CorCelula
TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int linha, bool selecionada) const {
    // Selection comes before the flag: a selected inactive row is white on blue, and turns red
    // once it is no longer selected.
    if (selecionada)
        return {Qt::white, QColor(10, 36, 106)};
    if (filtroAtivo() && modelo()->valor(linha, campoAtivo_).toString() != QLatin1String("1"))
        return {Qt::red, {}};
    return {Qt::black, {}};
}

// Runs after exec and before fechar, while the model still has its rows. An error is logged and
// the values gathered until then are returned.
QStringList TF_PesquisaGlobal5Report::resultado() {
    QStringList lista;
    try {
        const qint64 numero = parametrosPesquisa.ResultField.toInteger();
        // With multiple selection the number is used as a position from 0, otherwise it counts
        // from 1. A ResultField of 2 thus reads position 2 in the first case and position 1 in the
        // second.
        const int campo = int(multiplaSelecao() ? numero : numero - 1);
        auto valor = [&](int linha) {
            if (campo < 0 || campo >= modelo()->nomes().size())
                throw std::runtime_error(
                    QStringLiteral("Field index %1 out of range").arg(campo).toStdString());
            return modelo()->valor(linha, campo).toString();
        };
        if (multiplaSelecao()) {
            const int linhas = modelo()->rowCount();
            // A lone row is returned whatever its mark, which covers a search that confirmed by
            // itself without marking anything.
            if (linhas == 1) {
                lista << valor(0);
            } else {
                for (int linha = 0; linha < linhas; ++linha) {
                    if (campoSel_ >= 0 &&
                        modelo()->valor(linha, campoSel_).toString() == QLatin1String("1"))
                        lista << valor(linha);
                }
            }
        } else if (linhaAtual() >= 0) {
            lista << valor(linhaAtual());
        }
    } catch (const std::exception& e) {
        qWarning("Multi-selection search: %s", e.what());
    }
    return lista;
}

// No value means cancelled or failed; an empty list means the dialog was accepted with nothing to
// return, for instance with several rows and none marked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> lista;
    try {
        const bool multipla = multiplaSelecao();
        pnlMultiplasSelecao->setVisible(multipla);
        // When the caller names no flag column, a statement containing ATIVO in any case sets it.
        // This comes before the check boxes are shown, as their visibility depends on the name.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());

        montarBase();
        // This opening supplies the column names, and through depoisDeAbrir the position of the
        // flag, both needed below.
        reabrir();
        B_Localiza->show();
        pnlPesquisa->show();
        mnuPesquisar->setEnabled(true);

        // With SEL, CODIGO, NOME and ATIVO, the flag is removed first and three names are left, so
        // the columns stretch. SEL goes after that count, and the box offers CODIGO and NOME,
        // where a DefaultField of 2 picks NOME.
        QStringList nomes = modelo()->nomes();
        if (campoAtivo_ >= 0)
            nomes.removeAt(campoAtivo_);
        if (multipla)
            cxGrid1->setColumnWidth(grdColunSelecionado, 41);
        QHeaderView* titulos = cxGrid1->horizontalHeader();
        if (nomes.size() > 3) {
            titulos->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1->resizeColumnsToContents();
            // Fitting the columns to their contents has changed this width, so it is set again.
            if (multipla)
                cxGrid1->setColumnWidth(grdColunSelecionado, 41);
        } else {
            titulos->setSectionResizeMode(QHeaderView::Stretch);
        }
        nomes.removeIf([](const QString& n) {
            return n.compare(QLatin1String("SEL"), Qt::CaseInsensitive) == 0;
        });
        ComboBox1->clear();
        ComboBox1->addItems(nomes);
        ComboBox1->setCurrentIndex(int(parametrosPesquisa.DefaultField.toInteger()) - 1);
        ComboBox2->setCurrentIndex(int(parametrosPesquisa.DefaultOperator.toInteger()) - 1);

        if (exec() == QDialog::Accepted) {
            lista = resultado();
            // Reset after resultado, which takes ResultField and the selection mode from the
            // parameters.
            ResetarParametros();
        }
    } catch (const std::exception& e) {
        qWarning("Multi-selection search: %s", e.what());
        ResetarParametros();
    }
    fechar();
    return lista;
}

} // namespace dialogs
