#include "station/thread/fabrica_thread_leitura.h"

#include "station/ciclo/processador_turno.h"
#include "station/leitura/entrada_asuan.h"
#include "station/leitura/entrada_linha.h"
#include "station/thread/t_thread_leitura.h"

#include <QCoreApplication>

namespace station {

ServicosLeitura servicosDaInstalacao() {
    ServicosLeitura servicos;
    // The OPC client library is looked for next to the host program.
    servicos.asuan = [](StationContext& contexto, ConsultasThread& consultas,
                        CamposLeitura& campos) {
        return criarEntradaAsuan(contexto, consultas, campos,
                                 QCoreApplication::applicationDirPath());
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
