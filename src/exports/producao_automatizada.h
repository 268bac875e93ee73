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

/* Service tools for a workstation's scale; texts are UTF-8.
   Ex_CapturarBalanca records the raw bytes of the workstation's default scale port (serial
   or network) with their times into `arquivo` for `segundos` (or until SIGINT or SIGTERM),
   booking nothing: 0 when the file was written, 1 when the scale could not be opened or the
   file written, 2 when the workstation has no scale. Call after DBSync. */
struct CapturaBalancaOpcoes {
    const char* estacao; /* default: the workstation's name */
    int segundos;
    const char* arquivo;
};
int Ex_CapturarBalanca(const struct CapturaBalancaOpcoes* opcoes) PRODUCAO_AUTOMATIZADA_NOEXCEPT;

/* Ex_ReproduzirBalanca runs a capture file through the scale parser with the parameters
   recorded in it, changed by `ajustes` ("Chave=Valor"), and prints every frame's weight and
   stability, the frames it could not read, and which settings give stable weights, on
   standard output: 0, or 2 for an unreadable file or a malformed setting. Needs no
   database session. */
struct ReproducaoBalancaOpcoes {
    const char* arquivo;
    const char* const* ajustes;
    int quantidade_ajustes;
};
int Ex_ReproduzirBalanca(const struct ReproducaoBalancaOpcoes* opcoes)
    PRODUCAO_AUTOMATIZADA_NOEXCEPT;

/* Ex_AutotesteLinha is the commissioning check of a line: it opens each device of the
   line's equipment as the station does, waits up to `segundos` (0: 30) for one sign of each
   (a weight, a reader packet, the controller's connection, the conveyor's handshake item),
   sends a commissioning label to the station's label printer and prints a table of the
   results on standard output. It books nothing. 0 when every device passed, 1 when one
   failed, 2 when the line is unknown or an argument is wrong. Call after DBSync. */
struct AutotesteLinhaOpcoes {
    double id_linha_producao;
    const char* estacao; /* default: the workstation's name */
    int segundos;
};
int Ex_AutotesteLinha(const struct AutotesteLinhaOpcoes* opcoes) PRODUCAO_AUTOMATIZADA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
