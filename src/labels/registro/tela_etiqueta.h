#pragma once

#include <QString>

namespace labels {

// The requester's screen objects a label run refreshes. The run touches them only inside
// calls it has the main thread execute, so these are implemented by the window layer (or
// by nothing: every reference in a label request may be empty).

class BarraProgressaoEtiqueta {
public:
    virtual ~BarraProgressaoEtiqueta() = default;
    virtual void definirMaximo(int maximo) = 0;
    virtual void definirPosicao(int posicao) = 0;
    virtual int posicao() const = 0;
};

class BarraStatusEtiqueta {
public:
    virtual ~BarraStatusEtiqueta() = default;
    // Clears the bar's panels and shows one simple text.
    virtual void definirTexto(const QString& texto) = 0;
};

// A dataset of the requester's screen that a run closes and reopens after every label.
class ConjuntoTela {
public:
    virtual ~ConjuntoTela() = default;
    virtual void fechar() = 0;
    virtual void abrir() = 0;
};

// The production-balance dataset, reopened on the product row it showed.
class ConjuntoSaldoProducao : public ConjuntoTela {
public:
    virtual QString codigoProdutoAtual() const = 0;
    // Moves to the first row of that product; false when there is none.
    virtual bool localizar(const QString& codigoProduto) = 0;
    virtual bool vazio() const = 0;
};

class PainelConfirmacao {
public:
    virtual ~PainelConfirmacao() = default;
    virtual void mostrar() = 0;
    virtual void ocultar() = 0;
};

} // namespace labels
