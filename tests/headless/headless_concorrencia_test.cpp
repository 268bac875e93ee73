// Headless stations of one plant racing on one product against the one database: each on
// a line of its own with its own controller, all packing into the same lots of the day.
// The lots they leave behind must be what one station alone would leave: one sequence per
// lot of the day, every box counted once in the lot it was written to, and no lot left
// open or added to once a newer one exists.

#include "support/linhas_planta.h"
#include "support/porta_reservada.h"
#include "support/test_database.h"
#include "torfresma_simulator.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using testing_support::LinhasPlanta;

const QString kOk = QStringLiteral("200: Transação OK");

struct Estacao {
    QProcess host;
    sim::TorfresmaSimulator controlador;
    int enviadas = 0;
};

class EstacoesConcorrentes : public testing_support::DatabaseTest,
                             public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        for (auto& e : estacoes) {
            if (e->host.state() != QProcess::NotRunning) {
                e->host.terminate();
                if (!e->host.waitForFinished(15000))
                    e->host.kill();
                e->host.waitForFinished(5000);
            }
        }
        estacoes.clear();
        DatabaseTest::TearDown();
    }

    QString saidas() {
        QString texto;
        for (auto& e : estacoes)
            texto += QString::fromUtf8(e->host.readAllStandardOutput()).right(2000);
        return texto;
    }

    int contar(const QString& sql) { return testing_support::scalar(admin(), sql).toInt(); }

    std::vector<std::unique_ptr<Estacao>> estacoes;
    QTemporaryDir pasta;
};

TEST_P(EstacoesConcorrentes, LotsOfOneProductStayWhatOneStationWouldLeave) {
    const int quantas = GetParam();
    // Enough boxes that new lots are opened while other stations are inside theirs.
    const int caixas = quantas == 2 ? 30 : 10;
    LinhasPlanta linhas;
    for (int i = 0; i < quantas; ++i)
        linhas.portas.push_back(testing_support::portaReservada());
    linhas.compartilhadas = quantas;
    linhas.caixasPorLinha = caixas;
    ASSERT_TRUE(pasta.isValid());
    exec(linhas.sql());
    // Lots of 60 kg without samples: about every other box opens the next lot, and every
    // box is booked.
    exec(QStringLiteral("update norva_pec.destino_abate set qtde_maxima_kg_lote = 60, "
                        "utiliza_coleta_lote = 0, coleta_primeira_caixa_lote = 0, "
                        "coleta_ultima_caixa_lote = 0, qtde_caixa_coleta_lote = 0 "
                        "where id_destino_abate = 2;"
                        "update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO'")
             .arg(pasta.filePath(QStringLiteral("etiquetas.zpl"))));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGDATABASE", database().name());
    env.insert("PGUSER", testing_support::stationLogin());
    env.remove("QT_QPA_PLATFORM");
    for (int i = 0; i < quantas; ++i) {
        auto e = std::make_unique<Estacao>();
        e->host.setProcessEnvironment(env);
        e->host.start(STATION_HOST_PATH,
                      {"--library", STATION_LIBRARY_PATH, "--headless", "--line",
                       QString::number(linhas.linha(i)), "--station", "ESTACAO-DEMO"});
        ASSERT_TRUE(e->host.waitForStarted(10000));
        e->controlador.connectTo(QStringLiteral("127.0.0.1"), linhas.portas[std::size_t(i)]);
        estacoes.push_back(std::move(e));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto& e : estacoes)
                if (!e->controlador.isConnected())
                    return false;
            return true;
        },
        120000))
        << saidas().toStdString();

    // Every controller sends its next box as soon as the last is answered.
    for (int i = 0; i < quantas; ++i) {
        Estacao* e = estacoes[std::size_t(i)].get();
        const auto enviar = [e, i, &linhas] {
            ++e->enviadas;
            e->controlador.present(sim::TorfresmaSimulator::stationReading(
                100102, linhas.preEtiqueta(i, e->enviadas), 2, 25000 + 10 * e->enviadas));
        };
        QObject::connect(&e->controlador, &sim::TorfresmaSimulator::answerReceived, &e->controlador,
                         [e, enviar, caixas] {
                             if (e->enviadas < caixas)
                                 enviar();
                         });
        enviar();
    }
    const bool terminou = QTest::qWaitFor(
        [&] {
            for (auto& e : estacoes)
                if (e->controlador.answers().size() < caixas)
                    return false;
            return true;
        },
        300000);
    ASSERT_TRUE(terminou) << saidas().toStdString();

    for (auto& e : estacoes)
        for (const QString& resposta : e->controlador.answers())
            EXPECT_EQ(resposta, kOk) << saidas().toStdString();

    // Each box has its one row and its one booking.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where id_pre_etiqueta >= 5000000000 "
                                    "and id_lote_entrada is not null")),
              quantas * caixas);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from (select id_pre_etiqueta from "
                                    "norva_pcp.producao_automatica where id_pre_etiqueta >= "
                                    "5000000000 group by 1 having count(*) > 1) d")),
              0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from norva_pcp.lote_separacao")), quantas);
    // One lot per sequence of the day (they count over all products), with no gap.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from (select data_lote, sequencia_lote "
                                    "from norva_pcp.lote_separacao group by 1, 2 "
                                    "having count(*) > 1) d")),
              0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from (select data_lote from "
                                    "norva_pcp.lote_separacao group by 1 "
                                    "having max(sequencia_lote) <> count(*)) d")),
              0);
    // What a lot says it holds is what was written into it.
    EXPECT_EQ(contar(QStringLiteral(
                  "select count(*) from norva_pcp.lote_separacao l where l.peso_produzido <> "
                  "(select coalesce(sum(p.peso_liquido), 0) from norva_pcp.pre_etiqueta p "
                  "where p.id_lote_separacao = l.id_lote_separacao)")),
              0);
    // Only the newest lot of a product and day may still be open.
    EXPECT_EQ(contar(QStringLiteral(
                  "select count(*) from norva_pcp.lote_separacao l where l.situacao <> 'F' "
                  "and exists (select 1 from norva_pcp.lote_separacao n where "
                  "n.sequencial_produto = l.sequencial_produto and n.data_lote = l.data_lote "
                  "and n.id_lote_separacao > l.id_lote_separacao)")),
              0);
}

INSTANTIATE_TEST_SUITE_P(Estacoes, EstacoesConcorrentes, ::testing::Values(2, 8));

} // namespace
