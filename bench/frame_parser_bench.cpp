// Frames per second through the scale frame parser, in the fixed-position mode the
// station uses, and through the stream cutter that network scales need first. The
// "allocs/frame" counter counts the heap allocations made while frames are parsed; in
// steady state there must be none.
#include "devices/balanca.h"

#include <QString>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <vector>

namespace {
std::atomic<long> alocacoes{0};
#ifdef STATION_COUNT_ALLOCATIONS
constexpr bool kContaAlocacoes = true;
#else
constexpr bool kContaAlocacoes = false;
#endif
} // namespace

// Every heap allocation of the process goes through these (Qt's text included). Left out
// of sanitizer builds, whose runtime owns the allocator.
#ifdef STATION_COUNT_ALLOCATIONS
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);

extern "C" void* malloc(std::size_t n) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* realloc(void* p, std::size_t n) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void* calloc(std::size_t n, std::size_t m) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
#endif

namespace {

void configurar(devices::TBalanca& b) {
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(7);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(12);
}

void contarAlocacoes(benchmark::State& state, long antes, std::int64_t frames) {
    if (!kContaAlocacoes)
        return;
    const long depois = alocacoes.load(std::memory_order_relaxed);
    state.counters["allocs/frame"] = frames > 0 ? double(depois - antes) / double(frames) : 0.0;
}

void BM_ProcessarStringFixedPosition(benchmark::State& state) {
    devices::TBalanca b;
    configurar(b);
    const QString frames[] = {QStringLiteral("S0012345kg\r\n"), QStringLiteral("M0012350kg\r\n"),
                              QStringLiteral("S0012350kg\r\n"), QStringLiteral("S1.234,5kg\r\n")};
    std::size_t i = 0;
    const long antes = alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        b.processarString(frames[i++ & 3]);
        benchmark::DoNotOptimize(b.Peso());
    }
    contarAlocacoes(state, antes, state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessarStringFixedPosition);

void BM_StreamCutAndParse(benchmark::State& state) {
    devices::TBalanca b;
    configurar(b);
    // What a network scale sends: STX, 12 frame characters, in reads of 7 characters.
    const QString stream = QStringLiteral("\x02S0012345kg\r\n").repeated(7);
    std::vector<QString> leituras;
    for (qsizetype pos = 0; pos < stream.size(); pos += 7)
        leituras.push_back(stream.mid(pos, 7));
    QString frame;
    std::size_t i = 0;
    std::int64_t frames = 0;
    // One round first, so that the receive buffer and the frame have their room.
    for (const QString& leitura : leituras)
        b.geraStringLeitura(leitura, frame);
    const long antes = alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        b.geraStringLeitura(leituras[i], frame);
        i = i + 1 == leituras.size() ? 0 : i + 1;
        if (!frame.isEmpty()) {
            b.processarString(frame);
            frame.truncate(0);
            ++frames;
        }
    }
    contarAlocacoes(state, antes, frames);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamCutAndParse);

} // namespace

BENCHMARK_MAIN();
