/*
 * Computes the lot weight at which the next spread sample falls due, from a step rounded with
 * halves to even.
 */
#include "rules/regras_amostragem.h"

#include <cmath>

namespace rules {

double arredondarBancario(double valor) {
    // Independent of the floating-point rounding mode, which a host program may change.
    if (std::fabs(valor - std::trunc(valor)) == 0.5)
        return 2 * std::round(valor / 2);
    return std::round(valor);
}

std::optional<double> pesoAmostraEspalhada(const ColetaDestino& coleta, double pesoLimiteLote,
                                           double amostrasAutomaticas) {
    const double n = coleta.primeira + coleta.ultima + coleta.quantidade - 1;
    if (n < 1)
        return std::nullopt;
    // The step is rounded before it is multiplied: 1000 over n = 3 gives 333, and k = 3 then gives
    // 999.
    double passo = arredondarBancario(pesoLimiteLote / n);
    const double k = amostrasAutomaticas - coleta.primeira + 1;
    if (k > 1)
        passo = k * passo;
    return passo;
}

} // namespace rules
