#pragma once

#include "station/autoteste/autoteste_linha.h"

#include <cstdio>

namespace library {
class Servicos;
}

namespace headless {

// The line's self-test for service staff (`station_host --self-test`): says what it waits
// for, runs the check and prints its table on `saida`. Returns the exit status: 0 when every
// device passed, 1 when one failed, 2 for a line the session may not run.
int autotesteLinha(library::Servicos& servicos, const station::OpcoesAutoteste& opcoes,
                   std::FILE* saida);

} // namespace headless
