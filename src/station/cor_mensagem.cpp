/*
 * Picks the colour class of a log row: blank messages are set apart first, and the others are
 * classed by the number cut out of their text.
 */
#include "station/cor_mensagem.h"

#include "platform/os/format_settings.h"
#include "platform/os/trim.h"

namespace station {

int codigoErroDaMensagem(const db::Variant& mensagem) {
    if (mensagem.isNull())
        return 0;
    const QString texto = platform::trim(mensagem.toString());
    if (!texto.contains(QLatin1String("ERROR")))
        return 0;
    // "ERROR_0020" has "0020" from index 6, which gives 20.
    const std::optional<qint64> codigo = platform::strToInt(texto.mid(6, 4));
    return codigo ? int(*codigo) : 0;
}

CorMensagem corDaMensagem(const db::Variant& mensagem) {
    // Comes before the code lookup, which gives 0 for such rows and would lead to Padrao.
    if (mensagem.isNull() || platform::trim(mensagem.toString()).isEmpty())
        return CorMensagem::ErroGeral;
    const int codigo = codigoErroDaMensagem(mensagem);
    if (codigo == 5)
        return CorMensagem::CaixaJaUtilizada;
    if (codigo == 20)
        return CorMensagem::Amostra;
    if (codigo >= 1 && codigo <= 9999)
        return CorMensagem::ErroGeral;
    return CorMensagem::Padrao;
}

} // namespace station
