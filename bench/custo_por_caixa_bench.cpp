// Whether a box costs the same at the end of a long order as at its start: 10,000 boxes
// booked on one order item through the production cycle's checks and recording, on the
// real schema. The counters are the median time of a box among the first thousand and
// among the last thousand, and their ratio ("ultimas/primeiras"), which stays near 1 when
// the cost is flat.
//   indices:1  the database as install.sql (and a plant's upgrade) leaves it;
//   indices:0  the same without the indexes of the upgrade step that keeps a box's cost
//              flat, as a plant's database was before it.
// Times on a shared machine are noisy, so the server's work is counted too: the shared
// buffers hit or read per box in each thousand ("blocos_..."), from the database's
// statistics, and, when the server preloads pg_stat_statements (as `./run bench` starts it),
// a table per statement on the output.
// Each run stops with an error after kPrazo, so that a database without its indexes cannot
// hold `./run bench` for long.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "platform/db/connection.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"
#include "support/ciclo_na_planta.h"
#include "support/planta_bench.h"
#include "support/trabalho_servidor.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench_support::exec;

constexpr long kCaixas = 10'000;
constexpr long kMilhar = 1'000;
constexpr long long kPrimeiraPreEtiqueta = 8'100'000'001;
constexpr auto kPrazo = std::chrono::minutes(15);

// The indexes of upgrade step 0002 (db/migrations/0002_indices_custo_por_caixa.sql).
const char* const kIndicesDoPasso[] = {
    "norva_pcp.lote_entrada_item_producao", "norva_pcp.pre_etiqueta_lote_separacao",
    "norva_pcp.pre_etiqueta_ordem_produto", "norva_pcp.pre_etiqueta_dia",
    "norva_pcp.lote_separacao_dia_produto",
};

// A copy of the demo plant whose line 4 has a pre-label for every box of the run, on
// order 1001's item 10011 (product 100101, counted in boxes), which never completes.
class Planta {
public:
    explicit Planta(bool comIndices)
        : planta_("bench_custo_por_caixa", kPrimeiraPreEtiqueta, kCaixas, [comIndices](PGconn* s) {
            if (!comIndices)
                for (const char* indice : kIndicesDoPasso)
                    exec(s, std::string("DROP INDEX ") + indice);
        }) {}

    // Box `n` (from 0): 10 pieces of 100101 at 20 kg gross on its own pre-label.
    bool caixa(long n) { return planta_.caixa(n, QStringLiteral("20000")).aceita; }

    PGconn* sessao() const { return planta_.sessao(); }

    long caixasDoItem() {
        PGresult* r = PQexec(planta_.sessao(), "SELECT count(*) FROM norva_pcp.lote_entrada "
                                               "WHERE id_item_tabela_pcp = 10011 AND producao = 1");
        const long n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::stol(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    }

private:
    bench_support::CicloNaPlanta planta_;
};

// The median box time, in milliseconds, of segundos[inicio, inicio + kMilhar).
double medianaDoMilhar(const std::vector<double>& segundos, std::size_t inicio) {
    std::vector<double> milhar(segundos.begin() + std::ptrdiff_t(inicio),
                               segundos.begin() + std::ptrdiff_t(inicio + kMilhar));
    return bench_support::percentil(std::move(milhar), 0.5) * 1000;
}

void BM_CustoPorCaixa(benchmark::State& state) {
    using Relogio = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        Planta planta(state.range(0) == 1);
        const long antes = planta.caixasDoItem();
        state.ResumeTiming();

        const auto prazo = Relogio::now() + kPrazo;
        std::vector<double> segundos;
        segundos.reserve(kCaixas);
        // The server's work of the first and of the last thousand boxes, taken between
        // boxes (outside their times).
        bench_support::TrabalhoServidor trabalho(planta.sessao());
        bench_support::TrabalhoServidor::Medida primeirasNoServidor, ultimasNoServidor;
        for (long n = 0; n < kCaixas; ++n) {
            if (n == 0 || n == kCaixas - kMilhar)
                trabalho.iniciar();
            const auto t0 = Relogio::now();
            if (!planta.caixa(n)) {
                state.SkipWithError("a box was not booked");
                return;
            }
            segundos.push_back(std::chrono::duration<double>(Relogio::now() - t0).count());
            if (n == kMilhar - 1)
                primeirasNoServidor = trabalho.medir();
            if (n == kCaixas - 1)
                ultimasNoServidor = trabalho.medir();
            if (Relogio::now() > prazo) {
                state.SkipWithError("the boxes took longer than the benchmark's limit");
                return;
            }
        }

        state.PauseTiming();
        if (planta.caixasDoItem() - antes != kCaixas) {
            state.SkipWithError("the order item did not get one production row per box");
            return;
        }
        const double primeiras = medianaDoMilhar(segundos, 0);
        const double ultimas = medianaDoMilhar(segundos, std::size_t(kCaixas - kMilhar));
        state.counters["ms_primeiras_1000"] = primeiras;
        state.counters["ms_ultimas_1000"] = ultimas;
        state.counters["ultimas/primeiras"] = primeiras > 0 ? ultimas / primeiras : 0;
        state.counters["caixas"] = double(kCaixas);
        const double blocosPrimeiras = primeirasNoServidor.blocos / kMilhar;
        const double blocosUltimas = ultimasNoServidor.blocos / kMilhar;
        state.counters["blocos_primeiras_1000"] = blocosPrimeiras;
        state.counters["blocos_ultimas_1000"] = blocosUltimas;
        state.counters["blocos_ultimas/primeiras"] =
            blocosPrimeiras > 0 ? blocosUltimas / blocosPrimeiras : 0;
        if (trabalho.porComando())
            std::cout << "\nindices:" << state.range(0)
                      << " shared buffers and server time per box, by statement:\n"
                      << bench_support::comparacaoPorComando(primeirasNoServidor, ultimasNoServidor,
                                                             kMilhar)
                      << std::flush;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CustoPorCaixa)
    ->ArgName("indices")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_custo_por_caixa");
}
