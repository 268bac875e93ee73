// Label requests per second from the production cycle to the printer simulator. The cycle
// books a box on the "Torfresma" line of the demo plant and asks for its label as the
// station does (the box-label request, waiting until the label run has ended), with the
// installation's label steps, through one of the two roads a station prints by:
//   fila:1  the print queue whose name contains "Generic" (CUPS, in front of the printer
//           simulator that `./run bench` starts as root; skipped without it);
//   fila:0  a port destination: a serial label printer on a pseudo-terminal, read by this
//           program.
// Each request is timed from the cycle's call to its return; "etiquetas/s" is requests
// over the time spent in them, "caixas/s" the boxes' rate with their labels. Every label
// must come out at the printer ("impressas"). The resident memory after the 50th box and
// after the last must not grow.
//
// Needs the private PostgreSQL that `./run bench` starts; a copy of the template is made
// and dropped.
#include "labels/geracao/servicos_instalacao.h"
#include "platform/db/connection.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/ciclo/requisicoes_ciclo.h"
#include "station/labels/etiquetas_estacao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/lote/separacao_lote_amostragem.h"
#include "station/station_context.h"
#include "support/planta_bench.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench_support::conectar;
using bench_support::exec;
using bench_support::percentil;

// Product 100102 on order 1003 of the Torfresma line: 1 to 4 pieces, 22 to 28 kg.
constexpr long kPrimeiraPreEtiqueta = 3'200'000'001;
constexpr int kCaixas = 300;

// A serial label printer: the station writes to the slave side of a pseudo-terminal, a
// thread here reads the master side and counts the labels ("^XZ" ends one).
class ImpressoraSerial {
public:
    ImpressoraSerial() {
        mestre_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        caminho_ = ptsname(mestre_);
        // Held open, so that the line stays up between the station's opens, and raw, as a
        // printer port is set.
        escravo_ = open(caminho_.c_str(), O_RDWR | O_NOCTTY);
        termios modo{};
        tcgetattr(escravo_, &modo);
        cfmakeraw(&modo);
        tcsetattr(escravo_, TCSANOW, &modo);
        leitor_ = std::thread([this] { ler(); });
    }
    ~ImpressoraSerial() {
        parar_ = true;
        leitor_.join();
        close(escravo_);
        close(mestre_);
    }
    ImpressoraSerial(const ImpressoraSerial&) = delete;
    ImpressoraSerial& operator=(const ImpressoraSerial&) = delete;

    const std::string& caminho() const { return caminho_; }
    int etiquetas() const { return etiquetas_; }

private:
    void ler() {
        std::string resto;
        char bloco[4096];
        while (!parar_) {
            pollfd p{mestre_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = read(mestre_, bloco, sizeof bloco);
            if (n <= 0)
                continue;
            resto.append(bloco, std::size_t(n));
            for (std::size_t at = resto.find("^XZ"); at != std::string::npos;
                 at = resto.find("^XZ")) {
                ++etiquetas_;
                resto.erase(0, at + 3);
            }
            if (resto.size() > 2)
                resto.erase(0, resto.size() - 2);
        }
    }

    int mestre_ = -1;
    int escravo_ = -1;
    std::string caminho_;
    std::atomic<bool> parar_ = false;
    std::atomic<int> etiquetas_ = 0;
    std::thread leitor_;
};

// The station's label requests, timed.
class EtiquetasCronometradas final : public station::EtiquetasCiclo {
public:
    explicit EtiquetasCronometradas(station::EtiquetasCiclo& estacao)
        : estacao_(estacao) {}

    void RotinaImpressao(int qtd, const QString& numeroCaixa,
                         const station::ContextoProducao& caixa,
                         station::CamposLeitura& campos) override {
        const auto t0 = std::chrono::steady_clock::now();
        estacao_.RotinaImpressao(qtd, numeroCaixa, caixa, campos);
        tempos.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    bool ImpressaoErro(int qtd, double idioma, const QString& chave) override {
        return estacao_.ImpressaoErro(qtd, idioma, chave);
    }

    std::vector<double> tempos;

private:
    station::EtiquetasCiclo& estacao_;
};

// The demo plant's Torfresma line with a pre-label for every box, an order item that never
// completes and, for the port road, the station's printer on `porta`; the cycle built as
// the installation builds it, its label requests timed.
class Linha {
public:
    Linha(int caixas, const std::string& porta) {
        sessao_ = conectar(copia_.nome());
        exec(sessao_, "select norva.set_nls_parameters()");
        exec(sessao_, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                      "sequencial_produto, amostra) SELECT " +
                          std::to_string(kPrimeiraPreEtiqueta - 1) +
                          " + g, 3, 1002, 'N' FROM generate_series(1, " + std::to_string(caixas) +
                          ") g");
        exec(sessao_, "UPDATE norva_pcp.item_tabela_pcp SET quantidade_produzir = 1e12 "
                      "WHERE id_item_tabela_pcp = 10031");
        if (!porta.empty())
            exec(sessao_, "UPDATE norva_pcp.parametro_balanca SET porta_impressora_1 = '" + porta +
                              "' WHERE estacao = 'ESTACAO-DEMO'");
        exec(sessao_, "ANALYZE");
        db::connection(QStringLiteral("Data_Base")).attach(sessao_);

        bench_support::abrirLinha(contexto_, 3, QStringLiteral("ESTACAO-DEMO"));
        consultas_ = std::make_unique<station::ConsultasThread>(bench_support::conexaoSuite());
        separacao_ = std::make_unique<station::SeparacaoLoteAmostragem>(*consultas_);
        estacao_ = std::make_unique<station::EtiquetasEstacao>(
            contexto_, *consultas_,
            labels::servicosEtiquetaDaInstalacao(bench_support::servicosSuite()));
        cronometradas_ = std::make_unique<EtiquetasCronometradas>(*estacao_);
        ciclo_ = std::make_unique<station::CicloProducao>(contexto_, *consultas_,
                                                          station::CicloProducao::RelogioServidor{},
                                                          cronometradas_.get(), separacao_.get());
        campos_.vEsteira = QStringLiteral("Serial");
    }
    ~Linha() {
        ciclo_.reset();
        cronometradas_.reset();
        estacao_.reset();
        separacao_.reset();
        consultas_.reset();
        db::Connection& c = db::connection(QStringLiteral("Data_Base"));
        c.close();
        c.attach(nullptr);
        PQfinish(sessao_);
    }

    // The next box: 2 pieces, 25 kg gross. Its error text when it was not booked.
    QString caixa() {
        ++proxima_;
        campos_.vERRO.clear();
        campos_.numero_op.clear();
        campos_.vIdLoteEntrada = 0;
        campos_.data_producao = {};
        ciclo_->ZeraVariaveis();
        campos_.FRetorno = rules::lerTextoEstacao(
            QStringLiteral("000100102%1R1002%25000g").arg(kPrimeiraPreEtiqueta - 1 + proxima_));
        const station::ResultadoTurno r = ciclo_->processar(campos_);
        // A booked box whose label did not come out is also rejected (ERROR_9992).
        if (!r.aceita && campos_.vERRO.isEmpty())
            return QStringLiteral("(rejeitada sem erro)");
        return campos_.vERRO;
    }

    const std::vector<double>& tempos() const { return cronometradas_->tempos; }

private:
    bench_support::CopiaPlanta copia_{"bench_etiquetas"};
    PGconn* sessao_ = nullptr;
    station::StationContext contexto_{bench_support::servicosSuite()};
    std::unique_ptr<station::ConsultasThread> consultas_;
    std::unique_ptr<station::SeparacaoLoteAmostragem> separacao_;
    std::unique_ptr<station::EtiquetasEstacao> estacao_;
    std::unique_ptr<EtiquetasCronometradas> cronometradas_;
    std::unique_ptr<station::CicloProducao> ciclo_;
    station::CamposLeitura campos_;
    long proxima_ = 0;
};

long residenteKiB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, residente = 0;
    statm >> total >> residente;
    return residente * (sysconf(_SC_PAGESIZE) / 1024);
}

int trabalhosNaImpressora() {
    return int(
        QDir(qEnvironmentVariable("STATION_TEST_PRINTER_JOBS")).entryList(QDir::Files).size());
}

void BM_EtiquetasDoCiclo(benchmark::State& state) {
    const bool naFila = state.range(0) != 0;
    if (naFila && qEnvironmentVariableIsEmpty("STATION_TEST_PRINTER_JOBS")) {
        state.SkipWithError("no print queue: start the benchmarks with ./run bench as root");
        return;
    }
    std::unique_ptr<ImpressoraSerial> serial;
    if (!naFila)
        serial = std::make_unique<ImpressoraSerial>();
    Linha linha(kCaixas + 1, serial ? serial->caminho() : std::string());
    const int jobsAntes = naFila ? trabalhosNaImpressora() : 0;
    // The first box prepares the statements and starts the print system's connection.
    if (const QString erro = linha.caixa(); !erro.isEmpty()) {
        state.SkipWithError(("the box was not booked: " + erro).toStdString().c_str());
        return;
    }
    const std::size_t primeira = linha.tempos().size();

    const auto inicio = std::chrono::steady_clock::now();
    long rssInicial = 0;
    for (auto _ : state) {
        // A label run is a thread of its own with its own print-system connection: what
        // they leave behind would show as growth from the 50th box to the last.
        if (linha.tempos().size() == primeira + 50)
            rssInicial = residenteKiB();
        if (const QString erro = linha.caixa(); !erro.isEmpty()) {
            state.SkipWithError(("the box was not booked: " + erro).toStdString().c_str());
            return;
        }
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // Before the wait below, whose listing of the printer's jobs is not the station's.
    const long rssFinal = residenteKiB();
    const std::vector<double> tempos(linha.tempos().begin() + std::ptrdiff_t(primeira),
                                     linha.tempos().end());

    // Every label must have come out. The queue prints one job after the other and may
    // still be working through those the run handed it: wait while labels keep coming.
    const int esperadas = int(tempos.size()) + 1;
    auto impressas = [&] {
        return naFila ? trabalhosNaImpressora() - jobsAntes : serial->etiquetas();
    };
    for (int vistas = -1; impressas() < esperadas && impressas() != vistas;) {
        vistas = impressas();
        QDeadlineTimer prazo(10'000);
        while (impressas() == vistas && !prazo.hasExpired())
            QThread::msleep(20);
    }

    double soma = 0;
    for (double t : tempos)
        soma += t;
    state.counters["etiquetas/s"] = soma > 0 ? double(tempos.size()) / soma : 0;
    state.counters["p50_ms"] = percentil(tempos, 0.50) * 1000;
    state.counters["p99_ms"] = percentil(tempos, 0.99) * 1000;
    state.counters["caixas/s"] = total > 0 ? double(state.iterations()) / total : 0;
    state.counters["impressas"] = impressas();
    state.counters["rss_50_KiB"] = double(rssInicial);
    state.counters["rss_fim_KiB"] = double(rssFinal);
    if (impressas() < esperadas)
        state.SkipWithError(QStringLiteral("%1 of %2 labels came out")
                                .arg(impressas())
                                .arg(esperadas)
                                .toStdString()
                                .c_str());
}

BENCHMARK(BM_EtiquetasDoCiclo)
    ->ArgName("fila")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kCaixas)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench_support::executarBenchmarks(argc, argv, "bench_etiquetas");
}
