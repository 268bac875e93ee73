/*
 * Holds a copy of a query's rows in memory and serves it to Qt's views. carregar fills the names
 * and rows together, and the other methods read only that copy, so the query is not needed
 * afterwards. One column may be designated as the selection: data, setData, flags and headerData
 * treat it as a check box, and edits from a view are accepted there alone.
 */
#include "dialogs/query_grid_model.h"

#include "platform/db/query.h"

namespace dialogs {

QueryGridModel::QueryGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void QueryGridModel::carregar(db::Query& query) {
    beginResetModel();
    nomes_ = query.fieldNames();
    linhas_.clear();
    linhas_.reserve(size_t(query.recordCount()));
    // The loop below moves the query's cursor, so its position is noted first and restored after
    // the copy.
    const int atual = query.recNo();
    for (query.first(); !query.eof(); query.next()) {
        std::vector<db::Variant> linha;
        linha.reserve(size_t(nomes_.size()));
        for (int i = 0; i < nomes_.size(); ++i)
            linha.push_back(query.field(i).value());
        linhas_.push_back(std::move(linha));
    }
    query.moveTo(atual);
    endResetModel();
}

void QueryGridModel::limpar() {
    beginResetModel();
    nomes_.clear();
    linhas_.clear();
    endResetModel();
}

// A full reset, because cells, flags and header change for both the old and the new column.
// carregar and limpar leave this setting as it is, so it outlives a reload.
void QueryGridModel::setColunaSelecao(int coluna) {
    beginResetModel();
    colunaSelecao_ = coluna;
    endResetModel();
}

db::Variant QueryGridModel::valor(int linha, int coluna) const {
    if (linha < 0 || linha >= int(linhas_.size()) || coluna < 0 || coluna >= nomes_.size())
        return {};
    return linhas_[size_t(linha)][size_t(coluna)];
}

// Writes to any column of the copy, whereas setData limits a view to the selection column. A
// position outside the rows or fields is ignored without a signal.
void QueryGridModel::definirValor(int linha, int coluna, const db::Variant& valor) {
    if (linha < 0 || linha >= int(linhas_.size()) || coluna < 0 || coluna >= nomes_.size())
        return;
    linhas_[size_t(linha)][size_t(coluna)] = valor;
    const QModelIndex i = index(linha, coluna);
    emit dataChanged(i, i);
}

int QueryGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : int(linhas_.size());
}

int QueryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(nomes_.size());
}

QVariant QueryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const db::Variant& v = linhas_[size_t(index.row())][size_t(index.column())];
    if (index.column() == colunaSelecao_) {
        // Compared as text, so a flag stored as the number 1 or as the string "1" is checked
        // alike; null and other values are unchecked.
        if (role == Qt::CheckStateRole)
            return v.toString() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        // No display text for this column, otherwise the 0 or 1 would appear beside the box.
        return {};
    }
    if (role == Qt::DisplayRole)
        return v.toString();
    return {};
}

bool QueryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != colunaSelecao_ || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked is 2, so a partially checked state (1) is stored as 0.
    const bool marcado = value.toInt() == Qt::Checked;
    definirValor(index.row(), index.column(), db::Variant(qint64(marcado ? 1 : 0)));
    return true;
}

Qt::ItemFlags QueryGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag the standard delegate would draw the box but not let the user toggle it.
    if (index.isValid() && index.column() == colunaSelecao_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= nomes_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The selection column gets an empty title; its field name remains available through nomes().
    return section == colunaSelecao_ ? QString() : nomes_.at(section);
}

} // namespace dialogs
