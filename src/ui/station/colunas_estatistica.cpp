#include "ui/station/colunas_estatistica.h"

#include "platform/os/format_float.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {
QString peso(const std::optional<double>& kg) {
    return kg ? platform::formatFloatGrouped(*kg, 3) : QStringLiteral("-");
}
} // namespace

QStringList titulosEstatistica() {
    return {QStringLiteral("Turno"),
            QStringLiteral("Período"),
            QStringLiteral("Aceitas"),
            QStringLiteral("Rejeitadas"),
            QStringLiteral("Caixas/h"),
            QStringLiteral("Peso líq. médio (kg)"),
            QStringLiteral("Sobrepeso total (kg)"),
            QStringLiteral("Sobrepeso/caixa (kg)"),
            QStringLiteral("Amostras")};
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
    std::map<QString, LinhaRejeicao> porCodigo;
    for (std::size_t t = 0; t < turnos.size(); ++t) {
        for (const auto& [codigo, quantidade] : turnos[t].rejeitadasPorCodigo) {
            LinhaRejeicao& linha = porCodigo[codigo];
            linha.codigo = codigo;
            linha.porTurno.resize(turnos.size());
            linha.porTurno[t] += quantidade;
            linha.total += quantidade;
        }
    }
    std::vector<LinhaRejeicao> linhas;
    for (auto& [codigo, linha] : porCodigo)
        linhas.push_back(std::move(linha));
    std::stable_sort(
        linhas.begin(), linhas.end(),
        [](const LinhaRejeicao& a, const LinhaRejeicao& b) { return a.total > b.total; });
    return linhas;
}

} // namespace ui
