// Frames per second through the scale frame parser, in the fixed-position mode the
// station uses, and through the stream cutter that network scales need first.
#include "devices/balanca.h"

#include <QString>
#include <benchmark/benchmark.h>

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

void BM_ProcessarStringFixedPosition(benchmark::State& state) {
    devices::TBalanca b;
    configurar(b);
    const QString frames[] = {QStringLiteral("S0012345kg\r\n"), QStringLiteral("M0012350kg\r\n"),
                              QStringLiteral("S0012350kg\r\n"), QStringLiteral("S1.234,5kg\r\n")};
    std::size_t i = 0;
    for (auto _ : state) {
        b.processarString(frames[i++ & 3]);
        benchmark::DoNotOptimize(b.Peso());
    }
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
    QString frame;
    qsizetype pos = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        b.geraStringLeitura(stream.mid(pos, 7), frame);
        pos = (pos + 7) % stream.size();
        if (!frame.isEmpty()) {
            b.processarString(frame);
            frame.clear();
            ++frames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamCutAndParse);

} // namespace

BENCHMARK_MAIN();
