#include "devices/numeric_text.h"

#include "platform/os/format_settings.h"

#include <cmath>

namespace devices {

QString SomenteNumeros(const QString& texto) {
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    }
    return digitos;
}

std::optional<double> converterNumero(const QString& texto) {
    const auto valor = platform::strToFloat(texto);
    if (!valor || !std::isfinite(*valor))
        return std::nullopt;
    return valor;
}

double TextoParaReal(const QString& texto, double padrao) {
    QString limpo = texto;
    // With the decimal comma the point can only be a thousands separator. Elsewhere the
    // text is taken as it stands, so that digit-only texts still convert.
    if (platform::formatSettings().decimalSeparator == u',')
        limpo.remove(u'.');
    return converterNumero(limpo).value_or(padrao);
}

} // namespace devices
