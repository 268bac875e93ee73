#pragma once

#include "library/servicos.h"

#include <QString>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace station {
class StationContext;
}

// What the benchmarks that measure on the real schema share: a private copy of the demo
// plant on the PostgreSQL that `./run bench` starts (PG* variables; the template named by
// STATION_TEST_TEMPLATE), and the program's main.
namespace bench_support {

// Runs one statement; raises with the server's message and the statement when it fails.
void exec(PGconn* sessao, const std::string& sql);

// A session on `banco`; raises, naming `./run bench`, when the server cannot be reached.
PGconn* conectar(const std::string& banco);

// A copy of the template database, made at construction and dropped at destruction.
class CopiaPlanta {
public:
    // `prefixo` names the copy (with the process id, so that runs side by side do not meet).
    explicit CopiaPlanta(const std::string& prefixo);
    ~CopiaPlanta();
    CopiaPlanta(const CopiaPlanta&) = delete;
    CopiaPlanta& operator=(const CopiaPlanta&) = delete;

    const std::string& nome() const { return nome_; }

private:
    std::string nome_;
};

// The q-quantile of `valores` (0 < q <= 1), by the nearest-rank rule; 0 when empty.
double percentil(std::vector<double> valores, double q);

// Opens the window's queries of the station context on line `idLinha` of company 1 for the
// station `estacao`, as the operator's choice of line does.
void abrirLinha(station::StationContext& contexto, int idLinha, const QString& estacao);

// The body of a benchmark program's main, once it has made its Qt application: runs the
// benchmarks chosen on the command line and turns a failure of a set-up into a message and
// exit status 1.
int executarBenchmarks(int argc, char** argv, const char* programa);

// The suite's connection ("Data_Base") of the benchmark process, and the services made on
// it once, as the library makes them at load.
db::Connection& conexaoSuite();
library::Servicos& servicosSuite();

} // namespace bench_support
