/*
 * Lists the rows of one catalogued query in a read-only grid with their count, and prints them as
 * a report. The constructor builds the controls, sets the query's SQL and calls reabrir, which
 * runs the query and copies its rows into the grid's model. It then reads the company name and the
 * server's date for the report's texts. Printing goes through Relatorio, which works with the same
 * query object, while the grid shows its own copy.
 */
#include "dialogs/tf_processar_contabilizacao_inconsistencia.h"

#include "database/statement_catalog.h"
#include "dialogs/erro_dialogo.h"
#include "library/database_functions.h"
#include "platform/os/format_settings.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>
#include <vector>

namespace dialogs {

namespace {
// A column's heading, still untranslated, and the query field it shows.
struct ColunaGrade {
    const char* titulo;
    const char* campo;
};
// Must equal the context written in the QT_TRANSLATE_NOOP entries, or headerData finds no
// translation.
constexpr const char* kContexto = "dialogs::TF_ProcessarContabilizacaoInconsistencia";
// The order here is the order on screen. The row arrays, the column count and the loading loop all
// take their size from this table, so a new column needs an entry and a larger array size.
constexpr std::array<ColunaGrade, 6> kColunas{
    {{QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Empresa"),
      "CODIGO_EMPRESA"},
     {QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Data"), "DATA"},
     {QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Chave"), "CHAVE"},
     {QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Espécie"), "ESPECIE"},
     {QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Documento"),
      "DOCUMENTO"},
     {QT_TRANSLATE_NOOP("dialogs::TF_ProcessarContabilizacaoInconsistencia", "Descrição"),
      "DESCRICAO"}}};
} // namespace

// The grid's six columns over a copy of the query's rows.
class GradeInconsistencias final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Needs an open query. The values are copied as text, so later moves of the query's cursor do
    // not disturb the grid. The reset calls around the copy make attached views drop their old
    // indexes.
    void carregar(db::Query& query) {
        beginResetModel();
        linhas_.clear();
        for (query.first(); !query.eof(); query.next()) {
            std::array<QString, kColunas.size()> linha;
            for (std::size_t c = 0; c < kColunas.size(); ++c)
                linha[c] = query.fieldByName(QLatin1String(kColunas[c].campo)).asString();
            linhas_.push_back(std::move(linha));
        }
        // The loop ends past the last row; this puts the cursor back on the first for the next
        // reader.
        query.first();
        endResetModel();
    }
    // A valid parent is a cell, and cells of a table have no children. columnCount follows the
    // same rule.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(kColunas.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The tool tip shows a description the column is too narrow for.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return linhas_[std::size_t(index.row())][std::size_t(index.column())];
    }
    // Translates on each request rather than once. Anything but a column heading's text is left to
    // the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < int(kColunas.size()))
            return QCoreApplication::translate(kContexto, kColunas[std::size_t(section)].titulo);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // One array per row, its values in the order of kColunas.
    std::vector<std::array<QString, kColunas.size()>> linhas_;
};

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    library::Servicos& servicos, QWidget* parent)
    : TF_Single_Form5(parent)
    , Q_Inconsistencia(servicos.conexao())
    , Relatorio(Q_Inconsistencia, sEmpresaContabil, sPeriodoContabil)
    , servicos_(servicos) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(tr("Inconsistências Contábeis"));

    B_Imprime = new QToolButton(ToolBar1);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    // Puts the button before the first one already there. On an empty tool bar value(0) is null,
    // and insertWidget then appends.
    ToolBar1->insertWidget(ToolBar1->actions().value(0), B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { executarProtegido(servicos_.mensagens(), [this] { B_ImprimeClick(); }); });

    grade_ = new GradeInconsistencias(this);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(grade_);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setWordWrap(false);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    corpo()->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    corpo()->addWidget(lblTotal);
    resize(900, 500);

    // The SQL has to be set before reabrir opens the query, and reabrir in turn uses the model,
    // the grid and the total label built above.
    Q_Inconsistencia.setSql(database::statementSql(QStringLiteral("Q_Inconsistencia")));
    reabrir();

    sEmpresaContabil =
        library::NomeEmpresa(Q_Inconsistencia.connection(),
                             library::EmpresaAtual(Q_Inconsistencia.connection()).toFloat());
    // Today by the database server's clock, not this computer's. It arrives as a day count and
    // only the date part is kept.
    const QString hoje = platform::dateToStr(
        platform::fromDayCount(library::DataHoraServidor(Q_Inconsistencia.connection())).date());
    // Both ends of the period are the same day. Passing the two values in one arg call fills both
    // places in a single pass.
    sPeriodoContabil = tr("%1 a %2").arg(hoje, hoje);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// Closing first makes open run the query again, so new rows appear. The column widths are measured
// after loading because they depend on the contents, and the total comes from the copied rows,
// giving "Total: 0" for an empty result.
void TF_ProcessarContabilizacaoInconsistencia::reabrir() {
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    grade_->carregar(Q_Inconsistencia);
    cxGrid1->resizeColumnsToContents();
    lblTotal->setText(tr("Total: %1").arg(grade_->rowCount()));
    // An empty grid has no first cell to select.
    if (grade_->rowCount() > 0)
        cxGrid1->setCurrentIndex(grade_->index(0, 0));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    QPrinter printer(QPrinter::HighResolution);
    imprimir(printer);
}

// Takes any printer, so the caller decides where the output goes. The page layout is set before
// Print because it has to be in place when painting starts.
void TF_ProcessarContabilizacaoInconsistencia::imprimir(QPrinter& printer) {
    printer.setPageLayout(Relatorio.layoutPagina());
    Relatorio.Print(printer);
}

} // namespace dialogs
