// The plant load run (`./run load`): many headless stations on this machine, each on a
// line of its own with its own controller simulator, against the one PostgreSQL server that
// `./run load` starts, every controller sending a box every few seconds. Half of the lines
// pack the same product to the same lot-separating destination, so their stations share
// the product's lots of the day (orders are per line in the suite's schema).
//
//   carga_planta [--estacoes N] [--minutos M] [--intervalo-ms I]
//
// Reports, per station and over all: boxes sent, answered and booked, the reading-to-answer
// p50/p99; the server's CPU per box, its connections, sessions seen waiting on a lock,
// lock waits the server logged (log_lock_waits) and deadlocks; and whether the database
// holds one row per box sent and no box booked twice. Not a benchmark of `./run bench`:
// it runs for minutes.
#include "support/linhas_planta.h"
#include "support/planta_bench.h"
#include "support/porta_reservada.h"
#include "torfresma_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench_support::conectar;
using bench_support::exec;
using bench_support::percentil;
using Relogio = std::chrono::steady_clock;

// Runs one query and returns the first column of its first row as text. No rows and an SQL null
// both give an empty string. A statement that fails, or one that returns no result set, throws
// with the SQL and the server's message.
std::string texto(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        v = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQerrorMessage(c));
    PQclear(r);
    return v;
}
// Turns an empty result into 0, so a query that finds no row reads as a count of zero. Text that
// is not a number makes std::stol throw.
long numero(PGconn* c, const std::string& sql) {
    const std::string v = texto(c, sql);
    return v.empty() ? 0 : std::stol(v);
}

// Clock ticks of user and system time of a process and, with `filhos`, of every process
// whose parent it is (the server's backends).
double segundosCpu(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process may end between the listing of /proc and this read; it then adds nothing to the
    // sum.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    // The program name in parentheses may itself hold spaces or brackets, so the split begins
    // after the last ')' and the space that follows it. Index 0 is then field 3, and index 11 is
    // field 14.
    const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of stat (utime, stime); the list starts at field 3.
    return (campos.value(11).toDouble() + campos.value(12).toDouble()) /
           double(sysconf(_SC_CLK_TCK));
}
// Reads the parent's pid, field 4 of stat, which is index 1 after the same cut: "812 (postgres) S
// 790 ..." gives 790. Returns -1 when the process is gone, which matches no real parent.
pid_t paiDe(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    return pid_t(s.mid(s.lastIndexOf(')') + 2).split(' ').value(1).toInt());
}
// CPU seconds so far of the postmaster and its children (ended backends are not counted:
// the stations keep their sessions for the whole run).
double cpuServidor(pid_t postmaster) {
    double total = segundosCpu(postmaster);
    // The entries of /proc that are not numbers fail the conversion and are skipped. Only direct
    // children are added, not their own children.
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(nome.toInt(&ok));
        if (ok && paiDe(pid) == postmaster)
            total += segundosCpu(pid);
    }
    return total;
}

// One station process, the controller that feeds it and the tallies of its boxes. Each is held
// through a unique_ptr because the signal and timer callbacks keep a raw pointer to it, which must
// stay valid while the vector grows. The callbacks run in the main thread's event loops, so the
// counters need no lock.
struct Estacao {
    int linha = 0;
    bool compartilhada = false;
    std::unique_ptr<QProcess> host;
    std::unique_ptr<sim::TorfresmaSimulator> controlador;
    std::deque<Relogio::time_point> emVoo; // sent, not yet answered
    int enviadas = 0;
    int respondidas = 0;
    int aceitas = 0;
    // One time per answer that found a box in flight; the percentiles are taken from these.
    std::vector<double> ms;
    // The first answer that does not begin with "200: ", kept as a sample for the report; empty if
    // there was none.
    QString primeiraRejeicao;
};

struct Opcoes {
    int estacoes = 20;
    double minutos = 2;
    int intervaloMs = 2000;
};

// Reads the arguments as name and value pairs after the program's name, and throws on an unknown
// name. Options that are not given keep their defaults.
Opcoes lerOpcoes(const QStringList& args) {
    Opcoes o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--estacoes")
            o.estacoes = args[i + 1].toInt();
        else if (args[i] == u"--minutos")
            o.minutos = args[i + 1].toDouble();
        else if (args[i] == u"--intervalo-ms")
            o.intervaloMs = args[i + 1].toInt();
        else
            throw std::runtime_error("usage: carga_planta [--estacoes N] [--minutos M] "
                                     "[--intervalo-ms I]");
    }
    // Text that is not a number converts to 0, which each of these limits refuses, so a mistyped
    // value ends here too.
    if (o.estacoes < 1 || o.estacoes > 300 || o.minutos <= 0 || o.intervaloMs < 100)
        throw std::runtime_error("bad --estacoes, --minutos or --intervalo-ms");
    return o;
}

// Sets up the plant, starts the stations, waits until their controllers are connected, sends boxes
// for the set time, lets the last ones be answered and compares the tallies with the database.
// Returns 0 when they agree and 1 when they do not, which main passes on as the exit code.
int executar(const Opcoes& o) {
    // The boxes one controller can send in the run, plus 20 to spare: 2 minutes at 2000 ms gives
    // 60 + 20 = 80. The plant's set-up gets this figure and the timers stop at it, so both must
    // use the same value.
    const int caixasPorLinha = int(o.minutos * 60'000 / o.intervaloMs) + 20;
    bench_support::CopiaPlanta copia("carga_planta");
    QTemporaryDir pasta;
    testing_support::LinhasPlanta linhas;
    for (int i = 0; i < o.estacoes; ++i)
        linhas.portas.push_back(testing_support::portaReservada());
    // Integer division: of 5 stations, 2 share. The sharing ones are those with the lowest
    // indexes, which is what the test at the start of each station relies on.
    linhas.compartilhadas = o.estacoes / 2;
    linhas.caixasPorLinha = caixasPorLinha;
    PGconn* admin = conectar(copia.nome());
    exec(admin, linhas.sql().toStdString());
    // The shared lots take no samples: with samples, each line's order counts only its
    // own samples against a lot that every line fills, so nearly every box of a shared
    // line becomes a sample and the run would measure rejections instead of bookings.
    exec(admin, "UPDATE norva_pec.destino_abate SET utiliza_coleta_lote = 0, "
                "coleta_primeira_caixa_lote = 0, coleta_ultima_caixa_lote = 0, "
                "qtde_caixa_coleta_lote = 0 WHERE id_destino_abate = 2");
    // Every station is started as ESTACAO-DEMO, so this one row covers them all. The file lies in
    // the temporary directory, which is removed when the run ends.
    exec(admin, "UPDATE norva_pcp.parametro_balanca SET porta_impressora_1 = '" +
                    pasta.filePath(QStringLiteral("etiquetas.zpl")).toStdString() +
                    "' WHERE estacao = 'ESTACAO-DEMO'");
    // This pid is the checkpointer's, whatever the variable's name says. The checkpointer is a
    // direct child of the postmaster, so its parent, taken next, is the pid that cpuServidor
    // needs. The lookup goes through /proc and therefore needs the server on this machine.
    const pid_t postmaster = pid_t(
        numero(admin, "select pid from pg_stat_activity where backend_type = 'checkpointer'"));
    const pid_t pai = paiDe(postmaster);
    const std::string logServidor = qEnvironmentVariable("STATION_TEST_SERVER_LOG").toStdString();
    // Counts the lock-wait messages in the whole server log, so only the difference between two
    // calls belongs to the run. Without a readable log it gives 0 both times and the report shows
    // 0.
    const auto esperasNoLog = [&] {
        QFile f(QString::fromStdString(logServidor));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count("still waiting for"));
    };
    const int esperasAntes = esperasNoLog();
    // The server's deadlock counter is cumulative, so its value before the run is subtracted at
    // the end.
    const long deadlocksAntes =
        numero(admin, "select deadlocks from pg_stat_database where datname = current_database()");

    // The stations' output stays for a look after the run.
    const std::string pastaSaidas = "/tmp/carga_planta_" + std::to_string(getpid());
    QDir().mkpath(QString::fromStdString(pastaSaidas));
    std::fprintf(stderr, "[carga] stations' output in %s\n", pastaSaidas.c_str());
    std::fprintf(stderr,
                 "[carga] %d stations, %d sharing the product's lots, %.1f min, a box "
                 "every %d ms each\n",
                 o.estacoes, linhas.compartilhadas, o.minutos, o.intervaloMs);
    // The stations inherit this program's environment, with the database changed to this run's
    // copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGDATABASE", QString::fromStdString(copia.nome()));
    env.insert("PGUSER", qEnvironmentVariable("STATION_TEST_LOGIN", QStringLiteral("operador")));
    env.remove("QT_QPA_PLATFORM");
    std::vector<std::unique_ptr<Estacao>> estacoes;
    for (int i = 0; i < o.estacoes; ++i) {
        auto e = std::make_unique<Estacao>();
        e->linha = linhas.linha(i);
        e->compartilhada = i < linhas.compartilhadas;
        e->host = std::make_unique<QProcess>();
        e->host->setProcessEnvironment(env);
        e->host->setStandardOutputFile(
            QDir(QString::fromStdString(pastaSaidas))
                .filePath(QStringLiteral("estacao-%1.log").arg(e->linha)));
        e->host->setProcessChannelMode(QProcess::MergedChannels);
        e->host->start(QStringLiteral(STATION_HOST_PATH),
                       {"--library", QStringLiteral(STATION_LIBRARY_PATH), "--headless", "--line",
                        QString::number(e->linha), "--station", "ESTACAO-DEMO"});
        // This only tells that the process exists. Whether the station is ready shows later, when
        // its controller gets a connection.
        if (!e->host->waitForStarted(10'000))
            throw std::runtime_error("a station's host program did not start");
        e->controlador = std::make_unique<sim::TorfresmaSimulator>();
        e->controlador->connectTo(QStringLiteral("127.0.0.1"), linhas.portas[std::size_t(i)], 500);
        Estacao* p = e.get();
        QObject::connect(p->controlador.get(), &sim::TorfresmaSimulator::answerReceived,
                         p->controlador.get(), [p] {
                             const QStringList respostas = p->controlador->answers();
                             // Cleared as soon as they are copied, so that the next signal does
                             // not count the same answers again.
                             p->controlador->clearAnswers();
                             for (const QString& r : respostas) {
                                 ++p->respondidas;
                                 // Answers carry no match to a box here: each is paired with the
                                 // oldest box in flight, which holds as long as a station answers
                                 // in the order of sending. An answer with nothing in flight is
                                 // counted but gives no time.
                                 if (!p->emVoo.empty()) {
                                     p->ms.push_back(std::chrono::duration<double, std::milli>(
                                                         Relogio::now() - p->emVoo.front())
                                                         .count());
                                     p->emVoo.pop_front();
                                 }
                                 if (r.startsWith(QStringLiteral("200: ")))
                                     ++p->aceitas;
                                 else if (p->primeiraRejeicao.isEmpty())
                                     p->primeiraRejeicao = r;
                             }
                         });
        estacoes.push_back(std::move(e));
    }

    // The same loop is run three times: until the controllers are connected, for the length of the
    // run, and until the last answers are in.
    QEventLoop laco;
    QElapsedTimer desde;
    desde.start();
    const auto todasConectadas = [&] {
        return std::all_of(estacoes.begin(), estacoes.end(),
                           [](const auto& e) { return e->controlador->isConnected(); });
    };
    QTimer verificar;
    QObject::connect(&verificar, &QTimer::timeout, &laco, [&] {
        // Ends the wait on success or after 10 minutes; the check after the loop tells the two
        // apart.
        if (todasConectadas() || desde.elapsed() > 600'000)
            laco.quit();
    });
    verificar.start(200);
    laco.exec();
    verificar.stop();
    if (!todasConectadas()) {
        for (auto& e : estacoes)
            if (!e->controlador->isConnected())
                std::fprintf(stderr, "[carga] line %d: station %s, controller not connected\n",
                             e->linha,
                             e->host->state() == QProcess::Running ? "running" : "stopped");
        throw std::runtime_error("not every station accepted its controller within 10 min");
    }
    std::fprintf(stderr, "[carga] every station ready after %.1f s\n", desde.elapsed() / 1000.0);

    // Every controller on its own clock, started at a random point of the first interval.
    std::vector<std::unique_ptr<QTimer>> relogios;
    for (std::size_t i = 0; i < estacoes.size(); ++i) {
        Estacao* p = estacoes[i].get();
        // The station's index, from 0, not its line number: preEtiqueta is called with the index
        // and a box number that starts at 1.
        const int l = int(i);
        auto t = std::make_unique<QTimer>();
        t->setInterval(o.intervaloMs);
        QObject::connect(t.get(), &QTimer::timeout, p->controlador.get(),
                         [p, l, &linhas, caixasPorLinha] {
                             if (p->enviadas >= caixasPorLinha)
                                 return;
                             ++p->enviadas;
                             // Noted before the box is presented, so that the time includes the
                             // sending and the answer finds its entry.
                             p->emVoo.push_back(Relogio::now());
                             // The last value runs from 24,000 to 25,960 in steps of 40 and
                             // repeats every 50 boxes: box 1 gets 24,040, box 50 gets 24,000.
                             p->controlador->present(sim::TorfresmaSimulator::stationReading(
                                 100102, linhas.preEtiqueta(l, p->enviadas), 2,
                                 24'000 + 40 * (p->enviadas % 50)));
                         });
        // The delay only starts the timer, and the first box follows one full interval later: with
        // 2000 ms and a draw of 700, at 2700 ms. Without the spread, all controllers would send at
        // the same moment.
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(o.intervaloMs)), t.get(),
                           [tp = t.get()] { tp->start(); });
        relogios.push_back(std::move(t));
    }

    // Taken once every station is connected, so that their start-up is not charged to the boxes.
    const double cpuAntes = cpuServidor(pai);
    int maxConexoes = 0;
    int amostras = 0;
    long sessoesEsperandoLock = 0;
    long maxEsperandoLock = 0;
    QTimer amostrador;
    QObject::connect(&amostrador, &QTimer::timeout, &laco, [&] {
        ++amostras;
        // This counts client sessions of the whole server, including the `admin` session that
        // asks.
        maxConexoes = std::max<int>(maxConexoes,
                                    int(numero(admin, "select count(*) from pg_stat_activity where "
                                                      "backend_type = 'client backend'")));
        const long lock = numero(admin, "select count(*) from pg_stat_activity where "
                                        "wait_event_type = 'Lock'");
        sessoesEsperandoLock += lock;
        maxEsperandoLock = std::max(maxEsperandoLock, lock);
    });
    amostrador.start(1000);
    QElapsedTimer duracao;
    duracao.start();
    QTimer::singleShot(int(o.minutos * 60'000), &laco, &QEventLoop::quit);
    laco.exec();
    for (auto& t : relogios)
        t->stop();
    // The boxes still in flight are answered within a minute, or counted as unanswered.
    QTimer fim;
    // The sampler keeps running during this wait, so its figures and the measured duration include
    // it.
    QObject::connect(&fim, &QTimer::timeout, &laco, [&] {
        if (std::all_of(estacoes.begin(), estacoes.end(),
                        [](const auto& e) { return e->emVoo.empty(); }) ||
            duracao.elapsed() > o.minutos * 60'000 + 60'000)
            laco.quit();
    });
    fim.start(200);
    laco.exec();
    amostrador.stop();
    const double segundos = duracao.elapsed() / 1000.0;
    // Must be read before the stations are stopped: their backends end with them, and the CPU time
    // of an ended process can no longer be read from /proc.
    const double cpu = cpuServidor(pai) - cpuAntes;

    // All are asked to stop before any is waited for, so they shut down side by side. One that is
    // still running after its 20 s wait is killed.
    for (auto& e : estacoes)
        e->host->terminate();
    for (auto& e : estacoes)
        if (!e->host->waitForFinished(20'000))
            e->host->kill();

    std::vector<double> todas;
    int enviadas = 0, respondidas = 0, aceitas = 0;
    std::printf(
        "| line | lots shared | sent | answered | booked | p50 ms | p99 ms | first rejection |\n"
        "|---|---|---|---|---|---|---|---|\n");
    for (auto& e : estacoes) {
        enviadas += e->enviadas;
        respondidas += e->respondidas;
        aceitas += e->aceitas;
        // The overall percentiles need every single time; they cannot be derived from the
        // stations' own percentiles.
        todas.insert(todas.end(), e->ms.begin(), e->ms.end());
        std::printf("| %d | %s | %d | %d | %d | %.1f | %.1f | %s |\n", e->linha,
                    e->compartilhada ? "yes" : "no", e->enviadas, e->respondidas, e->aceitas,
                    percentil(e->ms, 0.5), percentil(e->ms, 0.99),
                    e->primeiraRejeicao.left(60).toUtf8().constData());
    }
    // This and the next two queries use the same lower limit on the pre-label, so that they count
    // over the same set of rows.
    const long linhasBanco = numero(admin, "select count(*) from norva_pcp.producao_automatica "
                                           "where id_pre_etiqueta >= 5000000000");
    const long reservas = numero(admin, "select count(*) from norva_pcp.producao_automatica "
                                        "where id_pre_etiqueta >= 5000000000 and id_lote_entrada "
                                        "is not null");
    // Equal totals are not enough: with 100 boxes sent, one missing and one recorded twice still
    // make 100 rows.
    const long duplicadas = numero(
        admin, "select count(*) from (select id_pre_etiqueta from norva_pcp.producao_automatica "
               "where id_pre_etiqueta >= 5000000000 group by 1 having count(*) > 1) d");
    const long sequenciasRepetidas =
        numero(admin, "select count(*) from (select data_lote, sequencia_lote from "
                      "norva_pcp.lote_separacao group by 1, 2 having count(*) > 1) d");
    const long lotes = numero(admin, "select count(*) from norva_pcp.lote_separacao");
    const long deadlocks =
        numero(admin, "select deadlocks from pg_stat_database where datname = current_database()") -
        deadlocksAntes;
    // Closed before `copia` goes out of scope, since PostgreSQL refuses a plain drop of a database
    // that still has sessions.
    PQfinish(admin);

    std::printf("\n| figure | value |\n|---|---|\n");
    std::printf("| stations | %d (%d sharing lots) |\n", o.estacoes, linhas.compartilhadas);
    std::printf("| run | %.0f s, a box every %d ms per station |\n", segundos, o.intervaloMs);
    std::printf("| boxes sent / answered / booked (answers) | %d / %d / %d |\n", enviadas,
                respondidas, aceitas);
    std::printf("| production-log rows / bookings in the database | %ld / %ld |\n", linhasBanco,
                reservas);
    std::printf("| boxes with more than one row | %ld |\n", duplicadas);
    std::printf("| lots / repeated lot sequences of a day | %ld / %ld |\n", lotes,
                sequenciasRepetidas);
    std::printf("| answer p50 / p99 / max, all stations | %.1f / %.1f / %.1f ms |\n",
                percentil(todas, 0.5), percentil(todas, 0.99), percentil(todas, 1.0));
    // For example, 30 s of CPU in a run of 120 s is 25% of one core, and with 1200 answers 25 ms
    // per box. The CPU includes the sampler's own queries.
    std::printf("| server CPU | %.1f s in %.0f s (%.0f%% of one core), %.2f ms per box |\n", cpu,
                segundos, 100 * cpu / segundos, respondidas ? 1000 * cpu / respondidas : 0.0);
    std::printf("| server connections (client backends), most seen | %d |\n", maxConexoes);
    std::printf("| sessions waiting on a lock: mean / most per 1 s sample | %.2f / %ld |\n",
                amostras ? double(sessoesEsperandoLock) / amostras : 0.0, maxEsperandoLock);
    std::printf("| lock waits longer than deadlock_timeout (server log) | %d |\n",
                esperasNoLog() - esperasAntes);
    std::printf("| deadlocks | %ld |\n", deadlocks);
    // Rejected boxes do not fail the run: 1200 sent and answered with 1190 accepted passes if the
    // database holds 1200 rows, 1190 of them with an id_lote_entrada. Lock waits and deadlocks are
    // reported but do not enter the verdict.
    const bool integra = enviadas == respondidas && linhasBanco == enviadas && duplicadas == 0 &&
                         reservas == aceitas && sequenciasRepetidas == 0;
    std::printf("\n%s\n", integra ? "every box sent was answered and has its one row"
                                  : "MISMATCH: see the figures above");
    return integra ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The timers, processes and event loops of the run need this object, so it is created first
    // and outlives them all.
    QCoreApplication app(argc, argv);
    try {
        return executar(lerOpcoes(app.arguments()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carga_planta: %s\n", e.what());
        // An error gives the same exit code as a mismatch; the message on stderr tells them apart.
        return 1;
    }
}
