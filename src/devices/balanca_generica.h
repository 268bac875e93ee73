#pragma once

#include "devices/balanca.h"
#include "devices/parametrizacao_periferico.h"

namespace devices {

// The scale parser set up from a peripheral record as the station sets up its generic
// routine ("G"): stability mark, weight field, decimals, weight checks, the "Prt1"
// protocol, buffer size and start character. The weighing modes S and B stay as they are.
void configurarBalancaGenerica(TBalanca& balanca, const TParametrizacaoPeriferico& p);

} // namespace devices
