#pragma once

#include "labels/geracao/passos_etiqueta.h"

#include <functional>

namespace labels {

// Box numbering and the checks of a label against its order, product, dates and the
// traceability of its raw material, on the suite's database.
class ValidacaoEtiquetaBanco : public ValidacaoEtiqueta {
public:
    // `relogio` gives the server's current date-time as a day count; by default the
    // database's clock.
    explicit ValidacaoEtiquetaBanco(std::function<double()> relogio = {});

    QString GeraNumeroCaixaEtiqueta(ContextoEtiqueta& contexto) override;
    void ValidarEtiqueta(ContextoEtiqueta& contexto) override;

private:
    std::function<double()> relogio_;
};

} // namespace labels
