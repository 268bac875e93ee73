/*
 * Keeps the production rows in the result sets they were fetched in, and works out the column
 * widths for the grid that shows them. carregar() replaces everything with a first page and
 * acrescentar() adds later ones, which the view asks for through canFetchMore(), fetchMore() and
 * the stored callback. data() reads a row through linha(), which finds its page with localizar()
 * and keeps the converted row in convertidas_, whose size is also the row count. The width
 * functions build on each other: minimums from the fonts, then the wished widths, then the fit to
 * the view.
 */
#include "ui/station/producao_grid_model.h"

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"
#include "platform/os/trim.h"
#include "station/ciclo/codigos_erro.h"
#include "station/formato_grade.h"

#include <QBrush>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace ui {

// kColunaMensagem (10) and kColunaLinha (11) count on this order, so a column put in before them
// means changing both. colunasResultado_ and the values of a converted row are indexed in the same
// order. The list is built once, so the captions are only marked for translation here and
// tituloColuna() looks them up each time.
const std::vector<ColunaGrade>& colunasGrade() {
    // Samples: the date-time, a 10-digit pre-label serial, a weight of up to 99 tonnes,
    // two-digit piece counts, a 10-digit order id and the 11-digit box number.
    static const std::vector<ColunaGrade> colunas{
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Registro")),
         QStringLiteral("data_criacao"), 142, false, false, QStringLiteral("00/00/0000 00:00:00")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Serial")),
         QStringLiteral("id_pre_etiqueta"), 61, false, true, QStringLiteral("0000000000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Produto")),
         QStringLiteral("codigo_produto"), 70, false, false, QStringLiteral("000000000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Descrição")),
         QStringLiteral("descproduto"),
         203,
         false,
         false,
         {}},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Peso Bruto")),
         QStringLiteral("peso"), 96, true, true, QStringLiteral("00.000,000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Tara")), QStringLiteral("tara"),
         65, true, true, QStringLiteral("00,000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Peso Liquido")),
         QStringLiteral("peso_liquido"), 105, true, true, QStringLiteral("00.000,000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Qtd")),
         QStringLiteral("qtd_pecas"), 54, false, true, QStringLiteral("000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "OP")), QStringLiteral("op"), 83,
         false, true, QStringLiteral("0000000000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Número")),
         QStringLiteral("numero_caixa"), 89, false, true, QStringLiteral("00000000000")},
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Mensagem")),
         QStringLiteral("mensagem"),
         117,
         false,
         false,
         {}},
        // Shown for the pseudo-line of every line only, next to the time.
        {QStringLiteral(QT_TRANSLATE_NOOP("ui::ProducaoGridModel", "Linha")),
         QStringLiteral("id_linha_producao"), 40, false, true, QStringLiteral("000")},
    };
    return colunas;
}

// Returns the first set of minimums whose sum fits, trying the longer message text before the
// shorter. Say the other columns need 800 pixels and the texts, with margin, 240 and 160: a view
// of 1000 refuses 1040 and takes 960, while at 900 both fail and the message falls back to its
// minimum from minimasDaFonte(). A width of 0 or less accepts the longer text at once.
std::vector<int> minimasParaLargura(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo,
                                    int disponivel, bool comLinha) {
    std::vector<int> minimas = minimasDaFonte(fonte, fonteTitulo);
    // A column that is not shown must not count in the sums below.
    if (!comLinha)
        minimas[kColunaLinha] = 0;
    // The message is what an operator reads a row for: it keeps room for an error's code
    // and its words while the other columns can give, and less only when they cannot.
    for (const QString& texto : {QStringLiteral("ERROR_0000: Peso abaixo do permitido"),
                                 QStringLiteral("ERROR_0000: Peso abaixo")}) {
        std::vector<int> tentativa = minimas;
        tentativa[kColunaMensagem] =
            std::max(tentativa[kColunaMensagem], fonte.horizontalAdvance(texto) + kMargemCelula);
        qint64 total = 0;
        for (int m : tentativa)
            total += m;
        if (disponivel <= 0 || total <= disponivel)
            return tentativa;
    }
    return minimas;
}

QString tituloColuna(const ColunaGrade& coluna) {
    return QCoreApplication::translate("ui::ProducaoGridModel", coluna.titulo.toUtf8().constData());
}

// A column without a sample still gets the room of seven digits. The caption is measured in its
// own font and in the session's language, so a long translation widens the minimum.
std::vector<int> minimasDaFonte(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo) {
    std::vector<int> minimas;
    for (const ColunaGrade& coluna : colunasGrade()) {
        const int texto = coluna.amostra.isEmpty()
                              ? fonte.horizontalAdvance(QStringLiteral("0000000"))
                              : fonte.horizontalAdvance(coluna.amostra);
        minimas.push_back(std::max(texto, fonteTitulo.horizontalAdvance(tituloColuna(coluna))) +
                          kMargemCelula);
    }
    return minimas;
}

// The scale never goes below 1: an average character of 9 pixels gives 9 / 6 = 1.5 and turns the
// 142 pixels of "Registro" into 213, while one of 5 leaves them at 142. The font's minimum then
// applies on top.
std::vector<int> largurasDaFonte(const QFontMetrics& fonte, const QFontMetrics& fonteTitulo) {
    const double fator = std::max(1.0, fonte.averageCharWidth() / kLarguraMediaDesenho);
    const std::vector<int> minimas = minimasDaFonte(fonte, fonteTitulo);
    std::vector<int> larguras;
    for (size_t i = 0; i < colunasGrade().size(); ++i)
        larguras.push_back(
            std::max(int(std::lround(colunasGrade()[i].largura * fator)), minimas[i]));
    return larguras;
}

// Widths 100, 80 and 60 with minimums 60, 70 and 50 in a view of 220 have to give up 20 pixels out
// of a slack of 60. The shares 13.3, 3.3 and 3.3 are cut to 13, 3 and 3, which makes 19, and the
// last column gives the missing pixel: 87, 77 and 56.
std::vector<int> largurasAjustadas(const std::vector<int>& larguras,
                                   const std::vector<int>& minimas, int disponivel) {
    std::vector<int> ajustadas = larguras;
    // Raising the widths to their minimums first keeps the slack of these columns at zero or more.
    // A column for which no minimum was passed is treated below as having a minimum of 1.
    for (size_t i = 0; i < ajustadas.size() && i < minimas.size(); ++i)
        ajustadas[i] = std::max(ajustadas[i], minimas[i]);
    if (ajustadas.empty() || disponivel <= 0)
        return ajustadas;
    qint64 total = 0;
    qint64 folga = 0;
    for (size_t i = 0; i < ajustadas.size(); ++i) {
        total += ajustadas[i];
        folga += ajustadas[i] - (i < minimas.size() ? minimas[i] : 1);
    }
    if (total <= disponivel) {
        ajustadas.back() += int(disponivel - total);
        return ajustadas;
    }
    const qint64 falta = total - disponivel;
    if (folga < falta) {
        for (size_t i = 0; i < ajustadas.size(); ++i)
            ajustadas[i] = i < minimas.size() ? minimas[i] : 1;
        return ajustadas;
    }
    // Each column gives in proportion to what it has above its minimum; what rounding
    // leaves over comes from the last columns that can still give.
    qint64 dado = 0;
    for (size_t i = 0; i < ajustadas.size(); ++i) {
        const int minima = i < minimas.size() ? minimas[i] : 1;
        // The division rounds down, so the shares together never exceed falta. folga cannot be
        // zero here: falta is at least 1, and a smaller slack has already returned above.
        const qint64 parte = falta * (ajustadas[i] - minima) / folga;
        ajustadas[i] -= int(parte);
        dado += parte;
    }
    // The test comes before the decrement, which lets an unsigned index run down to 0 and stop.
    for (size_t i = ajustadas.size(); i-- > 0 && dado < falta;) {
        const int minima = i < minimas.size() ? minimas[i] : 1;
        const qint64 parte = std::min<qint64>(falta - dado, ajustadas[i] - minima);
        ajustadas[i] -= int(parte);
        dado += parte;
    }
    return ajustadas;
}

// With a line spacing of 15 pixels a row may grow to 36.
int alturaMaximaLinha(const QFontMetrics& fonte) {
    return 2 * fonte.lineSpacing() + 6;
}

// The column lookups, which throw on a missing field, run before beginResetModel(), so a statement
// that lacks one leaves the rows on show untouched. A query that is not active empties the grid
// and leaves colunasResultado_ empty too, which makes acrescentar() do nothing.
void ProducaoGridModel::carregar(const db::Query& mainTable) {
    db::ResultSet resultado;
    std::vector<int> colunas;
    int mensagem = -1;
    if (mainTable.active()) {
        resultado = mainTable.rows();
        const auto coluna = [&resultado](const QString& campo) {
            const int indice = resultado.columnOf(campo);
            if (indice < 0)
                throw db::Error(QStringLiteral("Field '%1' not found").arg(campo));
            return indice;
        };
        for (const ColunaGrade& c : colunasGrade())
            colunas.push_back(coluna(c.campo));
        mensagem = coluna(QStringLiteral("mensagem"));
    }
    beginResetModel();
    paginas_.clear();
    inicioPagina_.clear();
    if (resultado.rowCount() > 0) {
        inicioPagina_.push_back(0);
        paginas_.push_back(std::move(resultado));
    }
    colunasResultado_ = std::move(colunas);
    colunaMensagem_ = mensagem;
    // One empty slot per row: nothing is converted yet, but rowCount() is already right.
    convertidas_.assign(paginas_.empty() ? 0 : size_t(paginas_.front().rowCount()), std::nullopt);
    // Off after every load, so setHaMais() has to be called after carregar() and not before it.
    haMais_ = false;
    endResetModel();
}

void ProducaoGridModel::acrescentar(const db::Query& pagina) {
    if (!pagina.active() || colunasResultado_.empty())
        return;
    db::ResultSet resultado = pagina.rows();
    if (resultado.rowCount() == 0)
        return;
    // The page must read like the first one: same columns in the same places.
    for (size_t c = 0; c < colunasGrade().size(); ++c) {
        // Positions are compared, not just names, because linha() reads all pages through the one
        // colunasResultado_ of the first load.
        if (resultado.columnOf(colunasGrade()[c].campo) != colunasResultado_[c])
            throw db::Error(QStringLiteral("Field '%1' not found").arg(colunasGrade()[c].campo));
    }
    // Read before anything grows, as the view is told of the new rows by their final numbers: 50
    // rows after 200 are announced as 200 to 249.
    const int primeira = rowCount();
    beginInsertRows({}, primeira, primeira + resultado.rowCount() - 1);
    inicioPagina_.push_back(primeira);
    convertidas_.resize(convertidas_.size() + size_t(resultado.rowCount()));
    paginas_.push_back(std::move(resultado));
    endInsertRows();
}

bool ProducaoGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && haMais_ && proximaPagina_;
}

void ProducaoGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Asked for again only by a later page that was full.
    haMais_ = false;
    // The flag is cleared before this call because the callback may set it again; clearing it
    // afterwards would lose that answer.
    proximaPagina_();
}

// Finds the first page that starts after the row and steps back one. With pages starting at 0, 200
// and 400, row 200 gives the second page and its row 0, and row 199 the first page and its row
// 199. The row must exist: with no pages there is nothing to step back to.
std::pair<const db::ResultSet*, int> ProducaoGridModel::localizar(int linha) const {
    const auto depois = std::upper_bound(inicioPagina_.begin(), inicioPagina_.end(), linha);
    const size_t pagina = size_t(depois - inicioPagina_.begin()) - 1;
    return {&paginas_.at(pagina), linha - inicioPagina_[pagina]};
}

// Reads straight from the page and neither converts nor caches the row. A row out of range or an
// unknown field gives a default Variant.
db::Variant ProducaoGridModel::campo(int linha, const QString& nome) const {
    if (linha < 0 || linha >= rowCount())
        return {};
    const auto [pagina, indice] = localizar(linha);
    const int coluna = pagina->columnOf(nome);
    return coluna < 0 ? db::Variant() : pagina->value(indice, coluna);
}

// The cache is mutable so that this const method can fill it on a row's first use. The reference
// holds only until carregar() or acrescentar() changes convertidas_. An index past the end throws
// from at().
const ProducaoGridModel::Linha& ProducaoGridModel::linha(int indice) const {
    std::optional<Linha>& convertida = convertidas_.at(size_t(indice));
    if (!convertida) {
        Linha nova;
        nova.valores.reserve(colunasResultado_.size());
        const auto [pagina, linhaPagina] = localizar(indice);
        for (const int coluna : colunasResultado_)
            nova.valores.push_back(pagina->value(linhaPagina, coluna));
        nova.cor = station::corDaMensagem(pagina->value(linhaPagina, colunaMensagem_));
        convertida = std::move(nova);
    }
    return *convertida;
}

int ProducaoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(convertidas_.size());
}

int ProducaoGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(colunasGrade().size());
}

// Unlike campo(), this knows only the grid's own fields and goes through linha(), so it converts
// the row if that has not been done.
db::Variant ProducaoGridModel::valor(int indice, const QString& campo) const {
    const auto& colunas = colunasGrade();
    for (size_t c = 0; c < colunas.size(); ++c) {
        if (colunas[c].campo == campo)
            return linha(indice).valores.at(c);
    }
    return {};
}

QVariant ProducaoGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Linha& convertida = linha(index.row());
    const ColunaGrade& coluna = colunasGrade()[index.column()];
    const db::Variant& v = convertida.valores[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A failure row whose text was lost still says it is a failure.
        if (index.column() == kColunaMensagem && platform::trim(v.toString()).isEmpty())
            return station::erros::ERROR_9999;
        // Placed after the message test, so that a null message reaches that test instead of
        // turning into a blank cell here.
        if (v.isNull())
            return QString();
        if (coluna.peso)
            return station::formatarPeso(v);
        if (v.kind() == db::Variant::Kind::DateTime || v.kind() == db::Variant::Kind::Date)
            return platform::dateTimeToStr(v.toDateTime());
        return v.toString();
    case Qt::ToolTipRole:
        // A row shows at most two lines; the whole text is one hover away.
        if (coluna.numero || (v.isNull() && index.column() != kColunaMensagem))
            return {};
        // Asking for the display text keeps the tooltip the same as the cell, with the stand-by
        // error code for a blank message included.
        return data(index, Qt::DisplayRole);
    case Qt::TextAlignmentRole:
        if (coluna.numero)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        switch (convertida.cor) {
        case station::CorMensagem::CaixaJaUtilizada:
            return QBrush(station::corERROR_0005);
        case station::CorMensagem::ErroGeral:
            return QBrush(station::corERROR_9999);
        case station::CorMensagem::Amostra:
            return QBrush(station::corERROR_0020);
        case station::CorMensagem::Padrao:
            return {};
        }
        return {};
    default:
        return {};
    }
}

// A number's caption is right-aligned like its figures; for the other columns the view's own
// default applies.
QVariant ProducaoGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const ColunaGrade& coluna = colunasGrade()[section];
    if (role == Qt::DisplayRole)
        return tituloColuna(coluna);
    if (role == Qt::TextAlignmentRole && coluna.numero)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Enabled but neither selectable nor editable, so cells can be read and hovered over but not
// picked or typed in.
Qt::ItemFlags ProducaoGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
