/*
 * Loads one received item's balance with a single catalog query and derives what is left to
 * produce from the two weights read.
 */
#include "labels/validacao/rastreio_origem.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

namespace labels {

void CarregarRastreioOrigem(db::Connection& base, TRastreioOrigem& rastreio, double idRastreio) {
    // The reset comes first so that a reused record carries nothing over from an earlier item when
    // the query returns no row.
    rastreio = TRastreioOrigem{};
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("RastreioOrigem")));
    q.paramByName(QStringLiteral("id_recepcao_item_rastreado")).setAsFloat(idRastreio);
    q.open();
    if (q.eof())
        return;
    rastreio.idOrdemRecebimento = q.fieldByName(QStringLiteral("id_recepcao_produto")).asFloat();
    rastreio.dataRecebimento = q.fieldByName(QStringLiteral("data_recepcao")).asDateTime();
    rastreio.idRastreioOrigem =
        q.fieldByName(QStringLiteral("id_recepcao_item_rastreado")).asFloat();
    rastreio.pesoRecepcionado = q.fieldByName(QStringLiteral("peso_recepcionado")).asFloat();
    rastreio.pesoProduzido = q.fieldByName(QStringLiteral("peso_produzido")).asFloat();
    // Not clamped at zero: 100 received and 120 produced give -20.
    rastreio.saldoProduzir = rastreio.pesoRecepcionado - rastreio.pesoProduzido;
    rastreio.unidadeMedida = q.fieldByName(QStringLiteral("codigo_unidade_medida")).asString();
}

} // namespace labels
