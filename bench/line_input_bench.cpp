// The line inputs' waits for a box: the time from a controller text's arrival at the
// device handler to the station reading returned on the reading thread (p50, p99), and
// the CPU that a reading thread spends waiting 10 s for a box that does not come.
#include "station/leitura/campos_leitura.h"
#include "station/leitura/entrada_torfresma.h"
#include "station/station_context.h"
#include "support/planta_bench.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// The clock counts the calling thread alone, so this has to run on the thread being measured. Time
// spent asleep adds nothing to it.
double tempoCpuDaThread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Takes a copy because it sorts. The index p * (n - 1) is rounded to the nearest: with 5 values, p
// = 0.99 gives 3.96, hence index 4, the largest.
double percentil(std::vector<double> valores, double p) {
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    return valores[std::min(valores.size() - 1, size_t(p * double(valores.size() - 1) + 0.5))];
}

void BM_HandlerToReading(benchmark::State& state) {
    station::StationContext contexto{bench_support::servicosSuite()};
    station::EntradaTorfresma entrada(contexto);
    station::CamposLeitura campos;
    // Written by the benchmark thread and read by the reading thread without the mutex, hence
    // atomic. The mutex guards latenciasUs and leituras.
    std::atomic<Relogio::rep> enviadoEm{0};
    std::vector<double> latenciasUs;
    std::mutex mutex;
    std::condition_variable lida;
    qint64 leituras = 0;

    std::stop_source parada;
    // The lambda takes no stop token, so the jthread's own stop source cannot end it; parada does.
    std::jthread leitor([&] {
        for (;;) {
            const QString leitura = entrada.LeituraEquipamento(parada.get_token(), campos).texto;
            // An empty text is the end of the wait, as after the stop request below.
            if (leitura.isEmpty())
                return;
            // Taken before the lock, so that waiting for the mutex is not counted as latency.
            const auto agora = Relogio::now().time_since_epoch().count();
            std::lock_guard lock(mutex);
            latenciasUs.push_back(double(agora - enviadoEm.load()) / 1000.0);
            ++leituras;
            lida.notify_one();
        }
    });

    qint64 caixa = 0;
    for (auto _ : state) {
        // arg() replaces the lowest-numbered marker, %1, and leaves %12 as literal text: box 1
        // gives 0000010023000000001R10010%12500g. A second arg() would break the weight.
        const QString texto = QStringLiteral("000001002%1R10010%12500g")
                                  .arg(3000000000 + ++caixa, 10, 10, QChar(u'0'));
        enviadoEm = Relogio::now().time_since_epoch().count();
        contexto.ssServerAutomatizacaoClientRead(texto);
        std::unique_lock lock(mutex);
        // One box is in flight at a time; otherwise the next send would overwrite enviadoEm before
        // this box's latency is computed.
        lida.wait(lock, [&] { return leituras == caixa; });
    }
    parada.request_stop();
    // After the join no other thread touches latenciasUs, so it is read without the lock.
    leitor.join();
    state.counters["p50_us"] = percentil(latenciasUs, 0.50);
    state.counters["p99_us"] = percentil(latenciasUs, 0.99);
}
BENCHMARK(BM_HandlerToReading)->UseRealTime();

void BM_IdleWaitForABox(benchmark::State& state) {
    station::StationContext contexto{bench_support::servicosSuite()};
    station::EntradaTorfresma entrada(contexto);
    station::CamposLeitura campos;
    double cpu = 0;
    double parede = 0;
    for (auto _ : state) {
        std::stop_source parada;
        const auto inicio = Relogio::now();
        std::jthread leitor([&] {
            const double antes = tempoCpuDaThread();
            entrada.LeituraEquipamento(parada.get_token(), campos);
            // Runs on the reading thread; the benchmark thread reads cpu after the join.
            cpu += tempoCpuDaThread() - antes;
        });
        std::this_thread::sleep_for(std::chrono::seconds(10));
        parada.request_stop();
        leitor.join();
        parede += std::chrono::duration<double>(Relogio::now() - inicio).count();
    }
    // For example, 0.002 s of CPU over 10 s of wall time gives 0.02 percent.
    state.counters["cpu_percent"] = parede > 0 ? 100.0 * cpu / parede : 0;
}
BENCHMARK(BM_IdleWaitForABox)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
