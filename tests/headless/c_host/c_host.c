/* A host written in plain C, with no Qt of its own: it loads the station library by path,
 * resolves the three entry points and calls them in the suite's order, then unloads the
 * library and returns from main. Whatever the library does, the process must end with
 * status 0.
 *
 *   c_host LIBRARY sync       DBSync with a good session (PG* variables), the self-test of
 *                             a line that does not exist, LibExit
 *   c_host LIBRARY badsync    DBSync with a session that failed to connect, LibExit
 *   c_host LIBRARY selflogin  the station window without DBSync (the library logs in by
 *                             itself from its settings), LibExit
 */
#include "producao_automatizada.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*DBSyncFn)(void*, void*, void*);
typedef void (*OpenFn)(void*, unsigned char);
typedef void (*ExitFn)(void);
typedef int (*AutotesteFn)(const struct AutotesteLinhaOpcoes*);

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: c_host LIBRARY sync|badsync|selflogin\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "c_host: %s\n", dlerror());
        return 2;
    }
    DBSyncFn dbSync = (DBSyncFn)dlsym(library, "DBSync");
    OpenFn open = (OpenFn)dlsym(library, "Ex_F_ProducaoAutomatizada");
    ExitFn libExit = (ExitFn)dlsym(library, "LibExit");
    AutotesteFn autoteste = (AutotesteFn)dlsym(library, "Ex_AutotesteLinha");
    if (!dbSync || !open || !libExit || !autoteste) {
        fprintf(stderr, "c_host: an entry point is missing\n");
        return 2;
    }

    PGconn* session = NULL;
    if (strcmp(argv[2], "sync") == 0) {
        session = PQconnectdb("");
        if (PQstatus(session) != CONNECTION_OK) {
            fprintf(stderr, "c_host: %s", PQerrorMessage(session));
            return 2;
        }
        /* What the suite's host does on its session: enable the suite's role. */
        const char* rolePassword = getenv("STATION_ROLE_PASSWORD");
        if (rolePassword) {
            const char* values[] = {rolePassword};
            PGresult* r = PQexecParams(session, "select norva.set_role_norva_user($1)", 1, NULL,
                                       values, NULL, NULL, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                fprintf(stderr, "c_host: %s", PQresultErrorMessage(r));
                return 2;
            }
            PQclear(r);
        }
        dbSync(NULL, session, NULL);
        const struct AutotesteLinhaOpcoes opcoes = {-1, NULL, 1};
        printf("c_host: self-test of an unknown line: %d\n", autoteste(&opcoes));
    } else if (strcmp(argv[2], "badsync") == 0) {
        session = PQconnectdb("dbname=c_host_database_that_does_not_exist");
        dbSync(NULL, session, NULL);
    } else if (strcmp(argv[2], "selflogin") == 0) {
        open(NULL, 0);
    } else {
        return 2;
    }
    libExit();
    dlclose(library);
    if (session)
        PQfinish(session);
    printf("c_host: returned from every entry point\n");
    return 0;
}
