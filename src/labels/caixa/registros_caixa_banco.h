#pragma once

#include "labels/geracao/passos_etiqueta.h"
#include "labels/registro/etiqueta.h"

#include <stdexcept>

namespace labels {

// The stock records of a label's box on the suite's database: the box itself with its
// reprocessing, internal labels and production-log row, its slaughter lots, its shelf
// position, and the undo of all of them when the label is not printed. Each step writes
// in one transaction of its own under the connection's lock; an operator message is
// shown only after that transaction has ended, so the screen never waits on the lock.
class RegistrosCaixaBanco : public RegistrosCaixa {
public:
    void GerarLoteEntrada(ContextoEtiqueta& contexto) override;
    void AtualizarLoteAbate(ContextoEtiqueta& contexto) override;
    bool AtualizarPrateleira(ContextoEtiqueta& contexto) override;
    void DesfazerLoteEntrada(ContextoEtiqueta& contexto, const QString& motivo) override;
};

// The production-log text of a label's box: the pre-label reading, its pieces in two
// digits and the net weight in grams ("ABC%12%10500g").
QString stringPlcEtiqueta(const TEtiqueta& etiqueta);

// The error that abandons a label run after a box step failed and was undone; the
// operator has already seen its message.
class FalhaRegistroCaixa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace labels
