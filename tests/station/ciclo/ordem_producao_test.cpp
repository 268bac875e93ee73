/*
 * These tests check what the cycle settles for a box before booking it: the production day, the
 * order it is charged to, its dates, its weight range, its tare and its process. Each fixture test
 * first changes the order, item, product or company rows, then sends a reading through turno. The
 * results are read from campos, from the box kept by the cycle, or from the entry lot written to
 * the database. Item and product changes reach the next box, while a change to the line's row
 * needs novaExecucao first.
 */
#include "ciclo_fixture.h"
#include "station/ciclo/codigos_erro.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using cycle_tests::CicloTest;
using cycle_tests::leitura;

// The code the boxes carry. The same product is sequencial_produto 1001 in the updates below, and
// its usual order item is 10011.
const QString kPicanha = QStringLiteral("100101");

TEST(DiaProducao, BeforeTheDayStartHourTheBoxBelongsToTheDayBefore) {
    struct Caso {
        const char* inicio;
        const char* transacao;
        QDate esperado;
    };
    const QDateTime agora(QDate(2026, 3, 10), QTime(4, 59));
    // The transaction text decides, not the time inside agora: the second case passes 05:00 with
    // agora at 04:59 and stays on the 10th. The comparison is strict, so a box at exactly the
    // start hour belongs to the new day. An empty start hour or 00:00 never moves a box back.
    const Caso casos[] = {
        {"05:00", "04:59", QDate(2026, 3, 9)},  {"05:00", "05:00", QDate(2026, 3, 10)},
        {"06:00", "05:59", QDate(2026, 3, 9)},  {"", "04:59", QDate(2026, 3, 10)},
        {"00:00", "00:00", QDate(2026, 3, 10)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.inicio);
        EXPECT_EQ(station::diaProducao(platform::toDayCount(agora), QString::fromUtf8(caso.inicio),
                                       QString::fromUtf8(caso.transacao)),
                  caso.esperado)
            << caso.transacao;
    }
}

class OrdemProducao : public CicloTest {
protected:
    // The query has no filter, so it suits a table holding a single entry lot. A test that books a
    // second box must delete the first. The argument may be any SQL expression, not just a column
    // name.
    QString lote(const QString& coluna) const {
        return consultar(QStringLiteral("select %1 from norva_pcp.lote_entrada").arg(coluna));
    }
};

TEST_F(OrdemProducao, DefaultOrderUnlessTheLineWorksThroughThePriorityList) {
    // Order 1000 is the company's default with an item for the process; order 1001, not
    // programmed for today, comes first on the priority list.
    exec(QStringLiteral(
        "update norva_pcp.item_tabela_pcp set id_processo = 1 where id_item_tabela_pcp = 10001;"
        "update norva_pcp.tabela_pcp set prioridade = 0, data_programacao = current_date + 1 "
        "where id_tabela_pcp = 1001"));
    turno(leitura(kPicanha, "1000000001", "10", "20000"));
    EXPECT_EQ(campos.numero_op, QStringLiteral("1000"));

    // The line's row is read once per run: the change is the next run's.
    exec(QStringLiteral("update norva_pcp.linha_producao set tipo_processo = 'I' "
                        "where id_linha_producao = 4; update norva_pcp.tabela_pcp set origem = 'I' "
                        "where id_tabela_pcp in (1000, 1001)"));
    // Without a new run the cycle would go on using the line's old tipo_processo, and the second
    // box would not follow the priority list.
    novaExecucao();
    turno(leitura(kPicanha, "1000000002", "10", "20000"));
    EXPECT_EQ(campos.numero_op, QStringLiteral("1001"));
    // Key 9 holds this box's candidates only.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(trim_scale(numero)::text, ',' order by "
                                    "numero) from norva.clausula_in where chave = 9")),
              QStringLiteral("1000,1001"));
}

TEST_F(OrdemProducao, ProductWithoutOrderIsRejectedAndItsDetailsStayClosed) {
    EXPECT_EQ(turno(leitura("100102", "1000000001", "02", "25000")).erro,
              station::erros::ERROR_0006);
    // With no order found the details query is never opened, and its order parameter reads as 0,
    // so no details of another product can be taken for this box's.
    EXPECT_FALSE(consultas->Q_DetalhesProduto.active());
    EXPECT_EQ(consultas->Q_DetalhesProduto.paramByName(QStringLiteral("ORDEM_PRODUCAO"))
                  .value()
                  .toFloat(),
              0);
}

TEST_F(OrdemProducao, ProductionDayFollowsTheCompanysDayStartAndTheItemsOwnDate) {
    exec(QStringLiteral("update norva_pcp.parametros set hora_inicio_dia = '2000-01-01 23:59' "
                        "where codigo_empresa = 1"));
    // Any time before 23:59 belongs to the day before; the order is then found on the
    // priority list.
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    // The expected day is worked out in SQL with the same rule, so the check also holds when the
    // test runs during the last minute of the day, at 23:59.
    EXPECT_EQ(lote(QStringLiteral("to_char(data_producao, 'DD/MM/YYYY')")),
              consultar(QStringLiteral("select to_char(case when to_char(localtimestamp, "
                                       "'HH24:MI') < '23:59' then current_date - 1 else "
                                       "current_date end, 'DD/MM/YYYY')")));

    // The first lot is deleted so that lote() finds one row. The item's own production date must
    // now win over the day worked out from the start hour. The 08:30 of the slaughter date is
    // there to show that the time is dropped.
    exec(QStringLiteral("delete from norva_pcp.lote_entrada; update norva_pcp.item_tabela_pcp set "
                        "data_producao = '2026-01-05', data_abate = '2026-01-02 08:30', "
                        "data_etiqueta = '2026-01-06' where id_item_tabela_pcp = 10011"));
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000002", "10", "20000")).aceita);
    EXPECT_EQ(lote(QStringLiteral("to_char(data_producao, 'DD/MM/YYYY') || ' ' || "
                                  "to_char(data_abate, 'DD/MM/YYYY HH24:MI') || ' ' || "
                                  "to_char(data_impressa, 'DD/MM/YYYY') || ' ' || "
                                  "to_char(data_validade, 'DD/MM/YYYY')")),
              // Validity from the item's label date plus its 45 days.
              QStringLiteral("05/01/2026 02/01/2026 00:00 06/01/2026 20/02/2026"));
}

TEST_F(OrdemProducao, SlaughterDateDefaultsToTheServerClock) {
    // A fixed time of day makes the expected 14:30 independent of when the test runs.
    relogio = platform::toDayCount(QDateTime(QDate::currentDate(), QTime(14, 30)));
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    // The statement takes the slaughter date as a date; the label date keeps the time.
    EXPECT_EQ(lote(QStringLiteral("to_char(data_abate, 'HH24:MI') || ' ' || "
                                  "to_char(data_etiqueta, 'HH24:MI')")),
              QStringLiteral("00:00 14:30"));
}

TEST_F(OrdemProducao, WithoutLimitsTheGrossWeightGivesTheRange) {
    // Limits of 0 mean that none are set, which makes the cycle fall back on the product's gross
    // weight.
    exec(QStringLiteral(
        "update norva_pcp.item_tabela_pcp set limite_minimo_peso = 0, limite_maximo_peso = 0 "
        "where id_item_tabela_pcp = 10011; "
        "update norva_ven.produto set peso_bruto = 20 where sequencial_produto = 1001"));
    turno(leitura(kPicanha, "1000000001", "10", "20000"));
    // For a gross weight of 20 the maximum is 1.7 times as much, 34, and the minimum 0.7 times,
    // 14. The turn's own result is not checked, only the range left in the box.
    EXPECT_DOUBLE_EQ(ciclo->caixa().peso_maximo, 34);
    EXPECT_DOUBLE_EQ(ciclo->caixa().peso_minimo, 14);
}

TEST_F(OrdemProducao, TareOfPlasticPackagingTrolleyAndHookRack) {
    // Outer packaging 1,0 kg with 0,2 kg of plastic, and a programmed tare of 1,2 kg.
    exec(QStringLiteral(
        "update norva_ven.embalagem set peso_embalagem_plastica = 0.2 where id_embalagem = 2;"
        "update norva_pcp.item_tabela_pcp set tara_embalagem = 1.2 where id_item_tabela_pcp = "
        "10011"));
    turno(leitura(kPicanha, "1000000001", "10", "20000"));
    // The figures tie up as 1.2 programmed, less 1.0 of outer packaging, plus 0.2 of plastic: 0.4.
    // Such decimals are not exact in a double, hence the tolerance.
    EXPECT_NEAR(ciclo->caixa().p_tara, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(ciclo->caixa().taraAgregada, 1.0);
    EXPECT_DOUBLE_EQ(ciclo->caixa().peso_embalagem_agregado, 0.2);

    // A carcass product adds the company's trolley and the product's own hook rack.
    exec(QStringLiteral(
        "update norva_ven.produto set tipo_classificacao = 'CCO', "
        "utiliza_gancheira = 1, tara_gancheira = 0.5 where sequencial_produto = 1001"));
    turno(leitura(kPicanha, "1000000002", "10", "20000"));
    EXPECT_DOUBLE_EQ(ciclo->caixa().p_pesoCarretilha, 1.5);
    EXPECT_DOUBLE_EQ(ciclo->caixa().p_pesoGancheira, 0.5);
    // The earlier 0.4 plus 1.5 for the trolley and 0.5 for the hook rack. This total is what the
    // weighing uses; a label request takes the last two out again.
    EXPECT_NEAR(ciclo->caixa().p_tara, 2.4, 1e-9);
}

TEST_F(OrdemProducao, ItemWithoutProcessRecordsNone) {
    exec(QStringLiteral("update norva_pcp.item_tabela_pcp set id_processo = null "
                        "where id_item_tabela_pcp = 10011"));
    // Without a process on the window the item is still offered.
    contexto->comConsultas([](station::ConsultasJanela& c) { c.Q_Processo.close(); });
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    // Inside the cycle 0 stands for no process, but the entry lot must store null and not a key of
    // 0. The coalesce turns that null into text, so it cannot be mistaken for an empty result.
    EXPECT_EQ(ciclo->caixa().vIdProcesso, 0);
    EXPECT_EQ(lote(QStringLiteral("coalesce(id_processo::text, 'null')")), QStringLiteral("null"));
}

} // namespace
