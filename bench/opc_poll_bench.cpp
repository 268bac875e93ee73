// What an "Asuan" line costs while it waits for a box: one poll of the data-ready item
// through the loaded "WTClient.DLL" and the conveyor simulator on loopback, and the CPU
// time the reading thread spends polling with no box waiting (its pause included), as a
// share of one core. The simulator runs in the same process; only the polling thread's own
// CPU time is counted.
#include "opc_conveyor_simulator.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/entrada_asuan.h"
#include "station/opc/biblioteca_opc.h"
#include "station/opc/conexao_opc.h"
#include "station/station_context.h"
#include "support/planta_bench.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

using station::opc::ConexaoOpc;

std::unique_ptr<ConexaoOpc> conectar(const sim::OpcConveyorSimulator& esteira) {
    auto conexao = std::make_unique<ConexaoOpc>(std::make_unique<station::opc::BibliotecaOpc>());
    conexao->carregarBiblioteca(QStringLiteral(WTCLIENT_DIR));
    conexao->ConectarOPC(QString::fromStdString(esteira.addressedServerName()));
    if (conexao->myconnectionhandle() == -1)
        throw std::runtime_error("no connection to the simulator");
    const auto& c = esteira.config();
    conexao->TagWrite = QString::fromStdString(c.tagWrite);
    conexao->TagRead = QString::fromStdString(c.tagRead);
    conexao->AdicionarItem(conexao->TagWrite, ConexaoOpc::itemPronto);
    conexao->AdicionarItem(QString::fromStdString(c.tagIdent), ConexaoOpc::itemIdentificador);
    for (int i = 0; i <= conexao->QtdeTagLeitura; ++i)
        conexao->AdicionarItem(QString::fromStdString(esteira.dataItemName(i)), i);
    return conexao;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_PollOfTheDataReadyItem(benchmark::State& state) {
    sim::OpcConveyorSimulator esteira;
    if (!esteira.listen())
        throw std::runtime_error("simulator cannot listen");
    auto conexao = conectar(esteira);
    for (auto _ : state)
        benchmark::DoNotOptimize(conexao->LerItem(ConexaoOpc::itemIdentificador));
}
BENCHMARK(BM_PollOfTheDataReadyItem)->Unit(benchmark::kMicrosecond);

void BM_IdleWaitForABox(benchmark::State& state) {
    sim::OpcConveyorSimulator esteira;
    if (!esteira.listen())
        throw std::runtime_error("simulator cannot listen");
    station::StationContext contexto{bench_support::servicosSuite()};
    station::EntradaAsuan entrada(contexto, conectar(esteira));
    station::CamposLeitura campos;
    std::stop_source parada;
    const auto janela = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        const double cpuInicio = threadCpuSeconds();
        const auto inicio = std::chrono::steady_clock::now();
        long consultas = 0;
        while (std::chrono::steady_clock::now() - inicio < janela) {
            entrada.LeituraEquipamento(parada.get_token(), campos);
            ++consultas;
        }
        const double parede =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(parede);
        state.counters["cpu_percent"] = 100.0 * (threadCpuSeconds() - cpuInicio) / parede;
        state.counters["polls_per_s"] = double(consultas) / parede;
    }
}
BENCHMARK(BM_IdleWaitForABox)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
