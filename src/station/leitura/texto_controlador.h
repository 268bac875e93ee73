#pragma once

#include "station/station_context.h"

#include <QString>
#include <optional>
#include <stop_token>

namespace station {

// Waits without polling until the trimmed text of a line controller's reception field is
// not empty and differs from the last controller text taken (vControleValor), then takes
// it: vControleValor becomes that text, so the same message never yields two boxes, also
// across a stop and start of the station. Nothing (and vControleValor untouched) when a
// stop is requested first.
std::optional<QString> tomarTextoControlador(StationContext& contexto, std::stop_token parada,
                                             QString Recepcao::*campo);

} // namespace station
