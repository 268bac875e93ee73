/*
 * Shared ground for the benchmarks: libpq helpers that turn failures into exceptions, a temporary
 * database copied from a template, and the opening of a station line's queries. CopiaPlanta ties
 * the copy's life to an object, creating and dropping it through short sessions on the "postgres"
 * database. executarBenchmarks turns an exception from a run into an exit status.
 */
#include "planta_bench.h"

#include "station/station_context.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace bench_support {

void exec(PGconn* sessao, const std::string& sql) {
    PGresult* r = PQexec(sessao, sql.c_str());
    const auto status = PQresultStatus(r);
    // Status and message are taken before PQclear, which frees the result they come from.
    const std::string mensagem = PQresultErrorMessage(r);
    PQclear(r);
    // Both statuses count as success, so a SELECT can be run for its effect and its rows dropped.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(mensagem + "\n" + sql);
}

// The caller owns the session and ends it with PQfinish. A failed connection still returns an
// object, which is freed here once its message is copied.
PGconn* conectar(const std::string& banco) {
    PGconn* c = PQconnectdb(("dbname=" + banco).c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string mensagem = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("start the benchmarks with ./run bench: " + mensagem);
    }
    return c;
}

// The process id in the name keeps simultaneous runs apart.
CopiaPlanta::CopiaPlanta(const std::string& prefixo)
    : nome_(prefixo + "_" + std::to_string(getpid())) {
    const char* modelo = std::getenv("STATION_TEST_TEMPLATE");
    PGconn* admin = conectar("postgres");
    try {
        // An unset or empty variable falls back to station_template.
        exec(admin, "CREATE DATABASE " + nome_ + " TEMPLATE " +
                        (modelo && *modelo ? modelo : "station_template"));
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

CopiaPlanta::~CopiaPlanta() {
    // An exception must not leave a destructor, so a failed drop is reported on stderr. FORCE ends
    // sessions still open on the copy.
    try {
        PGconn* admin = conectar("postgres");
        exec(admin, "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)");
        PQfinish(admin);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the copy %s was not dropped: %s\n", nome_.c_str(), e.what());
    }
}

double percentil(std::vector<double> valores, double q) {
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    // Nearest rank, counted from 1: 5 values at q = 0.5 give ceil(2.5) = 3, the third smallest.
    // The clamp makes q = 0 the first value.
    const auto posicao = std::size_t(std::ceil(q * double(valores.size())));
    return valores[std::clamp<std::size_t>(posicao, 1, valores.size()) - 1];
}

void abrirLinha(station::StationContext& contexto, int idLinha, const QString& estacao) {
    contexto.setNomeEstacao(estacao);
    contexto.comConsultas([&](station::ConsultasJanela& c) {
        c.Q_Empresa.open();
        // The break leaves Q_Empresa positioned on the line's row; with no match it ends at eof.
        for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next()) {
            if (c.Q_Empresa.fieldByName(QStringLiteral("id_linha_producao")).asInteger() == idLinha)
                break;
        }
        c.Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        c.Q_Parametros.open();
        c.Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinha);
        c.Q_Processo.open();
        c.Q_ParametrosProducao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        c.Q_ParametrosProducao.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
        c.Q_ParametrosProducao.open();
    });
}

int executarBenchmarks(int argc, char** argv, const char* programa) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows; a leftover argument ends the program with
    // 1 before anything runs.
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

db::Connection& conexaoSuite() {
    return db::connection(QString(db::kBaseSuite));
}

library::Servicos& servicosSuite() {
    // Built on the first call and shared by later callers until the process exits.
    static library::Servicos servicos(conexaoSuite(), library::StationSettings::load());
    return servicos;
}

} // namespace bench_support
