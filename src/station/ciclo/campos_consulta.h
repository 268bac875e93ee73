#pragma once

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"

#include <cmath>
#include <optional>

namespace station {

// The value of a field of the query's current row; Null when the query is closed, has no
// current row or no such column.
inline db::Variant valorCampo(const db::Query& q, const QString& nome) {
    if (!q.active() || q.eof() || !q.hasField(nome))
        return {};
    return q.fieldByName(nome).value();
}

// Weights computed by adding and subtracting tares, to the milligram: what a scale and the
// database can tell apart, without the binary fractions of the arithmetic.
inline double arredondarPeso(double quilos) {
    return std::round(quilos * 1e6) / 1e6;
}

// A numeric field of the reading: blanks count as 0; anything else that is not a number
// raises, as the cycle's conversions always have.
inline double numeroCampo(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return 0;
    const auto numero = platform::strToFloat(texto);
    if (!numero)
        throw db::ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return *numero;
}

// A numeric field of the reading as `numeroCampo` reads it, without raising: nothing when
// it is not a number (a malformed reading is a rejected box, not a failure of the run).
inline std::optional<double> numeroDaLeitura(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return 0.0;
    return platform::strToFloat(texto);
}

// A number the cycle must have: blanks raise as well.
inline double numeroObrigatorio(const QString& texto) {
    if (texto.trimmed().isEmpty())
        throw db::ConversionError(QStringLiteral("'' não é um valor numérico válido"));
    return numeroCampo(texto);
}

} // namespace station
