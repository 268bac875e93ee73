#pragma once

#include "station/leitura/tipo_equipamento.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace station {

class EntradaLinha;
class StationContext;
struct CamposLeitura;
struct ConsultasThread;

// What a line input is made from: the run's context, the reading thread's queries and
// fields, and where the line's controller is (host and port from the line's record; unused
// by the kinds that find their devices otherwise).
struct OrigemEquipamento {
    StationContext& contexto;
    ConsultasThread& consultas;
    CamposLeitura& campos;
    QString host;
    int porta = 0;
};

// Makes the line input of a kind of equipment. Makers run in the main thread while a run is
// created and open their devices there; tests register makers that reach the simulators.
// A new kind of equipment is one EntradaLinha class and one registration.
class FabricaEquipamentos {
public:
    using Criador = std::function<std::unique_ptr<EntradaLinha>(const OrigemEquipamento&)>;

    FabricaEquipamentos& registrar(TipoEquipamento tipo, Criador criador);
    bool conhece(TipoEquipamento tipo) const;
    // Raises, naming the equipment, when no maker is registered for the kind.
    std::unique_ptr<EntradaLinha> criar(TipoEquipamento tipo,
                                        const OrigemEquipamento& origem) const;

private:
    std::map<TipoEquipamento, Criador> criadores_;
};

} // namespace station
