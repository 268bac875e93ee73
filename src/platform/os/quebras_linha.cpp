/*
 * Reduces the line breaks of a text to single LF characters.
 */
#include "platform/os/quebras_linha.h"

namespace platform {

QString quebrasDeLinha(const QString& texto) {
    QString resultado = texto;
    // Pairs go first; otherwise each CR LF would end as two breaks.
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    resultado.replace(u'\r', u'\n');
    return resultado;
}

} // namespace platform
