#pragma once

#include <QString>

namespace labels {

class ContextoEtiqueta;

// The steps a label run calls for each label. Each works on the run's own state: the
// thread's copy of the request and its flags.

// Box numbering and validation.
class ValidacaoEtiqueta {
public:
    virtual ~ValidacaoEtiqueta() = default;
    // A new box number, or empty when none can be built; refreshes codigoFabricaCodBar.
    virtual QString GeraNumeroCaixaEtiqueta(ContextoEtiqueta& contexto) = 0;
    // Clears contexto.validouEtq (with its message) when a check fails.
    virtual void ValidarEtiqueta(ContextoEtiqueta& contexto) = 0;
};

// The stock records of a label's box and their undo.
class RegistrosCaixa {
public:
    virtual ~RegistrosCaixa() = default;
    virtual void GerarLoteEntrada(ContextoEtiqueta& contexto) = 0;
    virtual void AtualizarLoteAbate(ContextoEtiqueta& contexto) = 0;
    virtual bool AtualizarPrateleira(ContextoEtiqueta& contexto) = 0;
    // Removes what the label's steps created; database errors reach the caller.
    virtual void DesfazerLoteEntrada(ContextoEtiqueta& contexto, const QString& motivo) = 0;
};

// The printing of one label with the request's main or secondary layout.
class ImpressaoEtiqueta {
public:
    virtual ~ImpressaoEtiqueta() = default;
    // True when the label was printed (or there was nothing to print).
    virtual bool ImprimirEtiqueta(ContextoEtiqueta& contexto, bool secundaria) = 0;
};

} // namespace labels
