#include "planta_bench.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace bench_support {

void exec(PGconn* sessao, const std::string& sql) {
    PGresult* r = PQexec(sessao, sql.c_str());
    const auto status = PQresultStatus(r);
    const std::string mensagem = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(mensagem + "\n" + sql);
}

PGconn* conectar(const std::string& banco) {
    PGconn* c = PQconnectdb(("dbname=" + banco).c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string mensagem = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("start the benchmarks with ./run bench: " + mensagem);
    }
    return c;
}

CopiaPlanta::CopiaPlanta(const std::string& prefixo)
    : nome_(prefixo + "_" + std::to_string(getpid())) {
    const char* modelo = std::getenv("STATION_TEST_TEMPLATE");
    PGconn* admin = conectar("postgres");
    try {
        exec(admin, "CREATE DATABASE " + nome_ + " TEMPLATE " +
                        (modelo && *modelo ? modelo : "station_template"));
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

CopiaPlanta::~CopiaPlanta() {
    try {
        PGconn* admin = conectar("postgres");
        exec(admin, "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)");
        PQfinish(admin);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the copy %s was not dropped: %s\n", nome_.c_str(), e.what());
    }
}

int executarBenchmarks(int argc, char** argv, const char* programa) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", programa, e.what());
        status = 1;
    }
    benchmark::Shutdown();
    return status;
}

} // namespace bench_support
