/*
 * Runs one update for the label's animal, with seta2ViaImpressa choosing between two statements
 * that take the same three parameters.
 */
#include "labels/layout/registro_abate.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

namespace labels {

void MarcarRegistroAbate(const TEtiqueta& etiqueta, db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(etiqueta.seta2ViaImpressa
                                        ? QStringLiteral("MarcaRegistroAbateSegundaVia")
                                        : QStringLiteral("MarcaRegistroAbateImpresso")));
    q.paramByName(QStringLiteral("cracha")).setAsString(etiqueta.cracha);
    db::Param& data = q.paramByName(QStringLiteral("data_abate"));
    data.setAsDate(etiqueta.dataAbate.toDate());
    // A missing date has to arrive as null, so clear() follows the setter and discards what
    // toDate() made of it.
    if (etiqueta.dataAbate.isNull())
        data.clear();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(etiqueta.codigoEmpresa.toFloat());
    q.execSql();
}

} // namespace labels
