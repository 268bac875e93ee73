/*
 * Turns one label request into the named values that a layout's data statement can bind. A table
 * of entries is built in a fixed order, and the road and the internal-label flag decide which
 * extra names go in and with what type. The caller's predicate then picks names, and only a picked
 * entry works out its value. The entries that need the database keep references to the connection
 * and the request, which is sound because the table does not outlive the call.
 */
#include "labels/layout/vocabulario_layout.h"

#include "labels/geracao/contexto_etiqueta.h"
#include "library/database_functions.h"

namespace labels {

namespace {

// One row of the table, with the value held as a function so that building the table runs no
// query.
struct Entrada {
    const char* nome;
    int tipoDados;
    std::function<db::Variant()> valor;
};

// The company of the label's line, else the request's; the field-list road also falls
// back to the request's when the line has none.
db::Variant empresaDaEtiqueta(db::Connection& base, const TEtiqueta& etq, EstradaLayout estrada) {
    if (etq.idLinhaProducao == 0)
        return etq.codigoEmpresa;
    db::Variant empresa = library::BuscaValorCampo(
        base, QStringLiteral("NORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
        QStringLiteral("ID_LINHA_PRODUCAO"), db::Variant(etq.idLinhaProducao));
    // On the template road an empty result is handed on as it is; only the field-list road
    // replaces it.
    if (estrada == EstradaLayout::ListaCampos && empresa.toString().isEmpty())
        return etq.codigoEmpresa;
    return empresa;
}

// Both the column and the station name are put in upper case, so the match ignores letter case.
// The id is turned into text because MAQUINA is bound as ftString.
db::Variant maquinaDaEstacao(db::Connection& base) {
    return library::BuscaValorCampo(base, QStringLiteral("NORVA_PCP.PARAMETRO_BALANCA"),
                                    QStringLiteral("ID_PARAMETRO_BALANCA"),
                                    QStringLiteral("upper(ESTACAO)"),
                                    db::Variant(library::NomeEstacao().toUpper()))
        .toString();
}

} // namespace

std::vector<TParametrosEtiqueta>
parametrosDoLayout(const ContextoEtiqueta& contexto, EstradaLayout estrada,
                   const std::function<bool(const QString& nome)>& nomeado) {
    return parametrosDoLayout(contexto.conexaoPrincipal(), contexto.etiqueta,
                              contexto.quantidadeEtiquetasInternas, estrada, nomeado);
}

std::vector<TParametrosEtiqueta>
parametrosDoLayout(db::Connection& base, const TEtiqueta& etq, int quantidadeEtiquetasInternas,
                   EstradaLayout estrada, const std::function<bool(const QString& nome)>& nomeado) {
    const bool modelo = estrada == EstradaLayout::Modelo;
    // The flag counts only on the template road, so a field-list label marked as internal still
    // gets none of the internal names.
    const bool interna = modelo && etq.etiquetaInterna;
    // These helpers copy the value into the function, so such an entry no longer depends on the
    // request. The lambdas written out with [&base] are the ones that put off a look-up.
    auto texto = [](const QString& v) { return [v] { return db::Variant(v); }; };
    auto numero = [](double v) { return [v] { return db::Variant(v); }; };
    auto variante = [](const db::Variant& v) { return [v] { return v; }; };
    auto dataHora = [](const QDateTime& v) { return [v] { return db::Variant(v); }; };

    // The order of the table is the order of the result. It matters when names repeat, because
    // TParametrosEtiquetaList::GetParam returns the first match.
    std::vector<Entrada> vocabulario = {
        {"ID_LOTE_ENTRADA", ftFloat, variante(etq.idLoteEntrada)},
        {"NUMERO_CAIXA", ftString, texto(etq.numeroCaixa)},
        {"ID_IDIOMA", ftFloat, variante(etq.idIdioma)},
        {"MAQUINA", ftString, [&base] { return maquinaDaEstacao(base); }},
        {"DATA_IMPRESSA", ftDateTime, dataHora(etq.dataImpressa)},
        {"DATA_PRODUCAO", ftDateTime, dataHora(etq.dataProducao)},
    };
    if (modelo)
        vocabulario.push_back({"DATA", ftDateTime, dataHora(etq.dataProducao)});
    // DATA_VALIDADE must be ftDateTime for templates, because the binding in
    // TParametrosEtiquetaList has no case for ftDate and would raise.
    const std::vector<Entrada> comuns = {
        {"PESO", ftFloat, numero(etq.pesoLiquido)},
        {"NUMERO_LOTE", ftFloat, numero(etq.numeroLote)},
        {"DATA_VALIDADE", modelo ? ftDateTime : ftDate, dataHora(etq.dataValidade)},
        {"QUANTIDADE", ftFloat, numero(etq.qtdPC)},
        {"CODIGO_PRODUTO", ftString, texto(etq.codigoProduto)},
        {"TARA_CAIXA", ftFloat, numero(etq.taraCaixa)},
        {"TARA_EMBALAGEM", ftFloat, numero(etq.taraEmbalagem)},
        {"PESO_BRUTO", ftFloat, numero(etq.pesoBruto)},
        {"PESO_LIQUIDO", ftFloat, numero(etq.pesoLiquido)},
        {"SEQUENCIAL_PRODUTO", ftFloat, numero(etq.sequencialProduto)},
        {"CODIGO_EMPRESA", ftFloat,
         [&base, &etq, estrada] { return empresaDaEtiqueta(base, etq, estrada); }},
    };
    vocabulario.insert(vocabulario.end(), comuns.begin(), comuns.end());
    if (interna)
        vocabulario.push_back({"EMPRESA", ftString, texto(etq.codigoProduto)});
    else
        vocabulario.push_back({"EMPRESA", ftFloat, [&base, &etq, estrada] {
                                   // CODIGO_EMPRESA and EMPRESA each do their own look-up, so a
                                   // statement that names both queries twice when a line is set.
                                   return empresaDaEtiqueta(base, etq, estrada);
                               }});
    const std::vector<Entrada> demais = {
        {"CLIENTE", ftFloat, variante(etq.codigoCliente)},
        {"CODIGO_FABRICA", ftString, texto(etq.codigoFabricaCodBar)},
        {"PRODUTO_SIMILAR", ftString, variante(etq.codigoProdutoSimilar)},
        {"SEQUENCIAL_PRODUTO_SIMILAR", ftFloat, variante(etq.sequencialProdutoSimilar)},
        {"ID_CARCACA_PESAGEM", ftFloat, variante(etq.idCarcacaPesagem)},
        {"CRACHA", ftString, texto(etq.cracha)},
        {"DATA_ABATE", ftDateTime, variante(etq.dataAbate)},
        {"EMPRESA_CONECTADA", ftFloat, [&base] { return library::EmpresaAtual(base); }},
        {"ID_PALLET", ftFloat, variante(etq.idPallet)},
        {"ID_GANCHEIRA", ftFloat, variante(etq.idGancheira)},
        {"BANDA", ftInteger, [b = etq.banda] { return db::Variant(b); }},
    };
    vocabulario.insert(vocabulario.end(), demais.begin(), demais.end());
    if (modelo) {
        vocabulario.push_back({"RASTREABILIDADE", ftString, texto(etq.rastreabilidade)});
        vocabulario.push_back({"ID_TABELA_PCP", ftFloat, variante(etq.idTabelaPcp)});
        vocabulario.push_back({"ID_ITEM_TABELA_PCP", ftFloat, variante(etq.idItemTabelaPcp)});
    }
    if (interna) {
        // A preview passes 0 here, so both names below give 0 in it.
        const int quantidade = quantidadeEtiquetasInternas;
        vocabulario.push_back(
            {"REPRESENTANTE", ftInteger, [quantidade] { return db::Variant(quantidade); }});
        vocabulario.push_back(
            {"QUANTIDADE_ETIQUETAS", ftInteger, [quantidade] { return db::Variant(quantidade); }});
        vocabulario.push_back({"CODIGO_BARRA", ftString, texto(etq.codigoBarrasEtiquetaInterna)});
    }

    std::vector<TParametrosEtiqueta> parametros;
    for (const Entrada& e : vocabulario) {
        const QString nome = QString::fromLatin1(e.nome);
        // The name is tested before e.valor() is called, which keeps unused look-ups from running.
        // For example, with a net weight of 12.5 and a statement naming CODIGO_PRODUTO and PESO,
        // the result is PESO = 12.5 and then CODIGO_PRODUTO, with no query made.
        if (nomeado(nome))
            parametros.push_back({nome, e.valor(), e.tipoDados});
    }
    return parametros;
}

} // namespace labels
