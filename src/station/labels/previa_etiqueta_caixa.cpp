/*
 * Redraws the label of a booked box without a printer. The stored box is read by one statement and
 * copied into a label request, the request is turned into a printer program, and the program is
 * rendered into drawn labels. The request holds its own values, so the query is closed before the
 * program is built on the same connection. Failures leave as exceptions, and no partly filled
 * preview is returned.
 */
#include "station/labels/previa_etiqueta_caixa.h"

#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace station {

namespace {

// The request the box's label was printed with, as far as the stored box tells it: the
// values EtiquetasEstacao::etiquetaDaCaixa hands to a box label that a layout may use.
labels::TEtiqueta etiquetaDaCaixaGravada(const db::Query& q) {
    auto campo = [&q](const char* nome) { return q.fieldByName(QString::fromLatin1(nome)); };
    labels::TEtiqueta e;
    // Values that may be missing are taken with value(), which can carry a null; a plain number
    // could not show it.
    e.idLoteEntrada = campo("id_lote_entrada").value();
    e.numeroCaixa = campo("numero_caixa").asString();
    e.idIdioma = campo("id_idioma").value();
    e.dataProducao = campo("data_producao").asDateTime();
    e.dataImpressa = campo("data_impressa").asDateTime();
    e.dataValidade = campo("data_validade").asDateTime();
    e.dataAbate = campo("data_abate").value();
    e.pesoLiquido = campo("peso").asFloat();
    // The stored weight is net: 20.000 with a total tare of 1.250 gives 21.250.
    e.pesoBruto = campo("peso").asFloat() + campo("tara_total").asFloat();
    e.taraCaixa = campo("tara_caixa").asFloat();
    e.taraEmbalagem = campo("tara_embalagem").asFloat();
    e.sequencialProduto = campo("sequencial_produto").asFloat();
    e.codigoProduto = campo("codigo_produto").asString();
    e.idLinhaProducao = campo("id_linha_producao").asFloat();
    e.idTabelaPcp = campo("id_tabela_pcp").value();
    e.idItemTabelaPcp = campo("id_item_tabela_pcp").value();
    e.idOrdemVenda = campo("id_ordem_venda").value();
    e.codigoSif = campo("codigo_sif").asString();
    // A box stored without a company takes the one EmpresaAtual gives at the time of the preview.
    e.codigoEmpresa = campo("codigo_empresa").isNull() ? library::EmpresaAtual(q.connection())
                                                       : campo("codigo_empresa").value();
    // Taken from the statement's row; the search in BuscaLayout is not repeated.
    e.idLayoutImpressao = campo("id_layout_exp").asFloat();
    return e;
}

} // namespace

PreviaEtiquetaCaixa previaEtiquetaCaixa(db::Connection& base, double idProducaoAutomatica) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("PreviaEtiquetaCaixa")));
    q.paramByName(QStringLiteral("id_producao_automatica")).setAsFloat(idProducaoAutomatica);
    q.open();
    // Checked before any field is read. The id is written with 15 significant digits because the
    // default of 6 would show 1234567 as 1.23457e+06.
    if (q.eof())
        throw std::runtime_error(
            QStringLiteral(
                "A linha %1 não é de uma caixa gerada: caixa rejeitada não tem etiqueta.")
                .arg(QString::number(idProducaoAutomatica, 'g', 15))
                .toStdString());
    const labels::TEtiqueta etiqueta = etiquetaDaCaixaGravada(q);
    q.close();

    PreviaEtiquetaCaixa previa;
    previa.numeroCaixa = etiqueta.numeroCaixa;
    previa.programa = labels::montarProgramaEtiqueta(etiqueta, base);
    previa.etiquetas =
        zpl::renderProgram(previa.programa.texto, previa.programa.pontosPorMilimetro);
    // Thanks to this check a returned preview holds at least one label.
    if (previa.etiquetas.empty())
        throw std::runtime_error(
            QStringLiteral("O layout da caixa %1 não gerou nenhuma etiqueta (^XA ... ^XZ).")
                .arg(previa.numeroCaixa)
                .toStdString());
    return previa;
}

} // namespace station
