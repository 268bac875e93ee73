/*
 * Measures what a stretch of work costs the database, as the difference between two readings of
 * the server's own counters. The constructor decides once whether statements can be told apart;
 * iniciar() takes the first reading and medir() subtracts it, so iniciar() has to come first. Two
 * such measures then go to comparacaoPorComando(), which matches their statements by id and prints
 * them by growth.
 */
#include "support/trabalho_servidor.h"

#include "support/planta_bench.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bench_support {

namespace {

// Runs a query and gives its rows as texts.
std::vector<std::vector<std::string>> linhas(PGconn* sessao, const std::string& sql) {
    PGresult* r = PQexec(sessao, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string erro = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(erro + " in: " + sql);
    }
    std::vector<std::vector<std::string>> tabela;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> linha;
        for (int j = 0; j < PQnfields(r); ++j)
            linha.emplace_back(PQgetvalue(r, i, j));
        tabela.push_back(std::move(linha));
    }
    PQclear(r);
    return tabela;
}

} // namespace

TrabalhoServidor::TrabalhoServidor(PGconn* sessao)
    : sessao_(sessao) {
    // PostgreSQL writes a true boolean as the text "t". The extension's view can be queried only
    // when its module was preloaded, so otherwise the extension is not created and medir() gives
    // the database total alone.
    porComando_ = linhas(sessao_, "SELECT current_setting('shared_preload_libraries') "
                                  "LIKE '%pg_stat_statements%'")[0][0] == "t";
    if (porComando_)
        exec(sessao_, "CREATE EXTENSION IF NOT EXISTS pg_stat_statements");
}

double TrabalhoServidor::blocosDoBanco() {
    // A backend sends its own statistics at most once a second; make it send them now.
    exec(sessao_, "SELECT pg_stat_force_next_flush()");
    // This is a second statement because the flush happens once the first one has ended. The flush
    // covers this session only; other sessions still report at their own pace.
    return std::stod(linhas(sessao_, "SELECT blks_hit + blks_read FROM pg_stat_database "
                                     "WHERE datname = current_database()")[0][0]);
}

void TrabalhoServidor::iniciar() {
    if (porComando_)
        exec(sessao_, "SELECT pg_stat_statements_reset(0, (SELECT oid FROM pg_database "
                      "WHERE datname = current_database()), 0)");
    inicio_ = blocosDoBanco();
}

TrabalhoServidor::Medida TrabalhoServidor::medir() {
    Medida m;
    // With 5000 blocks at iniciar() and 5800 now, the stretch cost 800. The reading comes before
    // the query below, whose own blocks would otherwise be counted.
    m.blocos = blocosDoBanco() - inicio_;
    if (!porComando_)
        return m;
    // The id and the text share the first column and are parted at the first space: an id has
    // none, while the text may have many. The last condition keeps the measuring queries out of
    // the list.
    for (const auto& l :
         linhas(sessao_, "SELECT queryid::text || ' ' || left(regexp_replace(query, "
                         "'\\s+', ' ', 'g'), 110), calls, shared_blks_hit + shared_blks_read, "
                         "total_exec_time FROM pg_stat_statements WHERE dbid = (SELECT "
                         "oid FROM pg_database WHERE datname = current_database()) "
                         "AND query NOT LIKE '%pg_stat%'"))
        m.comandos.push_back({l[0].substr(0, l[0].find(' ')), l[0].substr(l[0].find(' ') + 1),
                              std::stod(l[1]), std::stod(l[2]), std::stod(l[3])});
    return m;
}

std::string comparacaoPorComando(const TrabalhoServidor::Medida& antes,
                                 const TrabalhoServidor::Medida& depois, double caixas,
                                 std::size_t quantas) {
    struct Par {
        std::string sql;
        double antes = 0, depois = 0, msAntes = 0, msDepois = 0;
    };
    // Keyed by the server's statement id: the text it keeps is that of the first run.
    std::map<std::string, Par> porId;
    for (const auto& c : antes.comandos) {
        porId[c.id].sql = c.sql;
        // The shares are added because the view can hold several rows for one statement id, for
        // instance one per user.
        porId[c.id].antes += c.blocos / caixas;
        porId[c.id].msAntes += c.ms / caixas;
    }
    for (const auto& c : depois.comandos) {
        porId[c.id].sql = c.sql;
        porId[c.id].depois += c.blocos / caixas;
        porId[c.id].msDepois += c.ms / caixas;
    }
    std::vector<std::pair<std::string, Par>> ordem(porId.begin(), porId.end());
    // Over 100 boxes, 400 blocks before and 900 after give 4.0 and 9.0, a growth of 5.0. A
    // statement found in one measure only keeps 0 for the other, so a new one counts in full. This
    // order needs a caixas other than zero.
    std::sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) {
        return a.second.depois - a.second.antes > b.second.depois - b.second.antes;
    });
    std::ostringstream s;
    char linha[512];
    std::snprintf(linha, sizeof linha, "%10s %10s %10s %10s  %s\n", "blocos/cx", "blocos/cx",
                  "ms/cx", "ms/cx", "comando (primeiro e ultimo milhar)");
    s << linha;
    for (std::size_t i = 0; i < ordem.size() && i < quantas; ++i) {
        const Par& p = ordem[i].second;
        std::snprintf(linha, sizeof linha, "%10.1f %10.1f %10.3f %10.3f  %s\n", p.antes, p.depois,
                      p.msAntes, p.msDepois, p.sql.c_str());
        s << linha;
    }
    return s.str();
}

} // namespace bench_support
