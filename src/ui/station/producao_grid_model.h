#pragma once

#include "platform/db/result_set.h"
#include "platform/db/variant.h"
#include "station/cor_mensagem.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Query;
}

namespace ui {

// One column of the station's grid: caption, field of MainTable, width in pixels at the
// design's font, whether it holds a weight, whether it is a number (right-aligned), and
// the widest text that must always show whole (empty when the column may be cut).
struct ColunaGrade {
    QString titulo;
    QString campo;
    int largura;
    bool peso;
    bool numero;
    QString amostra;
};

// The eleven columns of the grid, in display order, and the line's column, which only the
// pseudo-line of every line shows (after "Registro").
const std::vector<ColunaGrade>& colunasGrade();
inline constexpr int kColunaMensagem = 10;
// A column's caption in the session's language.
QString tituloColuna(const ColunaGrade& coluna);
inline constexpr int kColunaLinha = 11;

// The average character width of the font the design's widths were drawn for.
inline constexpr double kLarguraMediaDesenho = 6.0;
// Room a cell's text needs besides its glyphs (the style's margins on both sides).
inline constexpr int kMargemCelula = 12;

// The column widths in the grid's font: the design's widths scaled by the font's average
// character width, and never less than what shows the column's sample text and caption
// whole.
std::vector<int> largurasDaFonte(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo);
std::vector<int> minimasDaFonte(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo);

// The minimums for a view `disponivel` pixels wide (0: not laid out), the line's column 0
// when it is not shown. The message keeps room for an error's code and words,
// "ERROR_0008: Peso abaixo do permitido", while the other columns can give, else for
// "ERROR_0008: Peso abaixo".
std::vector<int> minimasParaLargura(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo,
                                    int disponivel, bool comLinha);

// The column widths for a view `disponivel` pixels wide: the grid shows no scroll bar, so
// a narrower view takes the width from the columns that have more than their minimum, in
// proportion to what they can give, and a wider one gives the rest to the last column.
// When even the minimums do not fit, every column keeps its minimum.
std::vector<int> largurasAjustadas(const std::vector<int>& larguras,
                                   const std::vector<int>& minimas, int disponivel);

// The tallest a row may grow: two lines of text; the whole text is in the cell's tooltip.
int alturaMaximaLinha(const QFontMetrics& fonte);

// The day's production-log rows as the grid shows them: read-only, weights with three
// decimals and a decimal comma, and every cell of a row painted by its message's code.
//
// The grid is reloaded after every box and shows a screenful of a day's thousands of
// rows: loading keeps the fetched rows as they are, and a row is converted the first time
// it is shown.
class ProducaoGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes every row of an open MainTable (its current row is left where it was).
    // Throws db::Error when a column of the grid is missing from the statement.
    void carregar(const db::Query& mainTable);
    // Adds the rows of the next page of the same statement after the ones shown.
    void acrescentar(const db::Query& pagina);

    // The grid reads a day a page at a time: `buscar` loads the next page (through
    // acrescentar) when the view scrolls past the last row and `haMais` says one may exist.
    void setProximaPagina(std::function<void()> buscar) { proximaPagina_ = std::move(buscar); }
    void setHaMais(bool haMais) { haMais_ = haMais; }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // A field of the statement's row, grid column or not (the page key, say).
    db::Variant campo(int linha, const QString& nome) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    db::Variant valor(int linha, const QString& campo) const;

private:
    struct Linha {
        std::vector<db::Variant> valores; // one per column of colunasGrade()
        station::CorMensagem cor = station::CorMensagem::Padrao;
    };
    const Linha& linha(int indice) const;

    // The pages read so far, and the grid row each starts at.
    std::vector<db::ResultSet> paginas_;
    std::vector<int> inicioPagina_;
    std::vector<int> colunasResultado_; // the result's column of each grid column
    int colunaMensagem_ = -1;
    mutable std::vector<std::optional<Linha>> convertidas_; // filled as rows are shown
    std::function<void()> proximaPagina_;
    bool haMais_ = false;
    // The page and its row of a grid row.
    std::pair<const db::ResultSet*, int> localizar(int linha) const;
};

} // namespace ui
