#pragma once

#include "labels/geracao/servicos_etiqueta.h"

#include <memory>

namespace library {
class Servicos;
}

namespace labels {

// The label steps of this installation: numbering and validation, box records and their
// undo on the suite's database, layouts printed through the print system (CUPS), ports and
// files. Screen hand-off and messages are the defaults: the application's main
// thread and the process's operator messages.
std::shared_ptr<const ServicosEtiqueta> servicosEtiquetaDaInstalacao(library::Servicos& instalacao);

} // namespace labels
