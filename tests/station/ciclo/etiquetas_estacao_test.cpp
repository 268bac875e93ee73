/*
 * Box readings are sent through the station cycle while a recorder takes the printing step, so the
 * tests can inspect the label request that comes out. A reading given to turno reaches
 * EtiquetasEstacao, which fills a TEtiqueta and passes it to the recorder, where it lands in
 * pedidos. The recorder's imprime flag carries the outcome back the other way, and a failed label
 * must undo the booking. The last two tests skip the cycle and call EtiquetasEstacao directly with
 * a box made by hand.
 */
#include "ciclo_fixture.h"
#include "labels/geracao/contexto_etiqueta.h"
#include "station/ciclo/codigos_erro.h"
#include "station/labels/etiquetas_estacao.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

using cycle_tests::CicloTest;
using cycle_tests::leitura;
namespace erros = station::erros;

const QString kPicanha = QStringLiteral("100101");

// The printing step as a recorder: what the station asked the label run to print. The
// printing itself has its own tests; here the request is what is checked.
class ImpressaoRegistrada final : public labels::ImpressaoEtiqueta {
public:
    bool ImprimirEtiqueta(labels::ContextoEtiqueta& contexto, bool secundaria) override {
        std::lock_guard lock(mutex);
        // Calls for a secondary label are answered but not stored, so a size of 1 in pedidos means
        // one primary label was requested.
        if (!secundaria)
            pedidos.push_back(contexto.etiqueta);
        // The outcome is reported twice, in the context and as the return value. Both come from
        // the same flag, so they cannot disagree.
        contexto.etiquetaImpressa = imprime;
        return imprime;
    }
    std::mutex mutex;
    std::vector<labels::TEtiqueta> pedidos;
    bool imprime = true;
};

class EtiquetasDaEstacao : public CicloTest {
protected:
    // The base SetUp runs first because contexto and consultas are dereferenced here. criarCiclo
    // receives a bare pointer, so etiquetas must exist before the cycle and outlive it.
    void SetUp() override {
        CicloTest::SetUp();
        auto servicos = std::make_shared<labels::ServicosEtiqueta>();
        servicos->impressao = impressao;
        etiquetas = std::make_unique<station::EtiquetasEstacao>(*contexto, *consultas, servicos);
        criarCiclo(etiquetas.get());
    }
    // Undoes SetUp in reverse: the cycle goes before the etiquetas object it was given, and that
    // object goes before the base fixture whose context and queries it was built on.
    void TearDown() override {
        ciclo.reset();
        etiquetas.reset();
        CicloTest::TearDown();
    }

    // Shared with ServicosEtiqueta, so a test reads the requests from the same object the label
    // run writes to.
    std::shared_ptr<ImpressaoRegistrada> impressao = std::make_shared<ImpressaoRegistrada>();
    std::unique_ptr<station::EtiquetasEstacao> etiquetas;
};

TEST_F(EtiquetasDaEstacao, ABookedBoxAsksForItsLabelWithTheBoxesData) {
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    ASSERT_EQ(impressao->pedidos.size(), 1u);
    const labels::TEtiqueta& e = impressao->pedidos.front();
    EXPECT_EQ(e.numeroCaixa, QStringLiteral("00000001004"));
    EXPECT_EQ(e.qtdEtiquetas, 1);
    EXPECT_TRUE(e.imprimeTesteira);
    EXPECT_FALSE(e.geraLoteEntrada);
    EXPECT_FALSE(e.validaTesteira);
    EXPECT_FALSE(e.usaSpoolImpressora);
    EXPECT_EQ(e.codigoProduto, kPicanha);
    EXPECT_DOUBLE_EQ(e.sequencialProduto, 1001);
    // 20000 g weighed less 0.22 kg of tare for the ten pieces gives 20 - 0.22 = 19.78. The gross
    // weight below is this net plus the 1 kg carton, 20.78, and not the 20 kg on the scale.
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 19.78);
    // The item packs in plastic bags inside a 1 kg carton: the label shows the carton in
    // the gross weight and the box's base tare, the carton included.
    EXPECT_DOUBLE_EQ(e.pesoBruto, 20.78);
    EXPECT_DOUBLE_EQ(e.tara, 1.2);
    EXPECT_EQ(e.especieMovimento, QStringLiteral("PRD"));
    EXPECT_EQ(e.nomeTerminal, QStringLiteral("ESTACAO-TESTE"));
    EXPECT_EQ(e.idTabelaPcp.toFloat(), 1001);
    EXPECT_EQ(e.idItemTabelaPcp.toFloat(), 10011);
    EXPECT_EQ(e.idIdioma.toFloat(), 14);
    EXPECT_EQ(e.dataImpressa.date(), QDate::currentDate());
    EXPECT_EQ(e.dataValidade.date(), QDate::currentDate().addDays(45));
    EXPECT_GT(e.idLayoutImpressao, 0);
    EXPECT_TRUE(e.codigoCliente.isNull());
    EXPECT_TRUE(e.dataBaseName.isEmpty());
    EXPECT_EQ(campos.vERRO, QString());
    EXPECT_TRUE(monitor.contains(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)")));
}

// A label run that reports its label did not come out rejects the box once, and its
// booking is taken back so that the box can be labelled when it is read again.
TEST_F(EtiquetasDaEstacao, ALabelThatDoesNotComeOutRejectsTheBoxOnceAndUndoesItsBooking) {
    impressao->imprime = false;
    const station::ResultadoTurno r = turno(leitura(kPicanha, "1000000001", "10", "20000"));
    EXPECT_FALSE(r.aceita);
    EXPECT_TRUE(r.erro.startsWith(erros::ERROR_9992)) << r.erro.toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.lote_entrada")), 0);
    // Undoing the booking must not erase the record of the reading: one log row stays for this
    // pre-label. The next count shows that it carries the error and no entry lot.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where id_pre_etiqueta = 1000000001")),
              1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where mensagem_erro like '") +
                     erros::ERROR_9992 + QStringLiteral("%' and id_lote_entrada is null")),
              1);
}

TEST_F(EtiquetasDaEstacao, ARejectedBoxOnAnErrorLabelLineGetsItsErrorLabel) {
    campos.vImprimiEtiquetaErro = 1;
    // 30 kg less the tare is far above the item's maximum of 23 kg net, so the box is refused.
    turno(leitura(kPicanha, "1000000001", "10", "30000"));
    ASSERT_EQ(impressao->pedidos.size(), 1u);
    const labels::TEtiqueta& e = impressao->pedidos.front();
    // An error label is numbered with the key of the box's production-log row. This box was logged
    // last, so the highest key is its own; trim_scale drops trailing zeros that would spoil the
    // text comparison.
    const QString chave = consultar(QStringLiteral(
        "select trim_scale(max(id_producao_automatica)) from norva_pcp.producao_automatica"));
    EXPECT_EQ(e.numeroCaixa, chave);
    EXPECT_TRUE(e.usaSpoolImpressora);
    EXPECT_EQ(e.idIdioma.toFloat(), 14);
    EXPECT_EQ(e.dataBaseName, QStringLiteral("data_base"));
    EXPECT_EQ(e.idLayoutImpressao,
              consultar(QStringLiteral("select coalesce(id_layout_pre_etq_erro, 0) from "
                                       "norva_pcp.linha_producao where id_linha_producao = 4"))
                  .toDouble());
    EXPECT_FALSE(e.codigoEmpresa.isNull());
}

TEST_F(EtiquetasDaEstacao, TheRequestFollowsTheLotOperationLanguageAndTares) {
    // One movement is left null and the other set, to show both outcomes: with none configured the
    // box keeps its own type 5, otherwise the configured 77 replaces it.
    exec(QStringLiteral("update norva_pcp.parametros set reprocessamento = null, "
                        "reclassificacao = 77"));
    selecionarLinha(4);
    // Each case alters a new box through preparar and checks the resulting request through
    // verificar, so nothing carries over between cases.
    struct Caso {
        const char* nome;
        std::function<void(station::ContextoProducao&)> preparar;
        std::function<void(const labels::TEtiqueta&)> verificar;
    };
    const Caso casos[] = {
        {"RP without a reprocessing movement",
         [](auto& c) {
             c.operacao_lote = QStringLiteral("RP");
             c.tipo_movimento = 5;
         },
         [](const auto& e) {
             EXPECT_EQ(e.especieMovimento, QStringLiteral("REP"));
             EXPECT_EQ(e.tipoMovimento, 5);
         }},
        {"RC with a reclassification movement",
         [](auto& c) {
             c.operacao_lote = QStringLiteral("RC");
             c.tipo_movimento = 5;
         },
         [](const auto& e) {
             EXPECT_EQ(e.especieMovimento, QStringLiteral("RCL"));
             EXPECT_EQ(e.tipoMovimento, 77);
         }},
        {"no language at all", [](auto&) {},
         [](const auto& e) { EXPECT_EQ(e.idIdioma.toFloat(), 0); }},
        {"tare without trolley and hook rack",
         [](auto& c) {
             // p_tara includes the trolley and the hook rack, and the label's tare takes both out
             // again: 1.7 - 0.5 - 0.2 = 1.0.
             c.p_tara = 1.7;
             c.p_pesoCarretilha = 0.5;
             c.p_pesoGancheira = 0.2;
         },
         [](const auto& e) { EXPECT_DOUBLE_EQ(e.tara, 1.0); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        station::ContextoProducao caixa;
        caixa.FCodigoProduto = kPicanha;
        caso.preparar(caixa);
        caso.verificar(etiquetas->etiquetaDaCaixa(1, QStringLiteral("1"), caixa, campos));
    }
}

TEST_F(EtiquetasDaEstacao, NoProductCodeMeansNoLabelAndNoError) {
    station::ContextoProducao caixa;
    // A code made only of spaces counts as no code, so testing the raw text for emptiness would
    // not be enough.
    caixa.FCodigoProduto = QStringLiteral("   ");
    etiquetas->RotinaImpressao(1, QStringLiteral("1"), caixa, campos);
    EXPECT_TRUE(impressao->pedidos.empty());
    EXPECT_TRUE(campos.vERRO.isEmpty());
}

} // namespace
