/*
 * Checks how a plant's shifts are read from its settings text and how the boxes of one shift are
 * summed up from the database. The shift list comes from turnosDaPlanta; each shift, with a day
 * and a "now", goes to lerEstatisticaTurno, which gives the counts, weights and rates. The fixture
 * books boxes on both sides of every shift limit, so an error of one second changes a count. The
 * last test looks at the query plan instead of the result. A shift includes its start and excludes
 * its end throughout.
 */
#include "database/statement_catalog.h"
#include "station/estatistica/estatistica_turno.h"
#include "station/estatistica/turnos.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

using station::EstatisticaTurno;
using station::Turno;

// The day on which the shifts begin. The fixture's SQL spells out the same date, so the two have
// to change together.
const QDate kDia(2026, 1, 10);

TEST(PlantShifts, ComeFromTheSettingOrAreThreeShiftsOfEightHoursFromSix) {
    const auto padrao = station::turnosDaPlanta(QString());
    ASSERT_EQ(padrao.size(), 3u);
    EXPECT_EQ(padrao[0].inicioNoDia(kDia), QDateTime(kDia, QTime(6, 0)));
    EXPECT_EQ(padrao[0].fimNoDia(kDia), QDateTime(kDia, QTime(14, 0)));
    EXPECT_EQ(padrao[1].fimNoDia(kDia), QDateTime(kDia, QTime(22, 0)));
    // The night shift ends on the next day.
    EXPECT_EQ(padrao[2].inicioNoDia(kDia), QDateTime(kDia, QTime(22, 0)));
    EXPECT_EQ(padrao[2].fimNoDia(kDia), QDateTime(kDia.addDays(1), QTime(6, 0)));
    EXPECT_EQ(padrao[2].nome, QStringLiteral("Turno 3"));

    // Spaces, a one-digit hour and a closing semicolon are accepted, and the name before "=" is
    // optional. The unnamed entry is called after its position, the second, hence "Turno 2".
    const auto dois = station::turnosDaPlanta(QStringLiteral(" A=05:30-17:30 ; 17:30-5:30 ;"));
    ASSERT_EQ(dois.size(), 2u);
    EXPECT_EQ(dois[0].nome, QStringLiteral("A"));
    EXPECT_EQ(dois[1].nome, QStringLiteral("Turno 2"));
    EXPECT_EQ(dois[1].fimNoDia(kDia), QDateTime(kDia.addDays(1), QTime(5, 30)));
    // 17:30:00 ends shift A and begins the next, and belongs to the next (index 1); one second
    // earlier is still index 0.
    EXPECT_EQ(station::turnoDoMomento(dois, kDia, QDateTime(kDia, QTime(17, 30))), 1u);
    EXPECT_EQ(station::turnoDoMomento(dois, kDia, QDateTime(kDia, QTime(17, 29, 59))), 0u);

    // In turn: no end time, hours without minutes, an hour past 23, and three times in one entry.
    // Each must throw rather than fall back to the default shifts.
    for (const QString& ruim :
         {QStringLiteral("06:00"), QStringLiteral("6-14"), QStringLiteral("25:00-06:00"),
          QStringLiteral("A=06:00-14:00-22:00")})
        EXPECT_THROW(station::turnosDaPlanta(ruim), std::invalid_argument) << ruim.toStdString();
}

class ShiftStatistics : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Line 4 on 10/01/2026; product 1003 has no standard weight.
        exec(R"(update norva_ven.produto set peso_liquido = null where sequencial_produto = 1003;
            insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, peso_padrao_real, producao)
            values (9001, 1001, 20.5, null, 1), (9002, 1002, 25, 25.3, 1), (9003, 1003, 18.2, null, 1),
                   (9004, 1001, 19.8, null, 1), (9005, 1001, 30, null, 1), (9006, 1001, 31, null, 1),
                   (9007, 1001, 32, null, 1);
            insert into norva_pcp.producao_automatica
                (id_producao_automatica, id_linha_producao, id_lote_entrada, data_criacao, mensagem_erro)
            values (9101, 4, 9001, '2026-01-10 06:00:00', 'Gerado Lote Entrada'),
                   (9102, 4, 9002, '2026-01-10 09:00:00', 'Gerado Lote Entrada'),
                   (9103, 4, 9003, '2026-01-10 13:59:59', 'Gerado Lote Entrada'),
                   (9104, 4, null, '2026-01-10 10:00:00', 'ERROR_0008: Peso abaixo do permitido'),
                   (9105, 4, null, '2026-01-10 10:01:00', 'ERROR_0008: Peso abaixo do permitido'),
                   (9106, 4, null, '2026-01-10 10:02:00', 'ERROR_0020: Caixa selecionada para Coleta de Amostra.'),
                   (9107, 4, 8999, '2026-01-10 10:03:00', 'ERROR_9992: Erro na impressão da etiqueta testeira'),
                   (9108, 4, null, '2026-01-10 10:04:00', 'relation "x" does not exist'),
                   (9109, 4, 9005, '2026-01-10 05:59:59', 'Gerado Lote Entrada'),
                   (9110, 5, 9006, '2026-01-10 08:00:00', 'Gerado Lote Entrada'),
                   (9111, 4, 9004, '2026-01-10 14:00:00', 'Gerado Lote Entrada'),
                   (9112, 4, null, '2026-01-11 05:59:59', 'ERROR_0006: Código sem ordem de produção'),
                   (9113, 4, 9007, '2026-01-11 06:00:00', 'Gerado Lote Entrada'))");
    }

    std::vector<EstatisticaTurno> dia(const QDateTime& agora) {
        std::vector<EstatisticaTurno> turnos;
        for (const Turno& t : station::turnosDaPlanta(QString()))
            turnos.push_back(
                station::lerEstatisticaTurno(testing_support::conexaoSuite(), 4, t, kDia, agora));
        return turnos;
    }
};

TEST_F(ShiftStatistics, CountsEachShiftsBoxesWeightsGiveawayAndSamples) {
    const auto turnos = dia(QDateTime(kDia, QTime(18, 0)));
    ASSERT_EQ(turnos.size(), 3u);

    const EstatisticaTurno& t1 = turnos[0];
    // Accepted are 9101 to 9103, the last at 13:59:59; rejected are 9104 to 9108.
    EXPECT_EQ(t1.aceitas, 3);
    EXPECT_EQ(t1.rejeitadas, 5);
    // A box whose entry lot was undone counts under its error, a failure without a code
    // as "Outros".
    const std::vector<std::pair<QString, int>> codigos{
        {"ERROR_0008", 2}, {"ERROR_0020", 1}, {"ERROR_9992", 1}, {"Outros", 1}};
    // Vectors are compared element by element, so the order of the codes is checked along with
    // their counts.
    EXPECT_EQ(t1.rejeitadasPorCodigo, codigos);
    // The weighed net weight, also of a box booked at its standard weight (25.3, not 25).
    ASSERT_TRUE(t1.pesoLiquidoMedio);
    EXPECT_NEAR(*t1.pesoLiquidoMedio, (20.5 + 25.3 + 18.2) / 3, 1e-9);
    EXPECT_NEAR(t1.pesoLiquidoTotal, 64.0, 1e-9);
    // Giveaway only where the product has a standard weight: 0.5 + 0.3.
    EXPECT_EQ(t1.caixasComNominal, 2);
    EXPECT_NEAR(t1.sobrepesoTotal, 0.8, 1e-9);
    ASSERT_TRUE(t1.sobrepesoMedio);
    EXPECT_NEAR(*t1.sobrepesoMedio, 0.4, 1e-9);
    // The sample is box 9106, which is also among the five rejected: the two figures overlap and
    // must not be added.
    EXPECT_EQ(t1.amostras, 1);
    // At 18:00 this shift is over, so its full eight hours divide the count, not the twelve since
    // it began.
    EXPECT_DOUBLE_EQ(t1.caixasPorHora, 3.0 / 8);

    // The second shift starts at 14:00 sharp and has run four hours; its box was light.
    const EstatisticaTurno& t2 = turnos[1];
    EXPECT_EQ(t2.aceitas, 1);
    EXPECT_EQ(t2.rejeitadas, 0);
    EXPECT_TRUE(t2.rejeitadasPorCodigo.empty());
    // A light box keeps its sign: 19.8 kg against a standard of 20 gives -0.2, and is not cut to
    // zero.
    EXPECT_NEAR(t2.sobrepesoTotal, -0.2, 1e-9);
    EXPECT_DOUBLE_EQ(t2.caixasPorHora, 1.0 / 4);

    // The night shift runs into the next morning and has not begun at 18:00.
    const EstatisticaTurno& t3 = turnos[2];
    EXPECT_EQ(t3.aceitas, 0);
    // Row 9112, at 05:59:59 the next morning. It is counted although "now" is 18:00 the day
    // before: "now" sets the hours for the rate and does not filter rows.
    EXPECT_EQ(t3.rejeitadas, 1);
    // Without an accepted box there is no mean, which is kept apart from a mean of zero.
    EXPECT_FALSE(t3.pesoLiquidoMedio);
    EXPECT_FALSE(t3.sobrepesoMedio);
    // No hours have passed yet, so the rate is 0 instead of a division by zero or by a negative
    // time.
    EXPECT_EQ(t3.caixasPorHora, 0);
}

// A shift of a busy plant must not read the other lines' rows or the whole history.
TEST_F(ShiftStatistics, TheShiftIsReadThroughTheIndexOnLineAndTime) {
    // The named parameters are replaced by literals because the text goes straight to PQexec,
    // which knows nothing of them.
    QString sql = database::statementSql(QStringLiteral("Q_EstatisticaTurno"));
    sql.replace(QStringLiteral(":id_linha_producao"), QStringLiteral("4"));
    sql.replace(QStringLiteral(":inicio"), QStringLiteral("'2026-01-10 06:00'"));
    sql.replace(QStringLiteral(":fim"), QStringLiteral("'2026-01-10 14:00'"));
    // On a table this small the planner would rather scan it whole. With the setting off it does
    // so only when no index fits, so the plan shows whether the query can use one.
    stationExec("SET enable_seqscan = off");
    PGresult* r = PQexec(session(), ("EXPLAIN " + sql).toUtf8().constData());
    QString plano;
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i)
        plano += QString::fromUtf8(PQgetvalue(r, i, 0)) + u'\n';
    // The plan has been copied into plano by now; the values from PQgetvalue are gone after this
    // call.
    PQclear(r);
    stationExec("RESET enable_seqscan");
    EXPECT_TRUE(plano.contains(QStringLiteral("producao_automatica_linha_criacao")))
        << plano.toStdString();
    EXPECT_FALSE(plano.contains(QStringLiteral("Seq Scan on producao_automatica")))
        << plano.toStdString();
}

} // namespace
