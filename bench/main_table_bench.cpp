// Time of the station grid's refresh (run after every box on the main thread) against the
// size of the production log's history: a day of 5,000 boxes, with 0, 100,000 and
// 1,000,000 rows of earlier days. The refresh must stay flat as history grows. The window
// reads a page of the day; the whole day's statement (MainTable) and that statement as it
// first read (the day compared through date_trunc) are measured beside it.
//
// CPU is the benchmark thread's (the station's side); the counter server_cpu_ms is the
// server's share per refresh (the session's process and any parallel workers), read from
// /proc: the private server runs on the same machine.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "database/statement_catalog.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/planta_bench.h"
#include "ui/station/campo_data.h"
#include "ui/station/producao_grid_model.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <libpq-fe.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using bench_support::conectar;
using bench_support::exec;

constexpr int kBoxesOfTheDay = 5000;

// The grid's statement before the day became a range on the column.
const char* const kDateTrunc = R"(
select pa.id_producao_automatica, trim_scale(pa.id_pre_etiqueta)::text id_pre_etiqueta,
       pa.id_linha_producao, pa.data_criacao, pa.mensagem_erro mensagem, le.data_etiqueta,
       coalesce(le.id_tabela_pcp, pa.id_tabela_pcp) op, le.numero_caixa,
       le.peso + CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END peso,
       CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END tara,
       coalesce(le.peso,pe.peso_liquido) peso_liquido, pr.codigo_produto,
       pr.descricao descproduto, le.quantidade qtd_pecas
  from norva_pcp.pre_etiqueta pe
       left join norva_pcp.producao_automatica pa on pa.id_pre_etiqueta = pe.id_pre_etiqueta
       left join norva_pcp.lote_entrada le on pa.id_lote_entrada = le.id_lote_entrada
       join norva_ven.produto pr on pe.sequencial_produto = pr.sequencial_produto
 where pa.id_producao_automatica is not null
   and date_trunc('day', pa.data_criacao) = :data_criacao
   and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
   and pa.origem_automatica = 1
union
select pa.id_producao_automatica, trim_scale(pa.id_pre_etiqueta)::text, pa.id_linha_producao,
       pa.data_criacao, pa.mensagem_erro, null, null, null, null, null, null, null, null, null
  from norva_pcp.producao_automatica pa
 where pa.id_pre_etiqueta is null
   and date_trunc('day', pa.data_criacao) = :data_criacao
   and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
 order by id_producao_automatica desc)";

// CPU seconds of a process from /proc/PID/stat: its own time, and with `children` also
// that of the children it has waited for (the postmaster's ended parallel workers).
double cpuSeconds(int pid, bool children) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The command name may hold blanks; the fields after it are plain numbers.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; fields >> field && number <= 17; ++number) {
        if (number == 14 || number == 15 || (children && (number == 16 || number == 17)))
            ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

int parentOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    int parent = 0;
    fields >> state >> parent;
    return parent;
}

// A copy of the plant's template with a growing production log, shared by the runs.
class Plant {
public:
    Plant() {
        session_ = conectar(copia_.nome());
        db::connection(QStringLiteral("Data_Base")).attach(session_);
        // The boxes of the day: four of five booked with their box, the rest rejected
        // without a pre-label. Two lines share the log.
        addBoxes(0, kBoxesOfTheDay, "current_date");
    }
    ~Plant() {
        db::Connection& c = db::connection(QStringLiteral("Data_Base"));
        c.close();
        c.attach(nullptr);
        PQfinish(session_);
    }

    // The server's CPU seconds spent so far for this session, its parallel workers included.
    double serverCpuSeconds() const {
        const int backend = PQbackendPID(session_);
        return cpuSeconds(backend, false) + cpuSeconds(parentOf(backend), true);
    }

    // Grows the log to `rows` rows before today, spread over the past two years.
    void growHistory(long rows) {
        if (rows > history_) {
            addBoxes(kBoxesOfTheDay + history_, rows - history_, "current_date - 1 - (g % 730)");
            history_ = rows;
        }
        exec(session_, "ANALYZE");
    }

private:
    void addBoxes(long first, long count, const std::string& day) {
        const std::string range = "generate_series(" + std::to_string(first + 1) + ", " +
                                  std::to_string(first + count) + ") g";
        exec(session_, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                       "sequencial_produto, peso_liquido) SELECT 5000000000 + g, 1 + g % 2, "
                       "(SELECT min(sequencial_produto) FROM norva_ven.produto), 12.5 FROM " +
                           range + " WHERE g % 5 <> 0");
        exec(session_, "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                       "sequencial_produto, peso, tara_total, quantidade, id_tabela_pcp) "
                       "SELECT 6000000000 + g, lpad(g::text, 11, '0'), "
                       "(SELECT min(sequencial_produto) FROM norva_ven.produto), 12.5, 0.5, 10, "
                       "1001 FROM " +
                           range + " WHERE g % 5 <> 0");
        exec(session_,
             "INSERT INTO norva_pcp.producao_automatica (id_producao_automatica, "
             "id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_criacao, mensagem_erro, "
             "origem_automatica) SELECT 7000000000 + g, 1 + g % 2, "
             "CASE WHEN g % 5 <> 0 THEN 5000000000 + g END, "
             "CASE WHEN g % 5 <> 0 THEN 6000000000 + g END, " +
                 day +
                 " + (g % 86400) * interval '1 second', "
                 "CASE WHEN g % 5 <> 0 THEN 'Gerado Lote Entrada' ELSE "
                 "'ERROR_0001: Pré-etiqueta não informada' END, 1 FROM " +
                 range);
    }

    bench_support::CopiaPlanta copia_{"bench_main_table"};
    PGconn* session_ = nullptr;
    long history_ = 0;
};

Plant& plant() {
    static Plant p;
    return p;
}

// Reports the server's CPU per iteration besides the benchmark's own times.
class ServerCpu {
public:
    ServerCpu()
        : start_(plant().serverCpuSeconds()) {}
    void report(benchmark::State& state) const {
        const double seconds = plant().serverCpuSeconds() - start_;
        state.counters["server_cpu_ms"] =
            benchmark::Counter(seconds * 1e3 / double(state.iterations()));
    }

private:
    double start_;
};

// The statement alone for the day's rows of all lines (the demo plant's own rows of today
// besides the 5,000), with every grid column of every row read through the query: what a
// reader that converts every field pays.
void refresh(benchmark::State& state, const QString& sql) {
    plant().growHistory(state.range(0));
    db::Query q(bench_support::conexaoSuite());
    q.setSql(sql);
    qint64 rows = 0;
    const ServerCpu server;
    for (auto _ : state) {
        q.close();
        q.paramByName(QStringLiteral("data_criacao")).setAsDate(QDate::currentDate());
        q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(0);
        q.open();
        rows = 0;
        for (q.first(); !q.eof(); q.next()) {
            for (const char* campo :
                 {"data_criacao", "id_pre_etiqueta", "codigo_produto", "descproduto", "peso",
                  "tara", "peso_liquido", "qtd_pecas", "op", "numero_caixa", "mensagem"})
                benchmark::DoNotOptimize(q.fieldByName(QString::fromLatin1(campo)).value());
            ++rows;
        }
    }
    server.report(state);
    if (rows < kBoxesOfTheDay)
        state.SkipWithError("the refresh did not list the day's boxes");
    state.counters["rows"] = double(rows);
    state.counters["history"] = double(state.range(0));
}

// The refresh as the window makes it after every box (its refresh button's handler):
// reopen the grid's statement (the day's newest page) with the day and the line "TODAS",
// load the grid's model, size the rows on screen. The window is a real one on Qt's offscreen
// platform.
void BM_GridRefresh(benchmark::State& state) {
    plant().growHistory(state.range(0));
    ui::TF_ProducaoAutomatizada janela(bench_support::servicosSuite());
    janela.show();
    const int todas = janela.DBLookupComboBox1->findText(QStringLiteral("TODAS"));
    if (todas >= 0)
        janela.DBLookupComboBox1->setCurrentIndex(todas);
    janela.cxDateEdit1->setDate(QDate::currentDate());
    QApplication::processEvents();
    const ServerCpu server;
    for (auto _ : state)
        janela.btnatualizarClick();
    server.report(state);
    // The grid reads the day a page at a time: the newest page, with more to scroll to.
    ui::ProducaoGridModel* modelo = janela.gridModel();
    if (modelo->rowCount() == 0 || modelo->rowCount() >= kBoxesOfTheDay ||
        !modelo->canFetchMore({}))
        state.SkipWithError("the refresh did not list the day's first page");
    state.counters["rows"] = double(modelo->rowCount());
    state.counters["history"] = double(state.range(0));
}

void BM_MainTableRefresh(benchmark::State& state) {
    refresh(state, database::statementSql(QStringLiteral("MainTable")));
}

void BM_MainTableRefreshDateTrunc(benchmark::State& state) {
    refresh(state, QString::fromUtf8(kDateTrunc));
}

// Registered in order of growing history: the log only ever grows. Real time, since most
// of the work is the server's.
BENCHMARK(BM_GridRefresh)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefresh)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefreshDateTrunc)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridRefresh)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefresh)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefreshDateTrunc)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridRefresh)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefresh)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainTableRefreshDateTrunc)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_main_table");
}
