#include "station/lote/regras_amostragem.h"

#include <cfenv>
#include <cmath>

namespace station::lote {

double arredondarBancario(double valor) {
    // nearbyint follows the rounding mode; the station never changes it from
    // to-nearest-even, but a host might.
    const int modo = std::fegetround();
    if (modo != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double resultado = std::nearbyint(valor);
    if (modo != FE_TONEAREST)
        std::fesetround(modo);
    return resultado;
}

std::optional<double> pesoAmostraEspalhada(const ColetaDestino& coleta, double pesoLimiteLote,
                                           double amostrasAutomaticas) {
    const double n = coleta.primeira + coleta.ultima + coleta.quantidade - 1;
    if (n < 1)
        return std::nullopt;
    double passo = arredondarBancario(pesoLimiteLote / n);
    const double k = amostrasAutomaticas - coleta.primeira + 1;
    if (k > 1)
        passo = k * passo;
    return passo;
}

} // namespace station::lote
