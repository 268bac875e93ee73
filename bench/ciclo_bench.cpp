// Boxes per second through the production cycle's checks and recording on the real
// schema (an accepted box, a box rejected at the weight check), the statements the cycle
// sends per box against the same statements run bare, and the resident memory after 1,000
// and 50,000 boxes, which must stay flat.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "platform/db/connection.h"
#include "platform/db/value_codec.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"
#include "support/ciclo_na_planta.h"
#include "support/planta_bench.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench_support::conectar;
using bench_support::exec;

constexpr long kPreEtiquetas = 200'000;

// One statement as the cycle sent it: its text and its bound values, encoded as the
// database layer encodes them.
struct Comando {
    QByteArray sql;
    std::vector<unsigned int> tipos;
    std::vector<QByteArray> valores;
    std::vector<bool> nulos;
    std::vector<int> formatos; // 1 where the layer sends the value in binary (blobs)
};

// Records every statement the station's connection sends while it is installed.
class Gravador final : public db::StatementObserver {
public:
    explicit Gravador(db::Connection& conexao)
        : conexao_(conexao) {
        conexao_.setStatementObserver(this);
    }
    ~Gravador() override { conexao_.setStatementObserver(nullptr); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    void statementSent(const QString& sql, const std::vector<db::BoundParam>& params) override {
        Comando c;
        c.sql = sql.toUtf8();
        for (const db::BoundParam& p : params) {
            const db::EncodedParam e = db::encodeParam(p);
            c.tipos.push_back(db::serverTypeOf(p.type));
            c.valores.push_back(e.data);
            c.nulos.push_back(e.isNull);
            c.formatos.push_back(e.binary ? 1 : 0);
        }
        comandos.push_back(std::move(c));
    }

    std::vector<Comando> comandos;

private:
    db::Connection& conexao_;
};

// The statements of one box run bare on a session of their own: plain libpq, each
// prepared once and executed with the values the cycle bound. The box's transaction ends
// in ROLLBACK instead of COMMIT (and the recorded box's own rows are gone), so that its
// keys, box number and pre-label may be written
// again on every replay; the statements before it (the checks' reads) run as the cycle
// runs them, one implicit transaction each.
class ComandosNus {
public:
    ComandosNus(PGconn* sessao, std::vector<Comando> comandos)
        : sessao_(sessao)
        , comandos_(std::move(comandos)) {
        for (std::size_t i = 0; i < comandos_.size(); ++i) {
            Comando& c = comandos_[i];
            if (c.sql == "commit")
                c.sql = "rollback";
            const std::string nome = "nu_" + std::to_string(i);
            PGresult* r = PQprepare(sessao_, nome.c_str(), c.sql.constData(), int(c.tipos.size()),
                                    c.tipos.data());
            verificar(r, c.sql);
            nomes_.push_back(nome);
            std::vector<const char*> valores;
            std::vector<int> comprimentos;
            for (std::size_t k = 0; k < c.valores.size(); ++k) {
                valores.push_back(c.nulos[k] ? nullptr : c.valores[k].constData());
                comprimentos.push_back(int(c.valores[k].size()));
            }
            valores_.push_back(std::move(valores));
            comprimentos_.push_back(std::move(comprimentos));
        }
    }

    void executar() {
        for (std::size_t i = 0; i < comandos_.size(); ++i) {
            const Comando& c = comandos_[i];
            verificar(PQexecPrepared(sessao_, nomes_[i].c_str(), int(valores_[i].size()),
                                     valores_[i].data(), comprimentos_[i].data(), c.formatos.data(),
                                     0),
                      c.sql);
        }
    }

private:
    static void verificar(PGresult* r, const QByteArray& sql) {
        const auto status = PQresultStatus(r);
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error("bare statement failed: " + message + "\n" +
                                     sql.toStdString());
    }

    PGconn* sessao_;
    std::vector<Comando> comandos_;
    std::vector<std::string> nomes_;
    std::vector<std::vector<const char*>> valores_;
    std::vector<std::vector<int>> comprimentos_;
};

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The cycle on a copy of the demo plant, one pre-label of its own per box of the run.
class Plant {
public:
    Plant()
        : planta_("bench_ciclo", kPrimeiraPreEtiqueta, kPreEtiquetas) {}

    // One box on a pre-label of its own: 10 pieces of 100101 at `gramas` gross.
    station::ResultadoTurno caixa(const char* gramas) {
        return planta_.caixa(proxima_++, QString::fromLatin1(gramas));
    }

    // The statements the cycle sends for one such box. The box's rows are then deleted, so
    // that its keys may be written again by a replay.
    std::vector<Comando> comandosDeUmaCaixa(const char* gramas) {
        std::vector<Comando> comandos;
        {
            Gravador gravador(db::connection(QStringLiteral("Data_Base")));
            caixa(gramas);
            comandos = std::move(gravador.comandos);
        }
        const std::string preEtiqueta = std::to_string(kPrimeiraPreEtiqueta + proxima_ - 1);
        exec(planta_.sessao(),
             "DELETE FROM norva_pcp.lote_entrada WHERE id_lote_entrada IN (SELECT "
             "id_lote_entrada FROM norva_pcp.producao_automatica WHERE id_pre_etiqueta = " +
                 preEtiqueta + ")");
        exec(planta_.sessao(),
             "DELETE FROM norva_pcp.producao_automatica WHERE id_pre_etiqueta = " + preEtiqueta);
        return comandos;
    }

    // A second session on the plant, set up as the cycle's own.
    PGconn* novaSessao() {
        PGconn* c = conectar(planta_.banco());
        exec(c, "select norva.set_nls_parameters()");
        return c;
    }

private:
    static constexpr long long kPrimeiraPreEtiqueta = 8'000'000'001;
    bench_support::CicloNaPlanta planta_;
    long proxima_ = 0;
};

Plant& plant() {
    static Plant p;
    return p;
}

void BM_CaixaAceita(benchmark::State& state) {
    plant(); // the plant's set-up is not a box
    for (auto _ : state) {
        if (!plant().caixa("20000").aceita) {
            state.SkipWithError("the box was not booked");
            break;
        }
    }
    state.counters["caixas/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Rejected at the weight limits, after the order was resolved: the longest rejection.
void BM_CaixaRejeitadaPeso(benchmark::State& state) {
    plant();
    for (auto _ : state) {
        if (plant().caixa("30000").aceita) {
            state.SkipWithError("the box was booked");
            break;
        }
    }
    state.counters["caixas/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

double mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The cycle against its own statements run bare, box by box in turn so that both see the
// same load of a shared machine: an accepted box (range 1) or one rejected at the weight
// limits (range 0). "ciclo/nus" is the cycle's median time per box over the bare
// statements'; the box rates are the medians' inverses.
void BM_CicloContraComandosNus(benchmark::State& state) {
    const bool aceita = state.range(0) == 1;
    const char* gramas = aceita ? "20000" : "30000";
    std::vector<Comando> comandos = plant().comandosDeUmaCaixa(gramas);
    const std::size_t quantos = comandos.size();
    if (std::getenv("STATION_BENCH_SHOW_STATEMENTS")) {
        for (const Comando& c : comandos)
            std::fprintf(stderr, "%s\n", c.sql.simplified().constData());
    }
    PGconn* sessao = plant().novaSessao();
    ComandosNus nus(sessao, std::move(comandos));
    nus.executar(); // prepared and warmed as the cycle's statements already are

    using Relogio = std::chrono::steady_clock;
    std::vector<double> ciclo, nu;
    for (auto _ : state) {
        const auto t0 = Relogio::now();
        if (plant().caixa(gramas).aceita != aceita) {
            state.SkipWithError("the box did not end as expected");
            break;
        }
        const auto t1 = Relogio::now();
        nus.executar();
        const auto t2 = Relogio::now();
        ciclo.push_back(std::chrono::duration<double>(t1 - t0).count());
        nu.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    PQfinish(sessao);
    // Medians: on a shared machine a box now and then waits for a core, and one such wait
    // would weigh more in a mean than the difference measured here.
    const double sCiclo = mediana(ciclo);
    const double sNu = mediana(nu);
    state.counters["comandos/caixa"] = double(quantos);
    state.counters["ciclo_caixas/s"] = sCiclo > 0 ? 1 / sCiclo : 0;
    state.counters["nus_caixas/s"] = sNu > 0 ? 1 / sNu : 0;
    state.counters["ciclo/nus"] = sNu > 0 ? sCiclo / sNu : 0;
}

// Resident memory after the run has handled state.range(0) boxes in all, half of them
// rejected.
void BM_MemoriaAposCaixas(benchmark::State& state) {
    static long feitas = 0;
    for (auto _ : state) {
        while (feitas < state.range(0)) {
            plant().caixa(feitas % 2 ? "20000" : "30000");
            ++feitas;
        }
    }
    state.counters["rss_KiB"] = double(residentKiB());
    state.counters["caixas"] = double(feitas);
}

BENCHMARK(BM_CaixaAceita)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CaixaRejeitadaPeso)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CicloContraComandosNus)
    ->ArgName("aceita")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK(BM_MemoriaAposCaixas)->Arg(1'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MemoriaAposCaixas)
    ->Arg(50'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_ciclo");
}
