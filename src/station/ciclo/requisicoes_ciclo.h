#pragma once

#include <QString>

namespace station {

struct CamposLeitura;
struct ContextoProducao;

// The label requests of the cycle. The box label is asked for after the booked box is
// committed; a failed label leaves its error text in campos.vERRO, which sends the box
// through the rejection path as well. The error label is asked for after the rejected
// box's production-log row is committed.
class EtiquetasCiclo {
public:
    virtual ~EtiquetasCiclo() = default;
    virtual void RotinaImpressao(int qtd, const QString& numeroCaixa, const ContextoProducao& caixa,
                                 CamposLeitura& campos) = 0;
    virtual bool ImpressaoErro(int qtd, double idioma, const QString& chaveProducaoAutomatica) = 0;
};

// The lot separation and sampling rules of an accepted box, run inside the box's
// transaction on the shared connection (its lock is held: they must not wait for another
// thread's statement, nor take the window's queries' lock). They may update the box's
// separation lot and pre-label and may set campos.vERRO.
class SeparacaoLote {
public:
    virtual ~SeparacaoLote() = default;
    virtual void executar(const ContextoProducao& caixa, CamposLeitura& campos) = 0;
};

} // namespace station
