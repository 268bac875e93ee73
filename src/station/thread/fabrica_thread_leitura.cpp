#include "station/thread/fabrica_thread_leitura.h"

#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/entrada_asuan.h"
#include "station/leitura/entrada_leitor_balanca.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/entrada_torfresma.h"
#include "station/station_context.h"
#include "station/thread/t_thread_leitura.h"

#include <QCoreApplication>

namespace station {

ServicosLeitura servicosDaInstalacao() {
    ServicosLeitura servicos;
    servicos.leitorBalanca = [](StationContext& contexto, ConsultasThread& consultas,
                                CamposLeitura& campos) -> std::unique_ptr<EntradaLinha> {
        const ConfiguracaoLeitorBalanca configuracao{qint32(contexto.linhaAtual().codigo_empresa)};
        return criarEntradaLeitorBalanca(contexto, consultas, campos, configuracao);
    };
    servicos.aplipack = [](StationContext& contexto, ConsultasThread& consultas, CamposLeitura&,
                           const QString& host, int porta) -> std::unique_ptr<EntradaLinha> {
        return criarEntradaAplipack(contexto, consultas, {host, porta});
    };
    servicos.torfresma = [](StationContext& contexto, ConsultasThread&, CamposLeitura&,
                            int porta) -> std::unique_ptr<EntradaLinha> {
        return criarEntradaTorfresma(contexto, {porta});
    };
    // The OPC client library is looked for next to the host program.
    servicos.asuan = [](StationContext& contexto, ConsultasThread& consultas,
                        CamposLeitura& campos) {
        return criarEntradaAsuan(contexto, consultas, campos,
                                 QCoreApplication::applicationDirPath());
    };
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
