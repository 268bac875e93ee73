/*
 * Turns a double into fixed-decimal text by scaling and rounding the magnitude, with the sign put
 * back last.
 */
#include "labels/validacao/formato_numero.h"

#include "platform/os/format_settings.h"

#include <cmath>

namespace labels {

QString formatarDecimais(double valor, int casas) {
    if (std::isnan(valor) || std::isinf(valor))
        return QString::number(valor);
    const double escala = std::pow(10.0, casas);
    const double escalado = QString::number(std::fabs(valor) * escala, 'g', 15).toDouble();
    const double arredondado = std::round(escalado);
    QString texto = QString::number(arredondado / escala, 'f', casas);
    texto.replace(u'.', platform::formatSettings().decimalSeparator);
    // The sign returns only if a non-zero digit survives: -0.0004 at three decimals rounds to 0
    // and prints without a minus.
    if (valor < 0 && arredondado > 0)
        texto.prepend(u'-');
    return texto;
}

} // namespace labels
