#pragma once

#include "platform/db/variant.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace db {
class Query;
}

namespace dialogs {

// The rows of an opened query as the dialogs' grids show them: one grid column per field,
// in the query's order. The rows are a copy kept by the dialog, so that a change of the
// selection column stays here and never reaches the database.
class QueryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryGridModel(QObject* parent = nullptr);

    // Copies the names and rows of `query`, which keeps its current row.
    void carregar(db::Query& query);
    void limpar();

    // The field shown as a check box ("1" checked, "0" not); -1 for none.
    void setColunaSelecao(int coluna);
    int colunaSelecao() const { return colunaSelecao_; }

    const QStringList& nomes() const { return nomes_; }
    // Null for a position outside the rows or fields.
    db::Variant valor(int linha, int coluna) const;
    void definirValor(int linha, int coluna, const db::Variant& valor);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList nomes_;
    std::vector<std::vector<db::Variant>> linhas_;
    int colunaSelecao_ = -1;
};

} // namespace dialogs
