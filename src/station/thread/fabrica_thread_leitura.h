#pragma once

#include "station/controle/controlador_estacao.h"
#include "station/thread/fabrica_entradas.h"

namespace library {
class Servicos;
}

namespace station {

// The line inputs and turn rules of this installation: the serial reader and scale, the
// "Aplipack" and "Torfresma" controllers over TCP, the "Asuan" conveyor through the OPC
// client library next to the host program, and the production rules.
ServicosLeitura servicosDaInstalacao(library::Servicos& instalacao);

// Runs made of the station's reading thread with these services.
FabricaCorpoLeitura fabricaThreadLeitura(ServicosLeitura servicos);

} // namespace station
