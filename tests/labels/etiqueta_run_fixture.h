#pragma once

#include "labels/caixa/registros_caixa_banco.h"
#include "labels/geracao/contexto_etiqueta.h"
#include "labels/geracao/gera_etiqueta_testeira.h"
#include "labels/validacao/validacao_etiqueta_banco.h"
#include "platform/os/format_settings.h"
#include "support/test_database.h"

#include <memory>
#include <mutex>
#include <vector>

namespace label_run_tests {

// What the operator was shown.
struct Mensagem {
    QString texto;
    int fonte = 0;
    bool som = false;
};

// What reached the printer for one label.
struct Impressa {
    QString numeroCaixa;
    QString codigoFabricaCodBar;
    db::Variant idLoteEntradaGerado;
};

// The printing step as far as these tests need it: it prints or fails, and a failed
// print takes the box back as the real printing step does.
class ImpressaoTeste : public labels::ImpressaoEtiqueta {
public:
    // A secondary layout reports success and leaves no trace, so impressas holds one entry per
    // main label printed and a failure set through falhar shows on the main layout alone.
    bool ImprimirEtiqueta(labels::ContextoEtiqueta& contexto, bool secundaria) override {
        if (secundaria)
            return true;
        if (falhar) {
            contexto.etiquetaImpressa = false;
            contexto.DesfazerLoteEntrada(QStringLiteral("04-Falha na impressão"));
            return false;
        }
        contexto.etiquetaImpressa = true;
        // The run may print on its own thread while the test reads or clears the list, hence the
        // lock here and in the fixture's accessors.
        std::lock_guard lock(mutex);
        impressas.push_back({contexto.etiqueta.numeroCaixa, contexto.etiqueta.codigoFabricaCodBar,
                             contexto.etiqueta.idLoteEntradaGerado});
        return true;
    }

    // Atomic because the test sets it from its own thread while a run may be reading it.
    std::atomic<bool> falhar{false};
    std::mutex mutex;
    std::vector<Impressa> impressas;
};

// Label runs on a plant of their own: line 9001 (company 1, factory code 7), order 9100
// with item 9101 of product 9200 ("P9200", warehouse 10, a yield family), lot "77",
// language 1, and the validation clock fixed at 10/03/2026 10:00:00.
class EtiquetaRunTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(QStringLiteral(
            "insert into norva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
            "  codigo_fabrica, tipo_processo) values (9001, 1, 'Linha de etiquetas', '7', 'D'), "
            "  (9002, 77, 'Linha sem numeração', '3', 'D');"
            "insert into norva_pcp.tabela_pcp (id_tabela_pcp, situacao, id_linha_producao, "
            "  codigo_empresa) values (9100, 'A', 9001, 1), (9110, 'A', 9001, 1);"
            "insert into norva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio, "
            "  situacao) values (9100, sysdate() - interval '1 hour', 'A');"
            "insert into norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
            "  sequencial_produto, situacao, quantidade_produzida) values "
            "  (9101, 9100, 9200, 'A', null), (9102, 9100, 9200, 'P', null), "
            "  (9103, 9100, 9200, 'C', null), (9104, 9100, 9200, 'A', 5);"
            "insert into norva_pcp.parametro_lote (id_parametro_lote, numero_lote) "
            "  values (9400, '77');"
            "insert into norva_ven.produto (sequencial_produto, codigo_produto, "
            "  codigo_almoxarifado, id_grupo, codigo_material, codigo_unidade_medida) values "
            "  (9200, 'P9200', 10, 9210, null, 'KG'), (9201, 'P9201', 10, null, null, 'KG'), "
            "  (9202, 'MP9202', 10, null, 9230, 'KG');"
            "insert into norva_ven.produto_pcp (sequencial_produto, id_idioma, descricao) "
            "  values (9200, 1, 'Picanha');"
            "insert into norva_pcp.grupo (id_grupo, id_familia) values (9210, 9220);"
            "insert into norva_pcp.familia (id_familia) values (9220);"
            "insert into norva_pcp.familia_materia_prima (id_familia, codigo_material) "
            "  values (9220, 9230);"
            "insert into norva_mat.material (codigo_material, codigo_almoxarifado) "
            "  values (9230, 11);"));
        impressao = std::make_shared<ImpressaoTeste>();
        servicos = std::make_shared<labels::ServicosEtiqueta>();
        // The callback holds a bare pointer to the fixture, so no run may outlive it; the member
        // dono takes care of that by joining the label threads first.
        servicos->mostrarMensagem = [this](const QString& texto, int fonte, bool som) {
            std::lock_guard lock(mutex);
            mensagens.push_back({texto, fonte, som});
        };
        // The clock is read at each call, not captured once, so a test that assigns agora changes
        // what the validation takes as the present time, even after SetUp.
        servicos->validacao = std::make_shared<labels::ValidacaoEtiquetaBanco>(
            [this] { return platform::toDayCount(agora); });
        servicos->registros = std::make_shared<labels::RegistrosCaixaBanco>();
        servicos->impressao = impressao;
    }

    // A label that passes every check it asks for, on the fixture's plant.
    labels::TEtiqueta etiquetaValida() const {
        // The quantities sit inside their limits: 12 pieces between 10 and 14, and 10.5 net
        // between 1 and 30. The validity is 30 days after agora, which makes it 09/04/2026. To
        // provoke one refusal, move one value past its limit and leave the others alone.
        labels::TEtiqueta e;
        e.validaTesteira = true;
        e.imprimeTesteira = true;
        e.usaSpoolImpressora = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = QStringLiteral("CX-1");
        e.idLinhaProducao = 9001;
        e.origemProcessoLinha = QStringLiteral("D");
        e.idTabelaPcp = 9100.0;
        e.idItemTabelaPcp = 9101.0;
        e.numeroLote = 77;
        e.idParametroLote = 9400;
        e.sequencialProduto = 9200;
        e.codigoProduto = QStringLiteral("P9200");
        e.unidadeMedidaProduto = QStringLiteral("KG");
        e.qtdPC = 12;
        e.validaTara = true;
        e.tara = 0.5;
        e.validaPeso = true;
        e.pesoLiquido = 10.5;
        e.validaQtdMinima = true;
        e.qtdPcMinima = 10;
        e.validaQtdMaxima = true;
        e.qtdPcMaxima = 14;
        e.validaPesoMinimoMaximo = true;
        e.pesoMinimo = 1;
        e.pesoMaximo = 30;
        e.validaIdiomaProduto = true;
        e.idIdioma = 1.0;
        e.validarDataValidade = true;
        e.dataProducao = agora;
        e.dataImpressa = agora;
        e.dataValidade = agora.addDays(30);
        e.utilizaRendimento = true;
        e.producao = 1;
        e.nomeTerminal = QStringLiteral("ESTACAO-TESTE");
        e.tipoMovimento = 1;
        e.especieMovimento = QStringLiteral("E");
        return e;
    }

    // One label run, waited for as the station waits for it.
    void executar(const labels::TEtiqueta& etiqueta) {
        auto execucao = labels::TGeraEtiquetaTesteira::CriarEtq(etiqueta, false, servicos, dono);
        execucao->aguardar();
        // ASSERT_TRUE leaves this helper only; the calling test carries on after a failure here.
        ASSERT_TRUE(execucao->FprocessoTerminado());
    }

    std::vector<Mensagem> mensagensVistas() {
        std::lock_guard lock(mutex);
        return mensagens;
    }

    std::vector<Impressa> impressas() {
        std::lock_guard lock(impressao->mutex);
        return impressao->impressas;
    }

    void limparResultados() {
        {
            // The inner block releases the first mutex before the second is taken, so the two are
            // not held together and no lock order arises between them.
            std::lock_guard lock(mutex);
            mensagens.clear();
        }
        std::lock_guard lock(impressao->mutex);
        impressao->impressas.clear();
    }

    QDateTime agora{QDate(2026, 3, 10), QTime(10, 0, 0)};
    std::shared_ptr<ImpressaoTeste> impressao;
    std::shared_ptr<labels::ServicosEtiqueta> servicos;
    std::mutex mutex;
    std::vector<Mensagem> mensagens;
    // Last: its label threads are joined before what they use goes.
    labels::DonoEtiquetas dono;
};

} // namespace label_run_tests
