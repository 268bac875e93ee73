#pragma once

#include "station/leitura/fabrica_equipamentos.h"

#include <functional>
#include <memory>

namespace station {

class ProcessadorTurno;
class StationContext;
struct ConsultasThread;

// How a run gets its line input and the rules of its turns. The makers run in the main
// thread while the run is created; tests point them at the simulators or replace them.
struct ServicosLeitura {
    // One maker per kind of line equipment, chosen by the line's supplier.
    FabricaEquipamentos equipamentos;
    // The checks and recording of each box.
    std::function<std::unique_ptr<ProcessadorTurno>(StationContext&, ConsultasThread&)> processador;
};

} // namespace station
