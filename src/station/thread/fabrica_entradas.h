#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace station {

class EntradaLinha;
class ProcessadorTurno;
class StationContext;
struct CamposLeitura;
struct ConsultasThread;

// How a run gets its line input and the rules of its turns. Each maker runs in the main
// thread while the run is created and opens its devices there; tests point them at the
// simulators or replace them.
struct ServicosLeitura {
    // Serial pre-label reader and scale (every supplier other than the three below).
    std::function<std::unique_ptr<EntradaLinha>(StationContext&, ConsultasThread&, CamposLeitura&)>
        leitorBalanca;
    // "Aplipack": the station connects to the line controller at host:porta.
    std::function<std::unique_ptr<EntradaLinha>(StationContext&, ConsultasThread&, CamposLeitura&,
                                                const QString& host, int porta)>
        aplipack;
    // "Torfresma": the line controller connects to the station listening on porta.
    std::function<std::unique_ptr<EntradaLinha>(StationContext&, ConsultasThread&, CamposLeitura&,
                                                int porta)>
        torfresma;
    // "Asuan": the conveyor controller behind the OPC client library.
    std::function<std::unique_ptr<EntradaLinha>(StationContext&, ConsultasThread&, CamposLeitura&)>
        asuan;
    // The checks and recording of each box.
    std::function<std::unique_ptr<ProcessadorTurno>(StationContext&, ConsultasThread&)> processador;
};

} // namespace station
