/*
 * Sets the box's dates from the product's detail row where it holds them, and from the server
 * clock otherwise. janela_ and Q_DetalhesProduto are read as they stand, so both must be filled
 * before the call.
 */
#include "platform/os/format_settings.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"

#include <cmath>

namespace station {

QDate diaProducao(double agoraServidor, const QString& horaInicioDia,
                  const QString& horaTransacao) {
    // Zero-padded times sort as text in clock order; an empty start hour turns the shift off. With
    // start "05:00", 45000.1 at "02:24" becomes 44999.1, floored to day 44999.
    const double dia = !horaInicioDia.isEmpty() && horaTransacao < horaInicioDia ? agoraServidor - 1
                                                                                 : agoraServidor;
    return platform::fromDayCount(std::floor(dia)).date();
}

void CicloProducao::CalculaDatasProducao(CamposLeitura& campos) {
    caixa_.tipo_movimento = janela_.producao.toFloat();
    const double agora = this->agora();
    campos.data_producao = diaProducao(agora, janela_.hora_inicio_dia, janela_.hora_transacao);

    const db::Query& detalhes = q_.Q_DetalhesProduto;
    const bool aberta = detalhes.active();
    const db::Variant producaoItem = valorCampo(detalhes, QStringLiteral("data_producao"));
    if (aberta && !producaoItem.isNull())
        campos.data_producao = producaoItem;

    const db::Variant abate = valorCampo(detalhes, QStringLiteral("DATA_ABATE"));
    // The fallback is the unshifted clock, so before the start hour it is a day later than the
    // computed production day.
    caixa_.data_abate = abate.isNull() ? db::Variant(platform::fromDayCount(agora)) : abate;

    const db::Variant etiquetaItem = valorCampo(detalhes, QStringLiteral("data_etiqueta"));
    if (aberta && !etiquetaItem.isNull())
        caixa_.data_impressa = etiquetaItem;
    else if (aberta && !producaoItem.isNull())
        caixa_.data_impressa = producaoItem;
    else
        caixa_.data_impressa = campos.data_producao;

    // Taken last, so an item's own production date also moves this base.
    caixa_.p_data = platform::toDayCount(campos.data_producao.toDateTime());
}

} // namespace station
