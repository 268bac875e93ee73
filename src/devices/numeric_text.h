#pragma once

#include <QString>
#include <optional>

namespace devices {

// The characters "0" to "9" of the text, in order.
QString SomenteNumeros(const QString& texto);

// A number text of the plant (thousands may be grouped with points when the decimal
// separator is the comma) as a number; the default when it does not convert.
double TextoParaReal(const QString& texto, double padrao);

// The one conversion the scale code uses, with the process's format settings.
std::optional<double> converterNumero(const QString& texto);

} // namespace devices
