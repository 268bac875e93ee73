#pragma once

#include "station/acompanhamento/contagem_caixas.h"
#include "station/acompanhamento/evento_estacao.h"
#include "station/ciclo/resultado_caixa.h"

#include <QJsonObject>
#include <QString>

namespace station {

// The journal's line of one box and of one station event, for service staff and log
// shippers: the same facts as text ("caixa linha=3 pre_etiqueta=... ") and as a JSON object
// ({"event":"box","line":3,...}). Neither carries the time: the log line's stamp does.

// `contagem` (may be null): the day's counts after the box, appended to the line.
QString textoCaixa(const ResultadoCaixa& caixa, const ContagemCaixas* contagem = nullptr);
QJsonObject jsonCaixa(const ResultadoCaixa& caixa, const ContagemCaixas* contagem = nullptr);

QString textoEvento(const EventoEstacao& evento);
QJsonObject jsonEvento(const EventoEstacao& evento);

// "impressa", "falhou", "erro_impressa", "erro_falhou", "nenhuma".
QString nomeEtiqueta(EtiquetaCaixa etiqueta);
// A stop or restart after a failure, a device going down: warnings; the rest information.
bool eventoDeAviso(const EventoEstacao& evento);

} // namespace station
