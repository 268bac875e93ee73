/*
 * Renders a field-list layout with two statements on one connection. The data statement runs
 * first, only to learn the names and types of its columns, from which MontagemRender builds the
 * field expressions. The render statement then wraps that same data statement as a subquery, so
 * the vocabulary values are bound to both, and the values MontagemRender gathered to the second
 * alone.
 */
#include "labels/layout/render_lista_campos.h"

#include "database/statement_catalog.h"
#include "labels/layout/campos_layout.h"
#include "labels/layout/vocabulario_layout.h"
#include "platform/db/query.h"

namespace labels {

namespace {

void vincular(db::Param& p, int tipoDados, const db::Variant& valor) {
    switch (tipoDados) {
    case ftInteger:
        p.setAsInteger(valor.toInteger());
        break;
    case ftFloat:
        p.setAsFloat(valor.toFloat());
        break;
    case ftDateTime:
        p.setAsDateTime(valor.toDateTime());
        break;
    case ftDate:
        p.setAsDate(valor.toDate());
        break;
    default:
        p.setAsString(valor.toString());
        break;
    }
    // Cleared after the setter, so a null is not sent as the zero or empty text its conversion
    // gives.
    if (valor.isNull())
        p.clear();
}

void vincularVocabulario(db::Query& q, const std::vector<TParametrosEtiqueta>& parametros) {
    for (const TParametrosEtiqueta& p : parametros) {
        // Names the statement does not use are passed over, which lets one list serve both
        // statements.
        if (db::Param* destino = q.findParam(p.nome))
            vincular(*destino, p.tipoDados, p.valor);
    }
}

std::vector<CampoLayout> camposDoLayout(db::Connection& base, double idLayout) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("LayoutCampos")));
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    q.open();
    std::vector<CampoLayout> campos;
    // The order of these rows becomes the order of the rendered columns, and so decides which
    // neighbours can form one line.
    for (q.first(); !q.eof(); q.next()) {
        CampoLayout c;
        c.ordemRegistro = q.fieldByName(QStringLiteral("ordem_registro")).asFloat();
        c.fixo = q.fieldByName(QStringLiteral("fixo")).asFloat() == 1;
        c.tipo = q.fieldByName(QStringLiteral("tipo")).asString();
        // Mask and width stay variants so that a null is still a null when it is bound.
        c.formato = q.fieldByName(QStringLiteral("formato")).value();
        c.tamanho = q.fieldByName(QStringLiteral("tamanho")).value();
        c.conteudo = q.fieldByName(QStringLiteral("conteudo")).asString();
        c.eliminaEspacoVazio = q.fieldByName(QStringLiteral("elimina_espaco_vazio")).asFloat() == 1;
        campos.push_back(std::move(c));
    }
    return campos;
}

} // namespace

RenderListaCampos renderizarListaCampos(db::Connection& base, const QString& sqlDados,
                                        double idLayout, const ParametrosDoComando& parametros,
                                        const std::function<void(bool unicode)>& montado) {
    db::Query dados(base);
    dados.setSql(sqlDados);
    // The SQL has to be set before this call, since the callback asks the query which parameters
    // it names.
    const std::vector<TParametrosEtiqueta> valores =
        parametros([&dados](const QString& nome) { return dados.findParam(nome) != nullptr; });
    vincularVocabulario(dados, valores);
    dados.open();
    std::vector<ColunaDados> colunas;
    // A reference into the query's rows, so the columns are copied before close().
    const db::ResultSet& linhasDados = dados.rows();
    for (int c = 0; c < linhasDados.columnCount(); ++c)
        colunas.push_back({linhasDados.fieldNames().at(c), linhasDados.columnType(c)});
    dados.close();

    MontagemRender montagem(std::move(colunas));
    // The returned expression is not needed: montagem keeps it, and a field of an unprintable type
    // adds none.
    for (const CampoLayout& campo : camposDoLayout(base, idLayout))
        montagem.MontarCampoLayout(campo);

    RenderListaCampos render;
    render.unicode = montagem.unicode();
    // Reported before the render statement opens, so the caller already knows the kind of label if
    // that statement raises.
    if (montado)
        montado(render.unicode);
    render.quantidadeParametros = dados.paramCount();
    for (int i = 0; i < dados.paramCount(); ++i)
        render.parametrosInformados += dados.param(i).name() + QStringLiteral(" = ") +
                                       dados.param(i).value().toString() + u'\r';

    db::Query comando(base);
    comando.setSql(montagem.comando(sqlDados));
    vincularVocabulario(comando, valores);
    // Widths were stored as integers, constants and masks as text, which matches the CAST around
    // each parameter.
    for (const auto& [nome, valor] : montagem.valores())
        vincular(comando.paramByName(nome),
                 valor.kind() == db::Variant::Kind::Integer ? int(ftInteger) : int(ftString),
                 valor);
    comando.open();
    const db::ResultSet& resultado = comando.rows();
    for (int r = 0; r < resultado.rowCount(); ++r) {
        // Names travel with the values because the line key and the Unicode mark are read from
        // them.
        LinhaEtiqueta linha;
        for (int c = 0; c < resultado.columnCount(); ++c)
            linha.emplace_back(resultado.fieldNames().at(c), resultado.value(r, c).toString());
        render.linhas.push_back(std::move(linha));
    }
    return render;
}

} // namespace labels
