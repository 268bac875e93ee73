/*
 * Turns shift statistics into the texts of two tables. Titles and cells of the first are separate
 * lists matched only by position, so a column added, removed or moved in one needs the same change
 * in the other. The second table regroups rejections from per shift to per code, with one count
 * for each shift in the order given.
 */
#include "ui/station/colunas_estatistica.h"

#include "platform/os/format_float.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

namespace ui {

namespace {
// The texts reach translate through a variable, which the extraction tool cannot read, so each
// literal is marked with QT_TRANSLATE_NOOP under this same context.
QString traduzido(const char* texto) {
    return QCoreApplication::translate("ui::ColunasEstatistica", texto);
}

// A missing weight shows as "-", while a measured zero still shows as a number with three
// decimals.
QString peso(const std::optional<double>& kg) {
    return kg ? platform::formatFloatGrouped(*kg, 3) : QStringLiteral("-");
}
} // namespace

QStringList titulosEstatistica() {
    return {traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Turno")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Período")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Aceitas")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Rejeitadas")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Caixas/h")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Peso líq. médio (kg)")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Sobrepeso total (kg)")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Sobrepeso/caixa (kg)")),
            traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Amostras"))};
}

QStringList colunasEstatistica(const station::EstatisticaTurno& e) {
    const QString formatoHora = QStringLiteral("dd/MM hh:mm");
    // Giveaway over boxes without a standard weight cannot be told; it shows as "-".
    const std::optional<double> sobrepesoTotal =
        e.caixasComNominal > 0 ? std::optional<double>(e.sobrepesoTotal) : std::nullopt;
    return {e.turno.nome,
            e.inicio.toString(formatoHora) + QStringLiteral(" - ") + e.fim.toString(formatoHora),
            QString::number(e.aceitas),
            QString::number(e.rejeitadas),
            platform::formatFloatGrouped(e.caixasPorHora, 1),
            peso(e.pesoLiquidoMedio),
            peso(sobrepesoTotal),
            peso(e.sobrepesoMedio),
            QString::number(e.amostras)};
}

std::vector<LinhaRejeicao>
rejeicoesPorCodigo(const std::vector<station::EstatisticaTurno>& turnos) {
    // Keyed by the untranslated code, so grouping and the order of the keys do not depend on the
    // language.
    std::map<QString, LinhaRejeicao> porCodigo;
    for (std::size_t t = 0; t < turnos.size(); ++t) {
        for (const auto& [codigo, quantidade] : turnos[t].rejeitadasPorCodigo) {
            LinhaRejeicao& linha = porCodigo[codigo];
            // The failures without a code are named by the statement, in Portuguese.
            linha.codigo = codigo == QLatin1String("Outros")
                               ? traduzido(QT_TRANSLATE_NOOP("ui::ColunasEstatistica", "Outros"))
                               : codigo;
            // Sizes the row for all shifts on its first use and changes nothing later. With three
            // shifts and a code found only in the third, 4 times, the row becomes 0, 0, 4 with
            // total 4.
            linha.porTurno.resize(turnos.size());
            linha.porTurno[t] += quantidade;
            linha.total += quantidade;
        }
    }
    std::vector<LinhaRejeicao> linhas;
    for (auto& [codigo, linha] : porCodigo)
        linhas.push_back(std::move(linha));
    // Largest total first; being stable, the sort leaves ties in the map's code order. Totals A 5,
    // B 5 and C 9 come out as C, A, B.
    std::stable_sort(
        linhas.begin(), linhas.end(),
        [](const LinhaRejeicao& a, const LinhaRejeicao& b) { return a.total > b.total; });
    return linhas;
}

} // namespace ui
