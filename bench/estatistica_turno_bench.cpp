// Time of one shift's statistics (Q_EstatisticaTurno, as the window's dialog reads it) for
// a line that handled 10,000 boxes in the shift (nine in ten booked), while nine other
// lines did as much in the same hours and the production log holds 1,000,000 rows of
// earlier days. The figure to hold: under 50 ms per shift.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "platform/db/connection.h"
#include "station/estatistica/estatistica_turno.h"
#include "station/estatistica/turnos.h"
#include "support/planta_bench.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <string>

namespace {

using bench_support::conectar;
using bench_support::exec;

constexpr int kLinhas = 10;
constexpr int kCaixasPorLinha = 10000;
constexpr long kHistorico = 1000000;

class Planta {
public:
    Planta() {
        sessao_ = conectar(copia_.nome());
        db::connection(QStringLiteral("Data_Base")).attach(sessao_);
        // Yesterday's first shift: each line's boxes spread over its eight hours; box g is
        // of line 1 + g % 10, and nine of every ten boxes of a line are booked.
        const std::string caixas =
            "generate_series(1, " + std::to_string(kLinhas * kCaixasPorLinha) + ") g";
        exec(sessao_,
             "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, "
             "peso, producao) SELECT 7000000000 + g, 1001 + g % 4, 20 + (g % 50) / 100.0, 1 "
             "FROM " +
                 caixas + " WHERE (g / " + std::to_string(kLinhas) + ") % 10 <> 0");
        exec(sessao_,
             "INSERT INTO norva_pcp.producao_automatica (id_producao_automatica, "
             "id_linha_producao, id_lote_entrada, data_criacao, mensagem_erro) "
             "SELECT 7000000000 + g, 1 + g % " +
                 std::to_string(kLinhas) + ", CASE WHEN (g / " + std::to_string(kLinhas) +
                 ") % 10 <> 0 THEN 7000000000 + g END, "
                 "current_date - 1 + time '06:00' + ((g - 1) * interval '28799 seconds') / " +
                 std::to_string(kLinhas * kCaixasPorLinha) + ", CASE WHEN (g / " +
                 std::to_string(kLinhas) +
                 ") % 10 <> 0 THEN 'Gerado Lote Entrada' "
                 "ELSE 'ERROR_00' || lpad((g % 7 + 1)::text, 2, '0') || ': rejeitada' END FROM " +
                 caixas);
        exec(sessao_, "INSERT INTO norva_pcp.producao_automatica (id_producao_automatica, "
                      "id_linha_producao, data_criacao, mensagem_erro) SELECT 8000000000 + g, "
                      "1 + g % " +
                          std::to_string(kLinhas) +
                          ", current_date - 2 - (g % 730) + time '10:00', 'ERROR_0008' "
                          "FROM generate_series(1, " +
                          std::to_string(kHistorico) + ") g");
        exec(sessao_, "ANALYZE");
    }
    ~Planta() {
        db::Connection& c = db::connection(QStringLiteral("Data_Base"));
        c.close();
        c.attach(nullptr);
        PQfinish(sessao_);
    }

private:
    bench_support::CopiaPlanta copia_{"bench_estatistica"};
    PGconn* sessao_ = nullptr;
};

void BM_EstatisticaTurno(benchmark::State& state) {
    static Planta planta;
    const station::Turno turno = station::turnosDaPlanta(QString()).front();
    const QDate ontem = QDate::currentDate().addDays(-1);
    const QDateTime agora = QDateTime::currentDateTime();
    station::EstatisticaTurno e;
    for (auto _ : state) {
        e = station::lerEstatisticaTurno(bench_support::conexaoSuite(), 1, turno, ontem, agora);
        benchmark::DoNotOptimize(e);
    }
    if (e.aceitas + e.rejeitadas != kCaixasPorLinha) {
        state.SkipWithError("the shift does not hold the line's 10,000 boxes");
        return;
    }
    state.counters["caixas"] = e.aceitas + e.rejeitadas;
    state.counters["aceitas"] = e.aceitas;
    state.counters["codigos"] = double(e.rejeitadasPorCodigo.size());
}
BENCHMARK(BM_EstatisticaTurno)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_estatistica_turno");
}
