/*
 * Prepares the pre-label lookups and gathers what they found for the cycle. The two prepare
 * functions load a statement and bind its key without opening it, so the caller opens Q_Aux
 * itself. The line is then opened by the number in campos, and preEtiquetaEncontrada reads both
 * open rows.
 */
#include "station/leitura/consulta_pre_etiqueta.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

namespace station {

namespace {
void prepararPreEtiqueta(db::Query& Q_Aux, const QString& nome) {
    // Q_Aux serves more than one statement, so an earlier result is closed before the text
    // changes.
    Q_Aux.close();
    Q_Aux.setSql(database::statementSql(nome));
}
} // namespace

void prepararPreEtiquetaPorNumero(db::Query& Q_Aux, const QString& numero) {
    prepararPreEtiqueta(Q_Aux, QStringLiteral("PreEtiquetaPorNumero"));
    Q_Aux.paramByName(QStringLiteral("id_pre_etiqueta")).setAsString(numero);
}

void prepararPreEtiquetaPorIdAlfa(db::Query& Q_Aux, const QString& idAlfa) {
    prepararPreEtiqueta(Q_Aux, QStringLiteral("PreEtiquetaPorIdAlfa"));
    // An empty id is bound as "0", so the statement is not given an empty text.
    Q_Aux.paramByName(QStringLiteral("vIdAlfanumerico"))
        .setAsString(idAlfa.isEmpty() ? QStringLiteral("0") : idAlfa);
}

bool abrirLinhaProducao(db::Query& Q_LinhaProducao, const CamposLeitura& campos) {
    // Closing first makes the reopened query use the new line number.
    Q_LinhaProducao.close();
    Q_LinhaProducao.paramByName(QStringLiteral("id_linha_producao"))
        .setAsInteger(campos.vLinhaProducao);
    Q_LinhaProducao.open();
    return !Q_LinhaProducao.eof();
}

// Both queries must stand on a row: the company comes from the line, the rest from the pre-label.
CamposLeitura::PreEtiquetaEncontrada preEtiquetaEncontrada(const db::Query& Q_Aux,
                                                           const db::Query& Q_LinhaProducao) {
    CamposLeitura::PreEtiquetaEncontrada pe;
    pe.id_pre_etiqueta = Q_Aux.fieldByName(QStringLiteral("id_pre_etiqueta")).asFloat();
    pe.codigo_empresa = Q_LinhaProducao.fieldByName(QStringLiteral("codigo_empresa")).asFloat();
    pe.amostraPendente = Q_Aux.fieldByName(QStringLiteral("amostra")).asString() == u"S" &&
                         Q_Aux.fieldByName(QStringLiteral("data_coleta_amostra")).isNull();
    return pe;
}

} // namespace station
