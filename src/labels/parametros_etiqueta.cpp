/*
 * Turns a template layout and a list of named values into finished label texts, which are either
 * sent or returned. The values must be added first, since preencherLayout looks them up by name
 * when it binds the data statement. It reads the layout, picks the template for the resolution
 * code, binds, and fills the template once per row. ImprimirLayout and MontarLayout differ only in
 * the callback that receives each text. Layout and parameter problems raise before the first
 * label, but a blank label is found row by row, when earlier ones may already be out.
 */
#include "labels/parametros_etiqueta.h"

#include "database/statement_catalog.h"
#include "labels/preencher_zpl.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/os/trim.h"

#include <QLocale>
#include <stdexcept>

namespace labels {

namespace {

std::runtime_error erro(const QString& texto) {
    return std::runtime_error(texto.toStdString());
}

// The id as the messages write it: 15, not 15.0.
QString textoId(double id) {
    // Up to 15 significant digits are written without trailing zeros; a longer id would come out
    // in exponent form.
    return QString::number(id, 'g', 15);
}

} // namespace

QString resolucaoImpressoraEstacao(db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("EtiquetaResolucaoEstacao")));
    q.paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(library::EmpresaAtual(base).toFloat());
    q.paramByName(QStringLiteral("estacao")).setAsString(library::NomeEstacao());
    q.open();
    if (q.eof())
        return QStringLiteral("1");
    // A blank code in an existing row is not replaced by "1"; preencherLayout refuses it later as
    // an invalid resolution.
    return q.fieldByName(QStringLiteral("resolucao_impressora_zebra")).asString();
}

// The figures are the dpi divided by 25.4 and rounded: 203 gives 7.99, so 8; 300 gives 11.8, so
// 12; 600 gives 23.6, so 24.
int pontosPorMilimetro(const QString& resolucao) {
    if (resolucao == u"2")
        return 12;
    if (resolucao == u"3")
        return 24;
    return 8;
}

namespace {

// Converts the value to its declared type before binding. A conversion that fails raises, and
// preencherLayout rewrites the error with the parameter's name.
void vincular(db::Param& p, const TParametrosEtiqueta& e) {
    switch (e.tipoDados) {
    case ftInteger:
        p.setAsInteger(e.valor.toInteger());
        break;
    case ftFloat:
        p.setAsFloat(e.valor.toFloat());
        break;
    case ftDateTime:
        p.setAsDateTime(e.valor.toDateTime());
        break;
    case ftString:
        p.setAsString(e.valor.toString());
        break;
    // A code without a case of its own ends here, ftDate (9) included.
    default:
        throw erro(QStringLiteral("tipo de dados desconhecido"));
    }
    // Clearing comes after the typed set, so a null stays null whatever the conversion made of it.
    if (e.valor.isNull())
        p.clear();
}

} // namespace

// Only a reference to the connection is kept, so it must outlive the list.
TParametrosEtiquetaList::TParametrosEtiquetaList(db::Connection& base, EnviarImpressoraFn enviar)
    : base_(base)
    , enviar_(std::move(enviar)) {}

// Returns the index that Get takes. Duplicate names are accepted, but GetParam never reaches the
// later one.
int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> valor) {
    itens_.push_back(std::move(valor));
    return int(itens_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const db::Variant& valor, int tipoDados) {
    return Add(std::make_unique<TParametrosEtiqueta>(TParametrosEtiqueta{nome, valor, tipoDados}));
}

// Upper-cases both sides and searches from the front, so the earliest added element wins. The
// pointer belongs to the list and must not be deleted by the caller.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& ParamName) const {
    const QLocale local;
    const QString procurado = local.toUpper(ParamName);
    for (const auto& item : itens_) {
        if (local.toUpper(item->nome) == procurado)
            return item.get();
    }
    return nullptr;
}

bool TParametrosEtiquetaList::ImprimirLayout(const QString& portaImpressora, const QString& sqlFixa,
                                             const QString& resolucao, double idLayout) {
    // The layout is stamped after each send, so a send that raises leaves no stamp for that label.
    // If the third of three rows fails, two labels are out and the stamp has been set twice.
    preencherLayout(sqlFixa, resolucao, idLayout, [&](const QString& etiqueta) {
        enviar_(etiqueta, portaImpressora);
        library::SetarDataUtilizacaoLayout(base_, idLayout);
    });
    return true;
}

std::vector<QString> TParametrosEtiquetaList::MontarLayout(const QString& sqlFixa,
                                                           const QString& resolucao,
                                                           double idLayout) {
    std::vector<QString> etiquetas;
    // Labels are only collected, so when a later row raises the caller gets none of them.
    preencherLayout(sqlFixa, resolucao, idLayout,
                    [&](const QString& etiqueta) { etiquetas.push_back(etiqueta); });
    return etiquetas;
}

void TParametrosEtiquetaList::preencherLayout(
    const QString& sqlFixa, const QString& resolucao, double idLayout,
    const std::function<void(const QString& etiqueta)>& etiquetaPronta) {
    const QString id = textoId(idLayout);
    // The station's setting is queried only when the caller gives no code.
    const QString codigo = resolucao.isEmpty() ? resolucaoImpressoraEstacao(base_) : resolucao;

    db::Query layout(base_);
    layout.setSql(database::statementSql(QStringLiteral("EtiquetaLayoutModelo")));
    layout.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    layout.open();
    if (layout.eof())
        throw erro(
            QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    const QString sqlLayout = layout.fieldByName(QStringLiteral("sql")).asString();
    // The layout's own statement must be filled in even when sqlFixa will run in its place.
    if (platform::trim(sqlLayout).isEmpty())
        throw erro(QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por "
                                  "favor verifique.")
                       .arg(id));
    QString modelo;
    QString dpi;
    if (codigo == u"1") {
        modelo = layout.fieldByName(QStringLiteral("layout_etiqueta")).asString();
        dpi = QStringLiteral("203 dpi");
    } else if (codigo == u"2") {
        modelo = layout.fieldByName(QStringLiteral("layout_etiqueta_300dpi")).asString();
        dpi = QStringLiteral("300 dpi");
    } else if (codigo == u"3") {
        modelo = layout.fieldByName(QStringLiteral("layout_etiqueta_600dpi")).asString();
        dpi = QStringLiteral("600 dpi");
    }
    // A code that selects no template would send nothing and pass for printed.
    if (dpi.isEmpty())
        throw erro(QStringLiteral("Resolução da impressora (%1) inválida para o Layout Etiqueta "
                                  "(%2): use 1 (203 dpi), 2 (300 dpi) ou 3 (600 dpi). Por favor "
                                  "verifique.")
                       .arg(codigo, id));
    if (platform::trim(modelo).isEmpty())
        throw erro(QStringLiteral("O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por "
                                  "favor verifique.")
                       .arg(dpi, id));
    layout.close();

    db::Query dados(base_);
    dados.setSql(sqlFixa.isEmpty() ? sqlLayout : sqlFixa);
    const QLocale local;
    // All names are checked before any value is bound. This pass is what lets the next loop
    // dereference GetParam without a null test.
    for (int i = 0; i < dados.paramCount(); ++i) {
        const QString nome = dados.param(i).name();
        if (!GetParam(local.toUpper(nome)))
            throw erro(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) "
                                      "não previsto na Rotina de Impressão")
                           .arg(nome, id));
    }
    for (int i = 0; i < dados.paramCount(); ++i) {
        db::Param& p = dados.param(i);
        const TParametrosEtiqueta& e = *GetParam(local.toUpper(p.name()));
        try {
            vincular(p, e);
        } catch (const std::exception&) {
            QString valor;
            // Reading the value as text can fail for the same reason as the binding; the message
            // then shows it empty.
            try {
                valor = e.valor.toString();
            } catch (const std::exception&) {
            }
            throw erro(QStringLiteral("Atenção Problemas no parâmetro %1 com valor %2 e tipo de "
                                      "dados %3")
                           .arg(p.name(), valor)
                           .arg(e.tipoDados));
        }
    }
    dados.open();
    // No row (a box number that finds no box, for one) is no label, not a printed one.
    if (dados.eof())
        throw erro(QStringLiteral("Etiqueta não impressa: o Comando SQL do Layout Etiqueta (%1) "
                                  "não retornou dados. Por favor verifique.")
                       .arg(id));
    // Select-list order is kept in each row because preencherModelo fills column by column in that
    // order.
    const QStringList colunas = dados.fieldNames();
    for (dados.first(); !dados.eof(); dados.next()) {
        LinhaEtiqueta linha;
        linha.reserve(size_t(colunas.size()));
        for (const QString& coluna : colunas)
            linha.emplace_back(coluna, dados.fieldByName(coluna).asString());
        // Each row starts again from the untouched template, so three rows give three independent
        // labels.
        const QString etiqueta = preencherModelo(modelo, linha);
        // The sender skips a blank text without a word.
        if (platform::trim(etiqueta).isEmpty())
            throw erro(QStringLiteral("Etiqueta não impressa: o Código ZPL %1 do Layout Etiqueta "
                                      "(%2) ficou vazio depois de preenchido. Por favor verifique.")
                           .arg(dpi, id));
        etiquetaPronta(etiqueta);
    }
}

} // namespace labels
