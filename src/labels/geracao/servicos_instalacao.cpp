#include "labels/geracao/servicos_instalacao.h"

#include "labels/caixa/registros_caixa_banco.h"
#include "labels/layout/impressao_layouts.h"
#include "labels/validacao/validacao_etiqueta_banco.h"
#include "library/servicos.h"
#include "platform/print/fila_impressao.h"

#include <chrono>

namespace labels {

std::shared_ptr<const ServicosEtiqueta>
servicosEtiquetaDaInstalacao(library::Servicos& instalacao) {
    auto servicos = std::make_shared<ServicosEtiqueta>();
    const library::StationSettings& ajustes = instalacao.configuracao();
    servicos->conexaoPrincipal = &instalacao.conexao();
    servicos->mensagens = [&instalacao]() -> platform::OperatorMessages& {
        return instalacao.mensagens();
    };
    // Not owned: the installation's lock outlives every label run.
    servicos->SecaoCriticaImpressao = std::shared_ptr<platform::print::TFixCriticalSection>(
        std::shared_ptr<void>(), &instalacao.SecaoCriticaImpressao());
    platform::print::PrazosImpressao prazos;
    prazos.saida = std::chrono::milliseconds(ajustes.printerTimeoutMs);
    prazos.estado = std::chrono::milliseconds(ajustes.printerStatusTimeoutMs);
    OpcoesImpressaoLayouts opcoes;
    opcoes.prazoPorta = prazos.saida;
    // One print system per installation, so the printer a label chose stays the current
    // one for the labels after it.
    servicos->impressao = std::make_shared<ImpressaoLayouts>(
        std::make_shared<platform::print::FilaImpressao>(prazos), std::move(opcoes));
    servicos->validacao = std::make_shared<ValidacaoEtiquetaBanco>();
    servicos->registros = std::make_shared<RegistrosCaixaBanco>();
    return servicos;
}

} // namespace labels
