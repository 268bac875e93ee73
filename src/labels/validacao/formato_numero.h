#pragma once

#include <QString>

namespace labels {

// A number written with a fixed-decimals number mask ("0.000", "#####0.00"): `casas`
// decimals, at least one integer digit, no thousands separator, the process's decimal
// separator. Rounded half away from zero as the number reads in 15 significant digits,
// so 2.0005 gives 2,001 although its binary value lies just below.
QString formatarDecimais(double valor, int casas);

} // namespace labels
