/*
 * Makes the label text for a request without printing it. The layout row decides the road: a
 * template is filled through TParametrosEtiquetaList, while a field-list layout is rendered by
 * renderizarListaCampos. Both roads draw their values from parametrosDoLayout and end in one
 * joined text. A missing layout raises before either road starts, and the inactive check applies
 * to field-list layouts alone.
 */
#include "labels/previa/programa_etiqueta.h"

#include "database/statement_catalog.h"
#include "labels/layout/campos_layout.h"
#include "labels/layout/render_lista_campos.h"
#include "labels/layout/vocabulario_layout.h"
#include "labels/parametros_etiqueta.h"
#include "platform/db/query.h"
#include "platform/os/trim.h"

#include <stdexcept>

namespace labels {

namespace {

QString textoId(double id) {
    return QString::number(id, 'g', 15);
}

std::runtime_error erro(const QString& texto) {
    return std::runtime_error(texto.toStdString());
}

} // namespace

ProgramaEtiqueta montarProgramaEtiqueta(const TEtiqueta& etiqueta, db::Connection& base) {
    const double id = etiqueta.idLayoutImpressao;
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("LayoutPrevia")));
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(id);
    q.open();
    if (q.eof())
        throw erro(
            QStringLiteral("Verifique a existência do Layout Informado(%1)!").arg(textoId(id)));
    const QString sqlLayout = q.fieldByName(QStringLiteral("sql")).asString();
    const bool modelo = q.fieldByName(QStringLiteral("novo_layout")).asFloat() == 1;
    const bool ativo = q.fieldByName(QStringLiteral("ativo")).asFloat() != 0;
    q.close();

    // Read once and used for both the dots per millimetre and the template choice, so the scale
    // and the text agree.
    const QString resolucao = resolucaoImpressoraEstacao(base);
    ProgramaEtiqueta programa;
    programa.pontosPorMilimetro = pontosPorMilimetro(resolucao);

    if (modelo) {
        // The sender does nothing because MontarLayout collects the labels and never calls it.
        TParametrosEtiquetaList lista(base, [](const QString&, const QString&) {});
        // This query is never opened; it holds the statement so that its parameter names can be
        // asked for, which spares look-ups for names it lacks.
        db::Query nomes(base);
        nomes.setSql(sqlLayout);
        for (TParametrosEtiqueta& p : parametrosDoLayout(
                 base, etiqueta, 0, EstradaLayout::Modelo,
                 [&nomes](const QString& nome) { return nomes.findParam(nome) != nullptr; }))
            lista.Add(p.nome, p.valor, p.tipoDados);
        // Added after the vocabulary, so on an equal name the vocabulary's value wins in GetParam.
        if (etiqueta.Q_ParametrosAdicionais) {
            for (const ParametroAdicional& p : *etiqueta.Q_ParametrosAdicionais)
                lista.Add(p.parametro, db::Variant(p.valor), ftString);
        }
        for (const QString& texto : lista.MontarLayout(etiqueta.sqlFixaImpressao, resolucao, id))
            programa.texto += texto;
        return programa;
    }

    if (!ativo)
        throw erro(
            QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!")
                .arg(textoId(id)));
    // Trimmed first, so a fixed statement made of blanks counts as none and the layout's own runs.
    const QString sqlFixa = platform::trim(etiqueta.sqlFixaImpressao);
    const RenderListaCampos render = renderizarListaCampos(
        base, sqlFixa.isEmpty() ? sqlLayout : sqlFixa, id,
        [&base, &etiqueta](const std::function<bool(const QString&)>& nomeado) {
            return parametrosDoLayout(base, etiqueta, 0, EstradaLayout::ListaCampos, nomeado);
        });
    // Rendering reports no rows as an empty list, so it is turned into an error here instead of an
    // empty program.
    if (render.linhas.empty())
        throw erro(QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) !")
                       .arg(textoId(id)));
    // A label file reaches the printer as its lines joined, as the port sender joins them.
    programa.texto = render.unicode ? textoUnicode(render.linhas)
                                    : linhasDoArquivo(render.linhas).join(QString());
    return programa;
}

} // namespace labels
