// Boxes per second through the production cycle's checks and recording on the real
// schema (an accepted box, a box rejected at the weight check), and the resident memory
// after 1,000 and 50,000 boxes, which must stay flat.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "platform/db/connection.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr long kPreEtiquetas = 200'000;

void exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const auto status = PQresultStatus(r);
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(message + "\n" + sql);
}

PGconn* connect(const std::string& database) {
    PGconn* c = PQconnectdb(("dbname=" + database).c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("start the benchmarks with ./run bench: ") +
                                 PQerrorMessage(c));
    return c;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A copy of the demo plant whose line 4 has pre-labels for every box of the run and an
// order item that never completes.
class Plant {
public:
    Plant()
        : name_("bench_ciclo_" + std::to_string(getpid())) {
        const char* templ = std::getenv("STATION_TEST_TEMPLATE");
        PGconn* admin = connect("postgres");
        exec(admin, "CREATE DATABASE " + name_ + " TEMPLATE " +
                        (templ && *templ ? templ : "station_template"));
        PQfinish(admin);
        session_ = connect(name_);
        exec(session_, "select norva.set_nls_parameters()");
        exec(session_, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                       "sequencial_produto, amostra) SELECT 8000000000 + g, 4, 1001, 'N' FROM "
                       "generate_series(1, " +
                           std::to_string(kPreEtiquetas) + ") g");
        exec(session_, "UPDATE norva_pcp.item_tabela_pcp SET quantidade_produzir = 1e12 "
                       "WHERE id_item_tabela_pcp = 10011");
        exec(session_, "ANALYZE");
        db::connection(QStringLiteral("Data_Base")).attach(session_);

        contexto_ = std::make_unique<station::StationContext>();
        contexto_->setNomeEstacao(QStringLiteral("ESTACAO-BENCH"));
        contexto_->comConsultas([](station::ConsultasJanela& c) {
            c.Q_Empresa.open();
            for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next()) {
                if (c.Q_Empresa.fieldByName(QStringLiteral("id_linha_producao")).asInteger() == 4)
                    break;
            }
            c.Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
            c.Q_Parametros.open();
            c.Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(4);
            c.Q_Processo.open();
        });
        consultas_ = std::make_unique<station::ConsultasThread>();
        ciclo_ = std::make_unique<station::CicloProducao>(*contexto_, *consultas_);
        campos_.vEsteira = QStringLiteral("Serial");
    }
    ~Plant() {
        ciclo_.reset();
        consultas_.reset();
        contexto_.reset();
        db::Connection& c = db::connection(QStringLiteral("Data_Base"));
        c.close();
        c.attach(nullptr);
        PQfinish(session_);
        PGconn* admin = connect("postgres");
        exec(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        PQfinish(admin);
    }

    // One box on a pre-label of its own: 10 pieces of 100101 at `gramas` gross.
    station::ResultadoTurno caixa(const char* gramas) {
        if (++proxima_ > kPreEtiquetas)
            throw std::runtime_error("the run used every pre-label of the plant");
        campos_.vERRO.clear();
        campos_.numero_op.clear();
        campos_.vIdLoteEntrada = 0;
        campos_.data_producao = {};
        ciclo_->ZeraVariaveis();
        campos_.FRetorno = QStringLiteral("000100101%1R1010%%2g")
                               .arg(8000000000LL + proxima_)
                               .arg(QString::fromLatin1(gramas));
        return ciclo_->processar(campos_);
    }

private:
    std::string name_;
    PGconn* session_ = nullptr;
    std::unique_ptr<station::StationContext> contexto_;
    std::unique_ptr<station::ConsultasThread> consultas_;
    std::unique_ptr<station::CicloProducao> ciclo_;
    station::CamposLeitura campos_;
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
BENCHMARK(BM_MemoriaAposCaixas)->Arg(1'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MemoriaAposCaixas)
    ->Arg(50'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ciclo: %s\n", e.what());
        status = 1;
    }
    benchmark::Shutdown();
    return status;
}
