#pragma once

#include "station/ciclo/requisicoes_ciclo.h"

#include <functional>

namespace station {

struct ConsultasThread;

// The lot separation, order quantity control and sampling of an accepted box, for
// destinations that group a product's boxes of a day into separation lots: the box's
// order may be refused (ERROR_0021, or ERROR_0022 naming another order still short of its
// weight) before any lot is touched; otherwise the box joins the current lot or opens the
// next one, its pre-label gets its weight, lot and position, and the box may be set aside
// as a sample (ERROR_0020) or refused for an uncollected sample (ERROR_0018) after those
// writes. Runs on the reading thread with the thread's own queries, inside the box's
// transaction.
class SeparacaoLoteAmostragem final : public SeparacaoLote {
public:
    // Server date and time as a day count (library::DataHoraServidor unless a test fixes
    // it).
    using RelogioServidor = std::function<double()>;

    explicit SeparacaoLoteAmostragem(ConsultasThread& consultas, RelogioServidor relogio = {});

    void executar(const ContextoProducao& caixa, CamposLeitura& campos) override;

private:
    ConsultasThread& q_;
    RelogioServidor relogio_;
};

} // namespace station
