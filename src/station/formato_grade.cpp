/*
 * Builds the weight's text from its digits at three fixed decimals and places the separators
 * itself.
 */
#include "station/formato_grade.h"

#include "platform/os/format_settings.h"

#include <cmath>

namespace station {

QString formatarPeso(double peso) {
    const QChar decimal = platform::formatSettings().decimalSeparator;
    const QChar milhar = decimal == u',' ? u'.' : u',';
    QString digitos = QString::number(std::fabs(peso), 'f', 3);
    const qsizetype ponto = digitos.indexOf(u'.');
    const QString fracao = digitos.mid(ponto + 1);
    QString inteiro = digitos.left(ponto);
    // Works from the right, so an insertion does not move the positions still to come: 1234567 is
    // split at 4, then at 1.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, milhar);
    // -0.0004 rounds to zero and loses its sign.
    const bool negativo = peso < 0 && digitos != QStringLiteral("0.000");
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + decimal + fracao;
}

QString formatarPeso(const db::Variant& peso) {
    return peso.isNull() ? QString() : formatarPeso(peso.toFloat());
}

} // namespace station
