#pragma once

#include "labels/geracao/contexto_etiqueta.h"
#include "labels/geracao/dono_etiquetas.h"
#include "labels/geracao/execucao_etiqueta.h"

#include <functional>
#include <memory>

namespace labels {

// The worker that turns one label request into labels and the records that go with
// them. One per request: it starts at once on a thread of the requester's DonoEtiquetas,
// frees itself when done, and reports its end through the ExecucaoEtiqueta its creator got
// back; the owner's stop request stops it before its next label. Runs printing straight to a port
// take the process's print lock for their whole length; runs through the print queue do not.
class TGeraEtiquetaTesteira {
public:
    // Copies the request and starts the run on a thread of `dono`. Both station requesters
    // pass etqInterna false.
    static std::shared_ptr<ExecucaoEtiqueta>
    CriarEtq(const TEtiqueta& etq, bool etqInterna,
             std::shared_ptr<const ServicosEtiqueta> servicos, DonoEtiquetas& dono);

private:
    TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna,
                          std::shared_ptr<const ServicosEtiqueta> servicos);

    void Execute();
    void PrepararImpressao();
    // True when the label was valid and printed (or needed no print).
    bool imprimirUmaEtiqueta();
    void segundaVia(int valor, bool registrarMotivo);
    // Runs `fn` on the main thread when the request has screen objects to update; a request
    // without any (the station's) does not wait for a main thread that may be busy.
    void naTela(const std::function<void()>& fn) const;

    void IniciarBarraStatus();
    void IniciarBarraProgressao();
    void AvancarBarraProgressao();
    void AtualizarBarraStatus();
    void AtualizarRastreabilidade();
    void AtualizarResumo();
    void AtualizarBuscaPallet();
    void AtualizarSaldoProducao();
    void MostrarConfirmaPesagem();
    void OcultarConfirmaPesagem();

    ContextoEtiqueta contexto_;
    TEtiqueta& etiqueta;
    std::shared_ptr<ExecucaoEtiqueta> execucao_;
    // The first failed label's reason.
    QString motivoFalha_;
};

} // namespace labels
