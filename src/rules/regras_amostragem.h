#pragma once

#include <optional>

namespace rules {

// Rounding to the nearest whole number with halves to even (2.5 gives 2, 3.5 gives 4), as
// the plant's programs have always rounded lot weights.
double arredondarBancario(double valor);

// The switches of a destination's sampling, 1 for on.
struct ColetaDestino {
    double primeira = 0;
    double ultima = 0;
    double aleatoria = 0;
    double quantidade = 0;
};

// The weight (whole kilograms) a lot must already have produced for the spread sample
// after `amostrasAutomaticas` automatic samples of the lot: the lot's limit split into
// n = first + last + spread count - 1 steps, the k-th sample (k counted from the first
// spread one) at k steps. Empty when n is below 1 (at most one sample planned per lot):
// there is no interval to spread samples over, so the spread rule chooses no box (and
// never divides by zero).
std::optional<double> pesoAmostraEspalhada(const ColetaDestino& coleta, double pesoLimiteLote,
                                           double amostrasAutomaticas);

} // namespace rules
