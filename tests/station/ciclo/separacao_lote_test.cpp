#include "ciclo_fixture.h"
#include "station/ciclo/codigos_erro.h"
#include "station/lote/separacao_lote_amostragem.h"
#include "station/thread/fabrica_thread_leitura.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cycle_tests::CicloTest;
using cycle_tests::leitura;
namespace erros = station::erros;

// Line 4 books product 100101 on today's order 1001 (item 10011, 8-12 pieces, 18-23 kg
// net, 10 pieces weigh 0,22 kg of tare). Here the item is sold to destination 9, whose
// lots the tests set up case by case.
class SeparacaoLote : public CicloTest {
protected:
    void SetUp() override {
        CicloTest::SetUp();
        exec(QStringLiteral(
            "insert into norva_pec.destino_abate (id_destino_abate, sigla, descricao, "
            "utiliza_separacao_lote, qtde_maxima_kg_lote, tempo_parada_lote, "
            "utiliza_coleta_lote, coleta_primeira_caixa_lote, coleta_ultima_caixa_lote, "
            "coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote, controle_lote_por_op, "
            "utiliza_controle_peca) values (9, 'TST', 'Destino de teste', 1, 100, 0.0417, "
            "0, 0, 0, 0, 0, 0, 0);"
            "insert into norva_ven.ordem_venda (id_ordem_venda, id_destino_abate) "
            "values (9001, 9);"
            "update norva_pcp.item_tabela_pcp set id_ordem_venda = 9001 "
            "where id_item_tabela_pcp = 10011;"
            // Every pre-label of the line was printed for the product the boxes carry.
            "update norva_pcp.pre_etiqueta set sequencial_produto = 1001 "
            "where id_linha_producao = 4"));
        hoje =
            QDate::fromString(consultar(QStringLiteral("select current_date::text")), Qt::ISODate);
        relogio = platform::toDayCount(QDateTime(hoje, QTime(10, 0)));
        separacao = std::make_unique<station::SeparacaoLoteAmostragem>(*consultas,
                                                                       [this] { return *relogio; });
        criarCiclo(nullptr, separacao.get());
    }

    void TearDown() override {
        ciclo.reset();
        separacao.reset();
        CicloTest::TearDown();
    }

    void destino(const QString& atribuicoes) {
        exec(QStringLiteral("update norva_pec.destino_abate set ") + atribuicoes +
             QStringLiteral(" where id_destino_abate = 9"));
    }

    // One box of `quilos` net on pre-label 10000000nn.
    station::ResultadoTurno caixa(int preEtiqueta, double quilos) {
        const QString gramas = QString::number(qRound((quilos + 0.22) * 1000));
        return turno(leitura(QStringLiteral("100101"), QString::number(1000000000LL + preEtiqueta),
                             QStringLiteral("10"), gramas));
    }

    void avancarMinutos(int minutos) { *relogio += minutos / 1440.0; }

    // The product's lots, oldest first, as "sequence|limit|produced|samples|situation".
    QStringList lotes() const {
        const QString texto = consultar(
            QStringLiteral("select string_agg(concat_ws('|', trim_scale(sequencia_lote), "
                           "trim_scale(peso_limite_lote), trim_scale(peso_produzido), "
                           "trim_scale(total_amostras), situacao), ',' order by id_lote_separacao) "
                           "from norva_pcp.lote_separacao where sequencial_produto = 1001 "
                           "and data_lote = current_date"));
        return texto.isEmpty() ? QStringList() : texto.split(u',');
    }

    // A pre-label as "lot sequence|label sequence|sample|automatic|last of lot|net|order".
    QString preEtiqueta(int n) const {
        return consultar(
            QStringLiteral(
                "select concat_ws('|', coalesce(trim_scale(s.sequencia_lote)::text, '-'), "
                "coalesce(trim_scale(p.sequencia_etiqueta)::text, '-'), "
                "coalesce(p.amostra, '-'), coalesce(trim_scale(p.amostra_automatica)::text, '-'), "
                "coalesce(trim_scale(p.ultima_etiqueta_lote)::text, '-'), "
                "coalesce(trim_scale(p.peso_liquido)::text, '-'), "
                "coalesce(trim_scale(p.id_tabela_pcp)::text, '-')) "
                "from norva_pcp.pre_etiqueta p left join norva_pcp.lote_separacao s "
                "on s.id_lote_separacao = p.id_lote_separacao where p.id_pre_etiqueta = %1")
                .arg(1000000000LL + n));
    }

    // Order 1007 of the same line, day and destination, a copy of 1001 and its item 10011
    // (item 10071), after 1001 in priority.
    void segundaOrdem() {
        exec(QStringLiteral("create temp table t_ordem as select * from norva_pcp.tabela_pcp "
                            "where id_tabela_pcp = 1001;"
                            "update t_ordem set id_tabela_pcp = 1007, prioridade = 3;"
                            "insert into norva_pcp.tabela_pcp select * from t_ordem;"
                            "create temp table t_item as select * from norva_pcp.item_tabela_pcp "
                            "where id_item_tabela_pcp = 10011;"
                            "update t_item set id_item_tabela_pcp = 10071, id_tabela_pcp = 1007;"
                            "insert into norva_pcp.item_tabela_pcp select * from t_item"));
    }

    int linhasComEntrada() const {
        return contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                     "where id_lote_entrada is not null"));
    }

    QDate hoje;
    std::unique_ptr<station::SeparacaoLoteAmostragem> separacao;
};

TEST_F(SeparacaoLote, DestinationWithoutLotSeparationLeavesLotsAndPreLabelsAlone) {
    destino(QStringLiteral("utiliza_separacao_lote = 0, utiliza_coleta_lote = 1, "
                           "coleta_primeira_caixa_lote = 1"));
    EXPECT_TRUE(caixa(20, 20).aceita);
    exec(QStringLiteral("update norva_pcp.item_tabela_pcp set id_ordem_venda = null "
                        "where id_item_tabela_pcp = 10011"));
    EXPECT_TRUE(caixa(21, 20).aceita);
    EXPECT_EQ(lotes(), QStringList());
    EXPECT_EQ(preEtiqueta(20), QStringLiteral("-|-|N|-|-|-|-"));
    EXPECT_EQ(preEtiqueta(21), QStringLiteral("-|-|N|-|-|-|-"));
}

// The window and the headless station run the installation's turn rules, on the server's
// clock.
TEST_F(SeparacaoLote, TheInstallationsTurnRulesSeparateLotsAndTakeSamples) {
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_primeira_caixa_lote = 1, "
                           "coleta_aleatoria_caixa_lote = 1, qtde_caixa_coleta_lote = 2"));
    // The demo station, its box labels written to a file.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("etiquetas"));
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO'")
             .arg(arquivo));
    contexto->setNomeEstacao(QStringLiteral("ESTACAO-DEMO"));
    contexto->comConsultas([](station::ConsultasJanela& c) {
        c.Q_ParametrosProducao.close();
        c.Q_ParametrosProducao.paramByName(QStringLiteral("NOME_ESTACAO"))
            .setAsString(QStringLiteral("ESTACAO-DEMO"));
        c.Q_ParametrosProducao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        c.Q_ParametrosProducao.open();
    });
    const std::unique_ptr<station::ProcessadorTurno> processador =
        station::servicosDaInstalacao(testing_support::servicosSuite())
            .processador(*contexto, *consultas);
    QStringList erros;
    for (const char* preEtiqueta : {"1000000001", "1000000002"}) {
        campos.vERRO.clear();
        campos.numero_op.clear();
        campos.vIdLoteEntrada = 0;
        campos.data_producao = {};
        processador->ZeraVariaveis();
        campos.FRetorno = rules::lerTextoEstacao(
            leitura(QStringLiteral("100101"), QString::fromLatin1(preEtiqueta),
                    QStringLiteral("10"), QStringLiteral("20220")));
        erros << processador->processar(campos).erro;
    }
    EXPECT_EQ(erros, (QStringList{erros::ERROR_0020, QString()}));
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|100|40|3|A")});
    EXPECT_EQ(preEtiqueta(2), QStringLiteral("1|2|N|-|0|20|1001"));
    // The booked box's label came out, with its number.
    QFile etiqueta(arquivo);
    ASSERT_TRUE(etiqueta.open(QIODevice::ReadOnly));
    EXPECT_TRUE(etiqueta.readAll().contains(
        "^FD" +
        scalar(QStringLiteral("select max(numero_caixa) from norva_pcp.lote_entrada")).toUtf8() +
        "^FS"));
}

TEST_F(SeparacaoLote, FirstBoxOfTheDayOpensTheNextSequenceAndIsTakenAsASample) {
    // Sequences count per day over every product; yesterday's lots do not count.
    exec(QStringLiteral("insert into norva_pcp.lote_separacao (id_lote_separacao, data_lote, "
                        "sequencial_produto, sequencia_lote, situacao) values "
                        "(-1, current_date, 1003, 4, 'A'), (-2, current_date - 1, 1001, 7, 'A')"));
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_primeira_caixa_lote = 1, "
                           "coleta_aleatoria_caixa_lote = 1, qtde_caixa_coleta_lote = 2"));

    const station::ResultadoTurno r = caixa(1, 20);
    EXPECT_FALSE(r.aceita);
    EXPECT_EQ(r.erro, erros::ERROR_0020);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("5|100|20|3|A")});
    EXPECT_EQ(preEtiqueta(1), QStringLiteral("5|1|S|1|0|20|1001"));
    EXPECT_EQ(consultar(QStringLiteral(
                  "select concat_ws('|', trim_scale(tara), trim_scale(pecas), "
                  "user_separacao_amostra, to_char(data_separacao_amostra, 'HH24:MI'), "
                  "to_char(data_criacao, 'YYYY-MM-DD HH24:MI'), trim_scale(l.codigo_empresa)) "
                  "from norva_pcp.pre_etiqueta p join norva_pcp.lote_separacao l using "
                  "(id_lote_separacao) where id_pre_etiqueta = 1000000001")),
              QStringLiteral("0.22|10|operador|10:00|%1 10:00|1").arg(hoje.toString(Qt::ISODate)));
    // The sample leaves the line: one production-log row, no entry lot.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                    "mensagem_erro = '%1' and id_lote_entrada is null and "
                                    "id_pre_etiqueta = 1000000001")
                         .arg(erros::ERROR_0020)),
              1);
    EXPECT_EQ(linhasComEntrada(), 0);

    // The next box is the lot's second.
    EXPECT_TRUE(caixa(2, 21).aceita);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("5|100|41|3|A")});
    EXPECT_EQ(preEtiqueta(2), QStringLiteral("5|2|N|-|0|21|1001"));
}

TEST_F(SeparacaoLote, PauseLongerThanTheDestinationsOpensANewLotBeforeTheLotIsFull) {
    EXPECT_TRUE(caixa(1, 20).aceita);
    avancarMinutos(60);
    EXPECT_TRUE(caixa(2, 20).aceita);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|100|40|0|A")});
    // 0,0417 days is a minute more than an hour.
    avancarMinutos(61);
    EXPECT_TRUE(caixa(4, 20).aceita);
    EXPECT_EQ(lotes(),
              (QStringList{QStringLiteral("1|100|40|0|F"), QStringLiteral("2|100|20|0|A")}));
    EXPECT_EQ(preEtiqueta(2), QStringLiteral("1|2|N|-|1|20|1001"));
    EXPECT_EQ(preEtiqueta(4), QStringLiteral("2|1|N|-|1|20|1001"));
}

// A lot is "F" once one more average box would pass its limit; the box that no longer fits
// opens the next lot. Without sampling no sample is owed, and every box carries the
// last-label mark (the lot's samples taken equal the none planned).
TEST_F(SeparacaoLote, LotIsFullOnceAnAverageBoxWouldPassItsLimitAndTheNextBoxOpensALot) {
    struct Passo {
        int preEtiqueta;
        double quilos;
        QString lotes;
        QString preEtiquetaEsperada;
    };
    const Passo passos[] = {
        {1, 22, "1|100|22|0|A", "1|1|N|-|1|22|1001"},
        {2, 22, "1|100|44|0|A", "1|2|N|-|1|22|1001"},
        {4, 22, "1|100|66|0|A", "1|3|N|-|1|22|1001"},
        // 88 + an average box of 22 passes 100.
        {5, 22, "1|100|88|0|F", "1|4|N|-|1|22|1001"},
        // 88 + 18 passes 100.
        {7, 18, "1|100|88|0|F,2|100|18|0|A", "2|1|N|-|1|18|1001"},
        {8, 18.5, "1|100|88|0|F,2|100|36.5|0|A", "2|2|N|-|1|18.5|1001"},
    };
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.preEtiqueta);
        EXPECT_TRUE(caixa(passo.preEtiqueta, passo.quilos).aceita);
        EXPECT_EQ(lotes().join(u','), passo.lotes);
        EXPECT_EQ(preEtiqueta(passo.preEtiqueta), passo.preEtiquetaEsperada);
    }
    EXPECT_EQ(linhasComEntrada(), 6);
}

// A lot of 100 kg with 3 spread samples and neither first nor last box: n = 2, steps of
// 50 kg. The first spread sample is the box that finds 50 kg or more already produced in
// the lot, the second the one that finds 100 kg or more; the lot, full by then, keeps its
// boxes until its third sample (150 kg) is taken.
TEST_F(SeparacaoLote, SpreadSamplesOfAHundredKiloLotFallAtFiftyAndAHundredKilos) {
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_aleatoria_caixa_lote = 1, "
                           "qtde_caixa_coleta_lote = 3"));
    struct Passo {
        int preEtiqueta;
        QString erro;
        QString lotes;
        QString preEtiquetaEsperada;
    };
    const QString amostra = erros::ERROR_0020;
    const Passo passos[] = {
        {1, "", "1|100|20|3|A", "1|1|N|-|0|20|1001"},
        {2, "", "1|100|40|3|A", "1|2|N|-|0|20|1001"},
        {4, "", "1|100|60|3|A", "1|3|N|-|0|20|1001"},
        // Finds 60 kg produced: the first spread sample.
        {5, amostra, "1|100|80|3|A", "1|4|S|1|0|20|1001"},
        // The next step is 100 kg; the lot reaches its limit and is full.
        {7, "", "1|100|100|3|F", "1|5|N|-|0|20|1001"},
        // Full, with samples owed: it keeps its boxes. Finds 100 kg: the second sample.
        {8, amostra, "1|100|120|3|F", "1|6|S|1|0|20|1001"},
        {10, "", "1|100|140|3|F", "1|7|N|-|0|20|1001"},
        {11, "", "1|100|160|3|F", "1|8|N|-|0|20|1001"},
        {13, amostra, "1|100|180|3|F", "1|9|S|1|0|20|1001"},
        // Every sample taken: the full lot is closed and the next one opened. Its first
        // box carries the last-label mark, as the closed lot's sample count equals the
        // samples planned for the new one.
        {14, "", "1|100|180|3|F,2|100|20|3|A", "2|1|N|-|1|20|1001"},
        {16, "", "1|100|180|3|F,2|100|40|3|A", "2|2|N|-|0|20|1001"},
    };
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.preEtiqueta);
        const station::ResultadoTurno r = caixa(passo.preEtiqueta, 20);
        EXPECT_EQ(r.erro, passo.erro);
        EXPECT_EQ(r.aceita, passo.erro.isEmpty());
        EXPECT_EQ(lotes().join(u','), passo.lotes);
        EXPECT_EQ(preEtiqueta(passo.preEtiqueta), passo.preEtiquetaEsperada);
    }
    EXPECT_EQ(linhasComEntrada(), 8);
}

TEST_F(SeparacaoLote, SamplingWithoutSpreadSamplesRejectsEveryOtherBoxAfterUpdatingIt) {
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_ultima_caixa_lote = 1"));
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        const station::ResultadoTurno r = caixa(n, 20);
        EXPECT_FALSE(r.aceita);
        EXPECT_EQ(r.erro, erros::ERROR_0018);
    }
    // The lot and the pre-labels include the rejected boxes.
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|100|40|1|A")});
    EXPECT_EQ(preEtiqueta(1), QStringLiteral("1|1|N|-|0|20|1001"));
    EXPECT_EQ(preEtiqueta(2), QStringLiteral("1|2|N|-|0|20|1001"));
    EXPECT_EQ(linhasComEntrada(), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where mensagem_erro = '%1'")
                         .arg(erros::ERROR_0018)),
              2);
}

TEST_F(SeparacaoLote, LastBoxRuleTakesTheBoxWhenProducedPlusAnAverageBoxIsExactlyTheLimit) {
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_ultima_caixa_lote = 1, "
                           "coleta_aleatoria_caixa_lote = 1, qtde_caixa_coleta_lote = 1"));
    // The box that finds 80 kg produced, with an average box of 20, is the lot's last.
    const QString amostra = erros::ERROR_0020;
    const QString esperados[] = {"", "", "", "", amostra};
    const int preEtiquetas[] = {1, 2, 4, 5, 7};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(caixa(preEtiquetas[i], 20).erro, esperados[i]);
    }
    EXPECT_EQ(preEtiqueta(7), QStringLiteral("1|5|S|1|0|20|1001"));
}

TEST_F(SeparacaoLote, SpreadSamplingWithNoIntervalTakesNoSpreadSample) {
    // One sample planned and no first or last box: n = 0. No box is chosen, none refused.
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_aleatoria_caixa_lote = 1, "
                           "qtde_caixa_coleta_lote = 1"));
    for (int n : {1, 2, 4, 5, 7, 8}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(caixa(n, 20).aceita);
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.pre_etiqueta "
                                    "where amostra = 'S'")),
              0);
    // The sample it plans is never taken, so the lot keeps its boxes past its limit.
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|100|120|1|F")});
}

TEST_F(SeparacaoLote, AnotherOrderOfTheSameProductAndDayOpensANewLot) {
    segundaOrdem();
    EXPECT_TRUE(caixa(1, 20).aceita);
    EXPECT_TRUE(caixa(2, 20).aceita);
    // Order 1001 is put behind 1007.
    exec(QStringLiteral(
        "update norva_pcp.tabela_pcp set prioridade = 9 where id_tabela_pcp = 1001"));
    EXPECT_TRUE(caixa(4, 20).aceita);
    EXPECT_TRUE(caixa(5, 20).aceita);
    EXPECT_EQ(lotes(),
              (QStringList{QStringLiteral("1|100|40|0|F"), QStringLiteral("2|100|40|0|A")}));
    EXPECT_EQ(preEtiqueta(2), QStringLiteral("1|2|N|-|1|20|1001"));
    EXPECT_EQ(preEtiqueta(4), QStringLiteral("2|1|N|-|1|20|1007"));
    EXPECT_EQ(preEtiqueta(5), QStringLiteral("2|2|N|-|1|20|1007"));
}

// Lots per order: the order item's quantity (3 boxes of the product's 20 kg: 60 kg) is the
// lot's limit. Two spread samples are planned and none falls due, so no pre-label of the
// order carries the last-label mark that would take the order off the open orders.
TEST_F(SeparacaoLote, OrderQuantityControlRefusesTheBoxBeforeAnyLotIsTouched) {
    destino(QStringLiteral("controle_lote_por_op = 1, qtde_maxima_kg_lote = 1500, "
                           "utiliza_coleta_lote = 1, coleta_aleatoria_caixa_lote = 1, "
                           "qtde_caixa_coleta_lote = 2"));
    segundaOrdem();
    exec(QStringLiteral("update norva_pcp.item_tabela_pcp set quantidade_produzir = 3 "
                        "where id_item_tabela_pcp = 10011"));
    EXPECT_TRUE(caixa(1, 20).aceita);
    EXPECT_TRUE(caixa(2, 20).aceita);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|60|40|2|A")});
    // 40 + 20,5 passes the order's 60.
    EXPECT_EQ(caixa(4, 20.5).erro, erros::ERROR_0021);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|60|40|2|A")});
    EXPECT_EQ(preEtiqueta(4), QStringLiteral("-|-|N|-|-|-|-"));

    // Order 1007 has booked 265,5 kg of its destination's 1.500 kg: 1.234,50 kg remain,
    // and the operator is sent to finish it first.
    exec(QStringLiteral(
        "insert into norva_pcp.lote_separacao (id_lote_separacao, data_lote, "
        "sequencial_produto, sequencia_lote, situacao) values (-5, current_date - 1, 1001, 1, "
        "'A');"
        "update norva_pcp.pre_etiqueta set id_tabela_pcp = 1007, id_lote_separacao = -5, "
        "peso_liquido = 132.75 where id_pre_etiqueta in (1000000040, 1000000041)"));
    const QString esperado =
        QString::fromUtf8("ERROR_0022: Operação não permitida! A O.P ( 1007 ), falta pesar "
                          "1.234,50 Kg, é necessário concluir a mesma!");
    EXPECT_EQ(caixa(5, 20).erro, esperado);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|60|40|2|A")});
    EXPECT_EQ(preEtiqueta(5), QStringLiteral("-|-|N|-|-|-|-"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where mensagem_erro = '%1' and id_lote_entrada is null")
                         .arg(esperado)),
              1);

    // Order 1007 finished (its last label booked). Order 1001's own remaining weight on a
    // destination of 58 kg is 58 - 40 = 18 kg.
    exec(QStringLiteral("update norva_pcp.pre_etiqueta set ultima_etiqueta_lote = 1 "
                        "where id_pre_etiqueta = 1000000040;"
                        "update norva_pcp.item_tabela_pcp set quantidade_produzir = 100 "
                        "where id_item_tabela_pcp = 10011;"
                        "update norva_pec.destino_abate set qtde_maxima_kg_lote = 58 "
                        "where id_destino_abate = 9"));
    EXPECT_EQ(caixa(7, 18.5).erro, erros::ERROR_0021);
    EXPECT_TRUE(caixa(8, 18).aceita);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1|60|58|2|F")});
}

} // namespace
