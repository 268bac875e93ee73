#pragma once

#include "labels/geracao/dono_etiquetas.h"
#include "labels/geracao/servicos_etiqueta.h"
#include "labels/registro/etiqueta.h"
#include "station/ciclo/requisicoes_ciclo.h"

#include <memory>

namespace station {

class StationContext;
struct ConsultasThread;

// The station's two label requests: the label of a booked box and the error label of a
// rejected one. Each fills a label request, hands it to a label run and waits for the run
// to end; the reading thread does nothing else meanwhile.
class EtiquetasEstacao final : public EtiquetasCiclo {
public:
    EtiquetasEstacao(StationContext& contexto, ConsultasThread& consultas,
                     std::shared_ptr<const labels::ServicosEtiqueta> servicos);

    // A label that did not come out leaves ERROR_9992 (with " - " and the reason, when
    // the run gave one) in campos.vERRO; the cycle's rejection path takes the booking back
    // and writes the box's one error row.
    void RotinaImpressao(int qtd, const QString& numeroCaixa, const ContextoProducao& caixa,
                         CamposLeitura& campos) override;
    // True when the label run ran to its end.
    bool ImpressaoErro(int qtd, double idioma, const QString& NumeroCaixa) override;
    // Why the last request's label did not come out (empty when it did), for the box's
    // production-log row.
    const QString& motivoFalha() const { return motivoFalha_; }

    // The request of a booked box's label.
    labels::TEtiqueta etiquetaDaCaixa(int qtd, const QString& numeroCaixa,
                                      const ContextoProducao& caixa, const CamposLeitura& campos);
    // The request of a rejected box's error label.
    labels::TEtiqueta etiquetaDeErro(int qtd, double idioma, const QString& NumeroCaixa);
    // The layout of the box's label: the order item's (or its reprocess layout), else the
    // material's active one; 0 when there is none (the run then reports that layout 0
    // does not exist).
    double BuscaLayout(const ContextoProducao& caixa);

private:
    // Runs the request and waits for its end; true when every label came out.
    bool executar(const labels::TEtiqueta& etiqueta);

    StationContext& contexto_;
    ConsultasThread& q_;
    std::shared_ptr<const labels::ServicosEtiqueta> servicos_;
    QString motivoFalha_;
    // Last, so that its label threads are joined before anything they were handed goes.
    labels::DonoEtiquetas dono_;
};

} // namespace station
