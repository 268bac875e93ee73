// Reading-to-answer latency of a "Torfresma" line, p50 and p99 over 2,000 boxes. The real
// host program runs the station headless, as service staff start it (the installation's
// line inputs, turn rules and box labels, the unprivileged station login), on a copy of the
// demo plant; a controller simulator in this process sends the boxes one after the other
// and times each answer from the moment its box is written.
//
// Labels are on. With `fila:1` the demo station prints its box labels to the print queue
// whose name contains "Generic" (the queue's printer simulator takes the jobs; skipped when
// `./run bench` could start no queue); with `fila:0` to a file, through the port road, so
// that the two figures side by side show what the print system adds to every box.
//
// With `pausa_ms:0` and `dia:0` / `dia:5000` it is the headless station's per-box cost at
// the start of a day and late in it (5,000 rows of the line's day already written).
//
// With `atraso_ms:1` the station reaches the server through a relay on loopback that holds
// every chunk 1 ms each way (the database one network hop away); the controller and the
// label file stay local.
//
// Needs the private PostgreSQL that `./run bench` starts (PG* variables and the template
// database named by STATION_TEST_TEMPLATE); a copy of the template is made and dropped.
#include "support/delay_proxy.h"
#include "support/planta_bench.h"
#include "support/porta_reservada.h"
#include "torfresma_simulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench_support::conectar;
using bench_support::exec;
using bench_support::percentil;

constexpr int kAquecimento = 10; // boxes sent first and not counted: statements prepared
// Product 1002 ("100102" in the reading) on order 1003 of the Torfresma line: 1 to 4
// pieces, 22 to 28 kg.
constexpr qint64 kSequencialProduto = 1002;
constexpr qint64 kCodigoProduto = 100102;
constexpr int kPecas = 2;
constexpr qint64 kGramas = 25'000;
constexpr qint64 kPrimeiraPreEtiqueta = 3'100'000'001;

// Runs the event loop until `pronto` holds or `ms` pass; the simulator's signals wake it,
// so nothing spins while the station works.
template <typename Pronto>
bool esperar(sim::TorfresmaSimulator& controlador, Pronto pronto, int ms) {
    if (pronto())
        return true;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    QObject::connect(&controlador, &sim::TorfresmaSimulator::answerReceived, &laco, [&] {
        if (pronto())
            laco.quit();
    });
    QObject::connect(&controlador, &sim::TorfresmaSimulator::connected, &laco, [&] {
        if (pronto())
            laco.quit();
    });
    limite.start(ms);
    laco.exec();
    return pronto();
}

// A copy of the demo plant whose Torfresma line has a pre-label for every box, an order
// item that never completes and a port of its own; the station's printer is set for the
// labels.
class Planta {
public:
    // doDia: production-log rows of line 3 already written today (booked boxes of
    // pre-labels of their own), as a station finds them late in a working day.
    Planta(int caixas, bool naFila, int doDia = 0)
        : porta_(testing_support::portaReservada()) {
        PGconn* s = conectar(copia_.nome());
        if (doDia > 0) {
            const std::string n = std::to_string(doDia);
            exec(s, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                    "sequencial_produto, amostra) SELECT 3200000000 + g, 3, " +
                        std::to_string(kSequencialProduto) + ", 'N' FROM generate_series(1, " + n +
                        ") g");
            exec(s, "INSERT INTO norva_pcp.producao_automatica (id_producao_automatica, "
                    "id_linha_producao, id_pre_etiqueta, data_criacao, mensagem_erro) SELECT "
                    "900000000 + g, 3, 3200000000 + g, localtimestamp(0) - interval '1 second' * "
                    "(g % 3600), CASE WHEN g % 10 = 0 THEN 'ERROR_0008: Peso abaixo do "
                    "permitido' ELSE 'Gerado Lote Entrada' END FROM generate_series(1, " +
                        n + ") g");
        }
        exec(s, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                "sequencial_produto, amostra) SELECT " +
                    std::to_string(kPrimeiraPreEtiqueta - 1) + " + g, 3, " +
                    std::to_string(kSequencialProduto) + ", 'N' FROM generate_series(1, " +
                    std::to_string(caixas) + ") g");
        exec(s, "UPDATE norva_pcp.item_tabela_pcp SET quantidade_produzir = 1e12 "
                "WHERE id_item_tabela_pcp = 10031");
        exec(s, "UPDATE norva_pcp.linha_producao SET port_automatizacao = " +
                    std::to_string(porta_) + " WHERE id_linha_producao = 3");
        if (!naFila) {
            arquivoEtiquetas_ = pasta_.filePath(QStringLiteral("etiquetas.zpl")).toStdString();
            exec(s, "UPDATE norva_pcp.parametro_balanca SET porta_impressora_1 = '" +
                        arquivoEtiquetas_ + "' WHERE estacao = 'ESTACAO-DEMO'");
        }
        exec(s, "ANALYZE");
        PQfinish(s);
    }
    const std::string& nome() const { return copia_.nome(); }
    quint16 porta() const { return porta_; }
    QString destinoEtiquetas() const {
        return arquivoEtiquetas_.empty()
                   ? QStringLiteral("fila ") + qEnvironmentVariable("STATION_TEST_PRINT_QUEUE")
                   : QStringLiteral("arquivo");
    }
    QString saidaEstacao() const { return pasta_.filePath(QStringLiteral("estacao.log")); }

private:
    bench_support::CopiaPlanta copia_{"bench_latencia"};
    QTemporaryDir pasta_;
    quint16 porta_;
    std::string arquivoEtiquetas_;
};

// The station's host program, headless on line 3, stopped with SIGTERM as a service is.
class Estacao {
public:
    // portaProxy: the station's server is the delay relay on that loopback port.
    explicit Estacao(const Planta& planta, quint16 portaProxy = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", QString::fromStdString(planta.nome()));
        if (portaProxy != 0) {
            env.insert("PGHOST", QStringLiteral("127.0.0.1"));
            env.insert("PGPORT", QString::number(portaProxy));
        }
        env.insert("PGUSER",
                   qEnvironmentVariable("STATION_TEST_LOGIN", QStringLiteral("operador")));
        env.remove("QT_QPA_PLATFORM");
        host_.setProcessEnvironment(env);
        host_.setStandardOutputFile(planta.saidaEstacao());
        host_.setProcessChannelMode(QProcess::MergedChannels);
        host_.start(QStringLiteral(STATION_HOST_PATH),
                    {"--library", QStringLiteral(STATION_LIBRARY_PATH), "--headless", "--line", "3",
                     "--station", "ESTACAO-DEMO"});
        if (!host_.waitForStarted(10'000))
            throw std::runtime_error("the station's host program did not start");
    }
    ~Estacao() {
        host_.terminate();
        if (!host_.waitForFinished(15'000)) {
            host_.kill();
            host_.waitForFinished(5'000);
        }
    }
    bool rodando() const { return host_.state() == QProcess::Running; }

private:
    QProcess host_;
};

// range(0): boxes measured; range(1): the pause in ms between an answer and the next box
// (a real line sends a box every few seconds, so the station's refresh after a box does not
// meet the next one); range(2): 1 for labels through the print queue, 0 through a file;
// range(3): the delay in ms each way between the station and the server; range(4): rows of
// the line's day already in the production log. With no pause the next box is written as
// soon as the answer arrives, so whatever the station does after a box in its main thread
// (the journal, the day's counts) is in the next box's time: the headless turn as a whole.
void BM_LatenciaLeituraResposta(benchmark::State& state) {
    const int caixas = int(state.range(0));
    const int pausaMs = int(state.range(1));
    const bool naFila = state.range(2) != 0;
    if (naFila && qEnvironmentVariableIsEmpty("STATION_TEST_PRINT_QUEUE")) {
        state.SkipWithError("no print queue: start the benchmarks with ./run bench as root");
        return;
    }
    const int atrasoMs = int(state.range(3));
    const int doDia = int(state.range(4));
    Planta planta(caixas + kAquecimento, naFila, doDia);
    std::unique_ptr<testing_support::DelayProxy> proxy;
    if (atrasoMs > 0)
        proxy = std::make_unique<testing_support::DelayProxy>(
            qEnvironmentVariable("PGHOST") + QStringLiteral("/.s.PGSQL.") +
                qEnvironmentVariable("PGPORT", QStringLiteral("5432")),
            atrasoMs);
    Estacao estacao(planta, proxy ? proxy->port() : 0);
    sim::TorfresmaSimulator controlador;
    controlador.connectTo(QStringLiteral("127.0.0.1"), planta.porta());
    if (!esperar(
            controlador, [&] { return controlador.isConnected(); }, 60'000)) {
        state.SkipWithError("the station did not accept the controller; see its output");
        return;
    }

    using Relogio = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(std::size_t(caixas));
    int rejeitadas = 0;
    QString primeiraRejeicao;
    for (auto _ : state) {
        for (int i = 0; i < caixas + kAquecimento; ++i) {
            controlador.clearAnswers();
            const QByteArray leitura = sim::TorfresmaSimulator::stationReading(
                kCodigoProduto, kPrimeiraPreEtiqueta + i, kPecas, kGramas);
            const auto t0 = Relogio::now();
            controlador.present(leitura);
            if (!esperar(
                    controlador, [&] { return !controlador.answers().isEmpty(); }, 30'000)) {
                state.SkipWithError(
                    QStringLiteral("no answer to box %1 within 30 s; station output in %2")
                        .arg(i)
                        .arg(estacao.rodando()
                                 ? planta.saidaEstacao()
                                 : QStringLiteral("(stopped) ") + planta.saidaEstacao())
                        .toStdString()
                        .c_str());
                return;
            }
            const double decorrido =
                std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
            const QString resposta = controlador.answers().first();
            if (i < kAquecimento)
                continue;
            ms.push_back(decorrido);
            if (!resposta.startsWith(QStringLiteral("200: "))) {
                if (primeiraRejeicao.isEmpty())
                    primeiraRejeicao = resposta;
                ++rejeitadas;
            }
            if (pausaMs > 0)
                esperar(
                    controlador, [] { return false; }, pausaMs);
        }
    }
    state.counters["p50_ms"] = percentil(ms, 0.50);
    state.counters["p99_ms"] = percentil(ms, 0.99);
    state.counters["max_ms"] = percentil(ms, 1.0);
    state.counters["caixas"] = double(ms.size());
    state.counters["rejeitadas"] = double(rejeitadas);
    state.SetLabel(("etiquetas: " + planta.destinoEtiquetas() +
                    (primeiraRejeicao.isEmpty() ? QString() : "; " + primeiraRejeicao))
                       .toStdString());
}

BENCHMARK(BM_LatenciaLeituraResposta)
    ->ArgNames({"caixas", "pausa_ms", "fila", "atraso_ms", "dia"})
    ->Args({2'000, 50, 1, 0, 0})
    ->Args({2'000, 50, 0, 0, 0})
    ->Args({500, 50, 0, 1, 0})
    ->Args({500, 0, 0, 0, 0})
    ->Args({500, 0, 0, 0, 5'000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_latencia_torfresma");
}
