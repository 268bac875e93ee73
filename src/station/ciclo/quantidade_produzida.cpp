#include "platform/db/connection.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/consultas_thread.h"
#include "station/log_categories.h"

#include <QLoggingCategory>

namespace station {

namespace {
const QString kAlias = QString(db::kBaseSuite);
} // namespace

void CicloProducao::VerificaQuantidadeProduzida() {
    const db::Query& detalhes = q_.Q_DetalhesProduto;
    const bool unidades =
        valorCampo(detalhes, QStringLiteral("tipo_unidade_medida")).toString() == u"U";
    // The item's totals are kept as boxes are booked (migration step 0004): one row to read,
    // however many boxes the order already has. No row yet is no box: 0 boxes, no weight.
    const QString totais = QStringLiteral("(select %1 /*PRG# 4902*/\n"
                                          "          from norva_pcp.item_tabela_pcp_produzido q\n"
                                          "         where q.id_item_tabela_pcp = "
                                          "i.id_item_tabela_pcp)")
                               .arg(unidades ? QStringLiteral("q.caixas")
                                             : QStringLiteral("case when q.caixas_com_peso > 0 "
                                                              "then q.peso end"));
    const QString produzida = unidades ? QStringLiteral("coalesce(%1, 0)").arg(totais) : totais;
    db::Query q(kAlias);
    q.setSql(QStringLiteral("select p.codigo_produto,\n"
                            "       coalesce(i.quantidade_produzir,0) quantidade_produzir,\n"
                            "       %1 quantidade_produzida\n"
                            "  from norva_pcp.item_tabela_pcp i\n"
                            "  join norva_ven.produto p on p.sequencial_produto = "
                            "i.sequencial_produto\n"
                            " where i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
                            "   and p.codigo_produto = :codigo_produto")
                 .arg(produzida));
    const double item = valorCampo(detalhes, QStringLiteral("id_item_tabela_pcp")).toFloat();
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(caixa_.FCodigoProduto);
    q.open();
    const double aProduzir = valorCampo(q, QStringLiteral("quantidade_produzir")).toFloat();
    const double produzido = valorCampo(q, QStringLiteral("quantidade_produzida")).toFloat();
    if (aProduzir > produzido)
        return;

    db::Query conclui(kAlias);
    conclui.setSql(QStringLiteral("update /*PRG# 4902*/ norva_pcp.item_tabela_pcp\n"
                                  "   set situacao = 'C'\n"
                                  " where id_item_tabela_pcp = :id_item_tabela_pcp\n"
                                  "   and sequencial_produto = :sequencial_produto"));
    conclui.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    conclui.paramByName(QStringLiteral("sequencial_produto"))
        .setAsFloat(valorCampo(detalhes, QStringLiteral("sequencial_produto")).toFloat());
    conclui.execSql();
}

double CicloProducao::SugerePesoPadrao(const db::Variant& codigoProduto) {
    try {
        db::Query q(kAlias);
        q.setSql(QStringLiteral("SELECT /*PRG# 4902*/ P.PESO_LIQUIDO        FROM "
                                "NORVA_VEN.PRODUTO P  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
        // The column is text; a number given as the code is compared as its text.
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigoProduto.toString());
        q.open();
        return valorCampo(q, QStringLiteral("PESO_LIQUIDO")).toFloat();
    } catch (const std::exception& e) {
        qCInfo(lcCycle) << "standard weight not read:" << e.what();
        return 0;
    }
}

} // namespace station
