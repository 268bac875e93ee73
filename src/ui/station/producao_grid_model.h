#pragma once

#include "platform/db/variant.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace db {
class Query;
}

namespace ui {

// One column of the station's grid: caption, field of MainTable, width in pixels.
struct ColunaGrade {
    QString titulo;
    QString campo;
    int largura;
    bool peso;
};

// The eleven columns, in display order.
const std::vector<ColunaGrade>& colunasGrade();

// The column widths for a view `disponivel` pixels wide: the grid shows no scroll bar, so
// a narrower view shrinks every column in proportion and a wider one gives the rest to
// the last column.
std::vector<int> largurasAjustadas(const std::vector<int>& larguras, int disponivel);

// The day's production-log rows as the grid shows them: read-only, weights with three
// decimals and a decimal comma, and every cell of a row painted by its message's code.
class ProducaoGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Copies every row of an open MainTable (its current row is left as it was read).
    void carregar(db::Query& mainTable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const db::Variant& valor(int linha, const QString& campo) const;

private:
    struct Linha {
        std::vector<db::Variant> valores; // one per column of colunasGrade()
        db::Variant mensagem;
    };
    std::vector<Linha> linhas_;
};

} // namespace ui
