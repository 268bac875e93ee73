/*
 * Hands out one process-wide lock, built thread-safely by its static initialiser.
 */
#include "labels/geracao/secao_critica_impressao.h"

namespace labels {

TFixCriticalSection& SecaoCriticaImpressao() {
    static auto* secao = new TFixCriticalSection;
    return *secao;
}

} // namespace labels
