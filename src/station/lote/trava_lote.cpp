#include "station/lote/trava_lote.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

namespace station::lote {

namespace {

// The key is a hash of a text naming what is locked, so that it cannot meet an advisory
// lock some other part of the suite takes with small numbers.
void travar(db::Query& q, const QString& chave) {
    q.close();
    q.setSql(database::statementSql(QStringLiteral("TravaLote")));
    q.paramByName(QStringLiteral("chave")).setAsString(chave);
}

} // namespace

void prepararTravaLotesDoProduto(db::Query& q, double produto, const QDate& dia) {
    travar(q, QStringLiteral("lote_separacao/produto/%1/%2")
                  .arg(produto, 0, 'f', 0)
                  .arg(dia.toString(Qt::ISODate)));
}

void prepararTravaSequenciasDoDia(db::Query& q, const QDate& dia) {
    travar(q, QStringLiteral("lote_separacao/sequencia/%1").arg(dia.toString(Qt::ISODate)));
}

} // namespace station::lote
