#pragma once

#include "station/station_context.h"

#include <QString>
#include <deque>
#include <optional>
#include <stop_token>

namespace station {

// Waits without polling for the next whole message of a line controller (or reader) in its
// queue and takes it. A message whose trimmed text is empty or equals the last controller
// text taken (vControleValor) is passed over, so the same message never yields two boxes,
// also across a stop and start of the station; any other becomes vControleValor and is
// returned with its connection. When a stop is requested the messages already queued are
// still handed out, one per call, so a box that arrived is never left behind; nothing
// (and vControleValor untouched) once the queue is empty.
std::optional<MensagemRecebida> tomarMensagem(StationContext& contexto, std::stop_token parada,
                                              std::deque<MensagemRecebida> Recepcao::*fila,
                                              bool compararComAnterior = true);

} // namespace station
