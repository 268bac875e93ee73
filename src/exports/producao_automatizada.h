/* The station library's entry points for a host written in C or C++. */
#ifndef PRODUCAO_AUTOMATIZADA_H
#define PRODUCAO_AUTOMATIZADA_H

#include <stdbool.h>

#ifdef __cplusplus
#define PRODUCAO_AUTOMATIZADA_NOEXCEPT noexcept
extern "C" {
#else
#define PRODUCAO_AUTOMATIZADA_NOEXCEPT
#endif

/* Only the second argument is used: the host's database session (its PGconn*). */
void DBSync(void* ignorado1, void* handle, void* ignorado3) PRODUCAO_AUTOMATIZADA_NOEXCEPT;
void Ex_F_ProducaoAutomatizada(void* ignorado, bool modal) PRODUCAO_AUTOMATIZADA_NOEXCEPT;
void LibExit(void) PRODUCAO_AUTOMATIZADA_NOEXCEPT;

/* The station without a window. Texts are UTF-8; a null or empty text takes the default. */
struct EstacaoSemJanelaOpcoes {
    double id_linha_producao;
    const char* data;    /* "YYYY-MM-DD"; default: the server's production day */
    const char* estacao; /* default: the workstation's name */
    int reiniciar;       /* restart the station after a failure */
    int monitorar;       /* write the monitor log */
};

/* Runs the line until SIGINT or SIGTERM (0), or until it stops by itself (1); 2 when the
   line is unknown, 1 when it cannot start. Call after DBSync, from the thread that runs the
   host's event loop. */
int Ex_ProducaoAutomatizadaSemJanela(const struct EstacaoSemJanelaOpcoes* opcoes)
    PRODUCAO_AUTOMATIZADA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
