/*
 * Decides what a reading run is made of: the input for each kind of line equipment and the rules
 * that judge each box. servicosDaInstalacao registers these as makers, and fabricaThreadLeitura
 * wraps them in a function that builds a new TThreadLeitura for each context it is given. The
 * thread's constructor calls the rules maker first, then looks up host and port except for Asuan,
 * and last calls the maker of its equipment. Each run gets its own input and cycle, while the
 * label services are shared.
 */
#include "station/thread/fabrica_thread_leitura.h"

#include "labels/geracao/servicos_instalacao.h"
#include "library/servicos.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/labels/etiquetas_estacao.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/entrada_asuan.h"
#include "station/leitura/entrada_leitor_balanca.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/entrada_torfresma.h"
#include "station/log_categories.h"
#include "station/lote/separacao_lote_amostragem.h"
#include "station/station_context.h"
#include "station/thread/t_thread_leitura.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace station {

namespace {
// The installation's rules of a turn: the production cycle with the lot separation and
// sampling it runs for every box that passed the other checks, and the box and error labels
// it asks for.
class CicloDaInstalacao final : public ProcessadorTurno {
public:
    // The cycle receives the addresses of the two helpers beside it, so all three must live and
    // die together in this object.
    CicloDaInstalacao(StationContext& contexto, ConsultasThread& consultas,
                      std::shared_ptr<const labels::ServicosEtiqueta> etiquetas)
        : separacao_(consultas)
        , etiquetas_(contexto, consultas, std::move(etiquetas))
        , ciclo_(contexto, consultas, {}, &etiquetas_, &separacao_) {}

    // Runs at the start of each turn, before the equipment is read, so nothing of the previous box
    // reaches the next one.
    void ZeraVariaveis() override { ciclo_.ZeraVariaveis(); }
    void setUtilizaRendimento(const db::Variant& valor) override {
        ciclo_.setUtilizaRendimento(valor);
    }
    void setIdioma(double idioma) override { ciclo_.setIdioma(idioma); }
    // Also called when the acquisition failed: campos then holds an empty FRetorno and the reason
    // in vERRO.
    ResultadoTurno processar(CamposLeitura& campos) override { return ciclo_.processar(campos); }

private:
    // The order of declaration matters: separacao_ and etiquetas_ are built before the cycle that
    // points to them and destroyed after it.
    SeparacaoLoteAmostragem separacao_;
    EtiquetasEstacao etiquetas_;
    CicloProducao ciclo_;
};

// Where the station listens for the line's controller and which peers it reads (settings
// controller_bind_address and controller_peers).
ConfiguracaoTorfresma configuracaoTorfresma(StationContext& contexto, int porta) {
    const library::StationSettings& ajustes = contexto.servicos().configuracao();
    QStringList invalidos;
    // The peers are worked out for the id of the current line, and entries that cannot be read as
    // addresses are collected in invalidos.
    ConfiguracaoTorfresma configuracao{porta, ajustes.controllerBindAddress,
                                       enderecosPermitidos(ajustes.controllerPeers,
                                                           contexto.linhaAtual().id_linha_producao,
                                                           &invalidos)};
    // Bad entries are reported together in one warning and do not keep the input from being made.
    if (!invalidos.isEmpty())
        qCWarning(lcRunFactory).noquote()
            << "controller_peers holds entries that are not addresses:" << invalidos.join(u' ');
    return configuracao;
}
} // namespace

ServicosLeitura servicosDaInstalacao(library::Servicos& instalacao) {
    ServicosLeitura servicos;
    servicos.equipamentos
        .registrar(TipoEquipamento::LeitorBalanca,
                   [](const OrigemEquipamento& o) -> std::unique_ptr<EntradaLinha> {
                       // The company code is held as a double and the cast drops any fraction, so
                       // 12.0 becomes 12. It is read when the run is created and stays fixed for
                       // that input.
                       const ConfiguracaoLeitorBalanca configuracao{
                           qint32(o.contexto.linhaAtual().codigo_empresa)};
                       return criarEntradaLeitorBalanca(o.contexto, o.consultas, o.campos,
                                                        configuracao);
                   })
        .registrar(TipoEquipamento::Aplipack,
                   [](const OrigemEquipamento& o) -> std::unique_ptr<EntradaLinha> {
                       // Host and port were filled in by VerificarPerifericos; for the pseudo-line
                       // of all lines they are those of the plant's Aplipack line.
                       return criarEntradaAplipack(o.contexto, o.consultas, {o.host, o.porta});
                   })
        .registrar(TipoEquipamento::Torfresma,
                   [](const OrigemEquipamento& o) -> std::unique_ptr<EntradaLinha> {
                       // Only the port of the line's record is used, because here the station
                       // listens and the controller connects to it.
                       return criarEntradaTorfresma(o.contexto,
                                                    configuracaoTorfresma(o.contexto, o.porta));
                   })
        // The OPC client library is looked for next to the host program.
        .registrar(TipoEquipamento::Asuan, [](const OrigemEquipamento& o) {
            return criarEntradaAsuan(o.contexto, o.consultas, o.campos,
                                     QCoreApplication::applicationDirPath());
        });
    // The capture is evaluated once, here, so the runs made from these services share one set of
    // label services.
    servicos.processador = [etiquetas = labels::servicosEtiquetaDaInstalacao(instalacao)](
                               StationContext& contexto, ConsultasThread& consultas) {
        return std::make_unique<CicloDaInstalacao>(contexto, consultas, etiquetas);
    };
    return servicos;
}

// The returned function keeps its own copy of the services and can be called once per run. The
// call throws when no line is chosen or the rules maker is empty, so its caller must be ready for
// a run that cannot be created.
FabricaCorpoLeitura fabricaThreadLeitura(ServicosLeitura servicos) {
    return [servicos = std::move(servicos)](
               std::shared_ptr<StationContext> contexto) -> std::unique_ptr<CorpoLeitura> {
        return std::make_unique<TThreadLeitura>(std::move(contexto), servicos);
    };
}

} // namespace station
