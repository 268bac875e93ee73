/*
 * Reduces a production-log message to its four-digit code.
 */
#include "station/ciclo/resultado_caixa.h"

#include "platform/os/trim.h"
#include "station/cor_mensagem.h"

namespace station {

QString codigoDaMensagem(const QString& mensagem) {
    const QString texto = platform::trim(mensagem);
    if (texto == QStringLiteral("Gerado Lote Entrada"))
        return QStringLiteral("0000");
    const int codigo = codigoErroDaMensagem(db::Variant(texto));
    // Zero and negative codes return empty text, so "0000" comes only from the booking message.
    if (codigo <= 0)
        return QString();
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

} // namespace station
