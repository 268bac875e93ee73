#include "station/thread/fabrica_thread_leitura.h"

#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/entrada_linha.h"
#include "station/thread/t_thread_leitura.h"

namespace station {

ServicosLeitura servicosDaInstalacao() {
    ServicosLeitura servicos;
    servicos.processador = [](StationContext& contexto, ConsultasThread& consultas) {
        return std::make_unique<CicloProducao>(contexto, consultas);
    };
    return servicos;
}

FabricaCorpoLeitura fabricaThreadLeitura(ServicosLeitura servicos) {
    return [servicos = std::move(servicos)](
               std::shared_ptr<StationContext> contexto) -> std::unique_ptr<CorpoLeitura> {
        return std::make_unique<TThreadLeitura>(std::move(contexto), servicos);
    };
}

} // namespace station
