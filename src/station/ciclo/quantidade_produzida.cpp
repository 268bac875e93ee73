/*
 * Checks whether a production item has reached its planned quantity and marks it concluded, and
 * looks up a product's standard weight. The check prepares one query according to the item's unit,
 * opens it and compares its two totals; a second statement runs only when the plan is met. Both
 * steps read the item from Q_DetalhesProduto, so that query must stay on the same item from start
 * to end.
 */
#include "database/statement_catalog.h"
#include "platform/db/connection.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/consultas_thread.h"
#include "station/log_categories.h"

#include <QLoggingCategory>

namespace station {

void CicloProducao::VerificaQuantidadeProduzida() {
    db::Query q(q_.conexao());
    prepararQuantidadeProduzida(q);
    q.open();
    concluirItemProduzido(q);
}

void CicloProducao::prepararQuantidadeProduzida(db::Query& q) const {
    const db::Query& detalhes = q_.Q_DetalhesProduto;
    // The match is exact and case-sensitive: "U" selects the statement for boxes, while any other
    // text, "u" included, selects the one for weight.
    const bool unidades =
        valorCampo(detalhes, QStringLiteral("tipo_unidade_medida")).toString() == u"U";
    q.setSql(database::statementSql(unidades ? QStringLiteral("QuantidadeProduzidaCaixas")
                                             : QStringLiteral("QuantidadeProduzidaPeso")));
    const double item = valorCampo(detalhes, QStringLiteral("id_item_tabela_pcp")).toFloat();
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(caixa_.FCodigoProduto);
}

void CicloProducao::concluirItemProduzido(const db::Query& q) {
    const double aProduzir = valorCampo(q, QStringLiteral("quantidade_produzir")).toFloat();
    const double produzido = valorCampo(q, QStringLiteral("quantidade_produzida")).toFloat();
    // Equality concludes the item: 100 planned with 100 produced goes on to the update, 100 with
    // 99.5 returns here.
    if (aProduzir > produzido)
        return;

    const db::Query& detalhes = q_.Q_DetalhesProduto;
    const double item = valorCampo(detalhes, QStringLiteral("id_item_tabela_pcp")).toFloat();
    db::Query conclui(q_.conexao());
    conclui.setSql(database::statementSql(QStringLiteral("ConcluiItemProduzido")));
    conclui.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    conclui.paramByName(QStringLiteral("sequencial_produto"))
        .setAsFloat(valorCampo(detalhes, QStringLiteral("sequencial_produto")).toFloat());
    conclui.execSql();
}

double CicloProducao::SugerePesoPadrao(const db::Variant& codigoProduto) {
    try {
        db::Query q(q_.conexao());
        q.setSql(database::statementSql(QStringLiteral("PesoPadraoProduto")));
        // The column is text; a number given as the code is compared as its text.
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigoProduto.toString());
        q.open();
        return valorCampo(q, QStringLiteral("PESO_LIQUIDO")).toFloat();
    } catch (const std::exception& e) {
        // The failure ends here, so the caller gets 0 both for a failed read and for a stored
        // weight of zero.
        qCInfo(lcCycle) << "standard weight not read:" << e.what();
        return 0;
    }
}

} // namespace station
