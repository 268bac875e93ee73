/*
 * Fills a copy of a ZPL template with one row, so the caller's template stays reusable for the
 * next row.
 */
#include "labels/preencher_zpl.h"

#include "library/database_functions.h"

namespace labels {

namespace {
void substituir(QString& texto, const QString& marcador, const QString& valor) {
    // For column PESO, a lone <<peso>> stays as it is, but with <<PESO>> also present both are
    // replaced.
    if (texto.contains(marcador, Qt::CaseSensitive))
        texto.replace(marcador, valor, Qt::CaseInsensitive);
}
} // namespace

QString preencherModelo(const QString& modelo, const LinhaEtiqueta& linha) {
    QString texto = modelo;
    for (const auto& [nome, valor] : linha) {
        substituir(texto, QStringLiteral("<<") + nome + QStringLiteral(">>"), valor);
        const QString unicode = QStringLiteral("<<UNICODE ") + nome + QStringLiteral(">>");
        if (texto.contains(unicode, Qt::CaseSensitive))
            texto.replace(unicode, library::HexParaTexto(valor.toLatin1()), Qt::CaseInsensitive);
    }
    return texto;
}

} // namespace labels
