#include "station/lote/trava_lote.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

namespace station::lote {

namespace {

// The key is a hash of a text naming what is locked, so that it cannot meet an advisory
// lock some other part of the suite takes with small numbers.
void travar(db::Query& aux, const QString& chave) {
    aux.close();
    aux.setSql(database::statementSql(QStringLiteral("TravaLote")));
    aux.paramByName(QStringLiteral("chave")).setAsString(chave);
    aux.execSql();
    aux.close();
}

} // namespace

void travarLotesDoProduto(db::Query& aux, double produto, const QDate& dia) {
    travar(aux, QStringLiteral("lote_separacao/produto/%1/%2")
                    .arg(produto, 0, 'f', 0)
                    .arg(dia.toString(Qt::ISODate)));
}

void travarSequenciasDoDia(db::Query& aux, const QDate& dia) {
    travar(aux, QStringLiteral("lote_separacao/sequencia/%1").arg(dia.toString(Qt::ISODate)));
}

} // namespace station::lote
