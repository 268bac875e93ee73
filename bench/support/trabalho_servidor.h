#pragma once

#include <libpq-fe.h>
#include <string>
#include <vector>

namespace bench_support {

// The server's work for a stretch of boxes, which does not depend on how loaded the
// machine is: the shared buffers the database's statements touched (hit or read), from
// the database's statistics, and per statement when pg_stat_statements is loaded.
class TrabalhoServidor {
public:
    struct Comando {
        std::string id;  // the server's statement id
        std::string sql; // the start of its text
        double chamadas = 0;
        double blocos = 0; // shared buffers hit + read
        double ms = 0;     // server execution time
    };
    struct Medida {
        double blocos = 0;             // of the whole database (pg_stat_database)
        std::vector<Comando> comandos; // empty without pg_stat_statements
    };

    // Prepares the statistics on the session's database (the extension, when the server
    // preloads it).
    explicit TrabalhoServidor(PGconn* sessao);

    bool porComando() const { return porComando_; }
    // Starts a stretch.
    void iniciar();
    // The work since iniciar().
    Medida medir();

private:
    double blocosDoBanco();

    PGconn* sessao_;
    bool porComando_ = false;
    double inicio_ = 0;
};

// A table of the statements whose buffers per box grew most from `antes` to `depois`
// (each divided by `caixas`), for the benchmark's output.
std::string comparacaoPorComando(const TrabalhoServidor::Medida& antes,
                                 const TrabalhoServidor::Medida& depois, double caixas,
                                 std::size_t linhas = 16);

} // namespace bench_support
