#include "ui/station/producao_grid_model.h"

#include "platform/db/query.h"
#include "platform/os/format_settings.h"
#include "station/cor_mensagem.h"
#include "station/formato_grade.h"

#include <QBrush>
#include <algorithm>

namespace ui {

const std::vector<ColunaGrade>& colunasGrade() {
    static const std::vector<ColunaGrade> colunas{
        {QStringLiteral("Registro"), QStringLiteral("data_criacao"), 142, false},
        {QStringLiteral("Serial"), QStringLiteral("id_pre_etiqueta"), 61, false},
        {QStringLiteral("Produto"), QStringLiteral("codigo_produto"), 70, false},
        {QStringLiteral("Descrição"), QStringLiteral("descproduto"), 203, false},
        {QStringLiteral("Peso Bruto"), QStringLiteral("peso"), 96, true},
        {QStringLiteral("Tara"), QStringLiteral("tara"), 65, true},
        {QStringLiteral("Peso Liquido"), QStringLiteral("peso_liquido"), 105, true},
        {QStringLiteral("Qtd"), QStringLiteral("qtd_pecas"), 54, false},
        {QStringLiteral("OP"), QStringLiteral("op"), 83, false},
        {QStringLiteral("Número"), QStringLiteral("numero_caixa"), 89, false},
        {QStringLiteral("Mensagem"), QStringLiteral("mensagem"), 117, false},
    };
    return colunas;
}

std::vector<int> largurasAjustadas(const std::vector<int>& larguras, int disponivel) {
    std::vector<int> ajustadas = larguras;
    if (larguras.empty() || disponivel <= 0)
        return ajustadas;
    qint64 total = 0;
    for (int l : larguras)
        total += l;
    if (total <= 0)
        return ajustadas;
    int usado = 0;
    if (disponivel < total) {
        for (size_t i = 0; i < ajustadas.size(); ++i) {
            ajustadas[i] = std::max(1, int(qint64(larguras[i]) * disponivel / total));
            usado += ajustadas[i];
        }
    } else {
        usado = int(total);
    }
    ajustadas.back() = std::max(1, ajustadas.back() + disponivel - usado);
    return ajustadas;
}

void ProducaoGridModel::carregar(db::Query& mainTable) {
    beginResetModel();
    linhas_.clear();
    if (mainTable.active()) {
        linhas_.reserve(mainTable.recordCount());
        for (mainTable.first(); !mainTable.eof(); mainTable.next()) {
            Linha linha;
            for (const ColunaGrade& coluna : colunasGrade())
                linha.valores.push_back(mainTable.fieldByName(coluna.campo).value());
            linha.mensagem = mainTable.fieldByName(QStringLiteral("mensagem")).value();
            linhas_.push_back(std::move(linha));
        }
        mainTable.first();
    }
    endResetModel();
}

int ProducaoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ProducaoGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(colunasGrade().size());
}

const db::Variant& ProducaoGridModel::valor(int linha, const QString& campo) const {
    const auto& colunas = colunasGrade();
    for (size_t c = 0; c < colunas.size(); ++c) {
        if (colunas[c].campo == campo)
            return linhas_.at(linha).valores.at(c);
    }
    static const db::Variant nulo;
    return nulo;
}

QVariant ProducaoGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Linha& linha = linhas_[index.row()];
    const ColunaGrade& coluna = colunasGrade()[index.column()];
    const db::Variant& v = linha.valores[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        if (coluna.peso)
            return station::formatarPeso(v);
        if (v.kind() == db::Variant::Kind::DateTime || v.kind() == db::Variant::Kind::Date)
            return platform::dateTimeToStr(v.toDateTime());
        return v.toString();
    case Qt::TextAlignmentRole:
        if (coluna.peso)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        switch (station::corDaMensagem(linha.mensagem)) {
        case station::CorMensagem::CaixaJaUtilizada:
            return QBrush(station::corERROR_0005);
        case station::CorMensagem::ErroGeral:
            return QBrush(station::corERROR_9999);
        case station::CorMensagem::Padrao:
            return {};
        }
        return {};
    default:
        return {};
    }
}

QVariant ProducaoGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const ColunaGrade& coluna = colunasGrade()[section];
    if (role == Qt::DisplayRole)
        return coluna.titulo;
    if (role == Qt::TextAlignmentRole && coluna.peso)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ProducaoGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
