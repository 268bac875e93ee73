/*
 * Builds a box number from a sequence value and the mask set for the line's company, with the
 * factory code after it when the settings ask for it. gerarNumeroCaixa gets the factory code
 * first, then the settings, unless the caller's slot already holds both for this line, and only
 * then draws from the sequence. formatarComMascara writes both numbers. A failure in either stage
 * is logged and becomes an absent code or an empty number, each stage under its own savepoint.
 */
#include "rules/numero_caixa.h"

#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/format_settings.h"
#include "rules/log_categories.h"

#include <QLoggingCategory>
#include <cmath>

namespace rules {

namespace {
const QString kMascaraPadrao = QStringLiteral("00000000");

bool ehDigito(QChar c) {
    return c == u'0' || c == u'#';
}

// An empty code and an unread one are kept apart: a read that works gives the field's text, a
// failed one gives nothing.
std::optional<QString> codigoFabrica(double idLinhaProducao, db::Connection& base) {
    db::Savepoint savepoint(base);
    try {
        db::Query q(base);
        q.setSql(database::statementSql(QStringLiteral("CodigoFabricaLinha")));
        q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao);
        q.open();
        const QString codigo = q.fieldByName(QStringLiteral("codigo_fabrica")).asString();
        savepoint.release();
        return codigo;
    } catch (const std::exception& e) {
        qCInfo(lcRules) << "factory code not read:" << e.what();
        return std::nullopt;
    }
}
} // namespace

// Works from the last digit and the last mask character towards the left: 12345 with "000-00"
// gives "123-45", and 42 with "##0000" gives "0042".
QString formatarComMascara(double valor, const QString& mascara) {
    const double arredondado = std::round(std::fabs(valor));
    QString digitos = QString::number(arredondado, 'f', 0);
    // Zero counts as having no digits, so it gives "000" with mask "000" and empty text with mask
    // "#".
    if (digitos == u"0")
        digitos.clear();

    // Placeholders are filled from the right; literal text keeps its place.
    QString saida;
    qsizetype restantes = digitos.size();
    bool entreAspas = false;
    QChar aspa;
    qsizetype primeiroDigito = -1;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        if (!entreAspas && ehDigito(mascara[i])) {
            primeiroDigito = i;
            break;
        }
    }
    for (qsizetype i = mascara.size() - 1; i >= 0; --i) {
        const QChar c = mascara[i];
        // The walk goes right to left, so the first quote met is the closing one. Text is copied
        // until the same quote character returns; the other kind of quote in between is plain
        // text.
        if (entreAspas) {
            if (c == aspa)
                entreAspas = false;
            else
                saida.prepend(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            entreAspas = true;
            aspa = c;
            continue;
        }
        if (!ehDigito(c)) {
            saida.prepend(c);
            continue;
        }
        // The placeholder at primeiroDigito takes all the digits still left, so a long number is
        // not cut: 1234567 with "000-00" gives "12345-67".
        if (i == primeiroDigito && restantes > 0) {
            saida.prepend(digitos.left(restantes));
            restantes = 0;
        } else if (restantes > 0) {
            saida.prepend(digitos[--restantes]);
        } else if (c == u'0') {
            saida.prepend(u'0');
        }
    }
    // A mask without "0" or "#" has no place for digits, so they follow its text: 42 with "CX"
    // gives "CX42".
    if (primeiroDigito < 0)
        saida += digitos;
    // The sign goes in front of everything, literal text included; -0.4 rounds to zero and gets
    // none.
    if (valor < 0 && arredondado > 0)
        saida.prepend(u'-');
    return saida;
}

QString GeraNumeroCaixa(db::Connection& base, double idLinhaProducao) {
    RegraNumeroCaixa regra;
    regra.conexao = &base;
    return gerarNumeroCaixa(idLinhaProducao, regra).numero;
}

NumeroCaixaGerado gerarNumeroCaixa(double idLinhaProducao, const RegraNumeroCaixa& regra) {
    NumeroCaixaGerado gerado;
    // regra.conexao must be set, since it is dereferenced before the try block.
    db::Connection& base = *regra.conexao;
    db::Connection& principal = regra.conexaoPrincipal ? *regra.conexaoPrincipal : base;
    std::optional<ConfiguracaoNumeroCaixa>* guardada = regra.configuracaoDaExecucao;
    // Kept settings count only for the line they were read for; a call for another line reads
    // again and may replace them.
    const bool lida =
        guardada && guardada->has_value() && (*guardada)->idLinhaProducao == idLinhaProducao;
    gerado.codigoFabrica = lida ? std::optional<QString>((*guardada)->codigoFabrica)
                                : codigoFabrica(idLinhaProducao, base);
    const QString fabrica = gerado.codigoFabrica.value_or(QString());
    db::Savepoint savepoint(base);
    try {
        ConfiguracaoNumeroCaixa configuracao;
        if (lida) {
            configuracao = **guardada;
        } else {
            const db::Variant empresa = library::BuscaValorCampo(
                principal, QStringLiteral("NORVA_PCP.LINHA_PRODUCAO"),
                QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("ID_LINHA_PRODUCAO"),
                db::Variant(idLinhaProducao));

            db::Query parametros(base);
            parametros.setSql(database::statementSql(QStringLiteral("ParametroNumeroEtiqueta")));
            parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.toFloat());
            parametros.open();
            configuracao.idLinhaProducao = idLinhaProducao;
            configuracao.codigoFabrica = fabrica;
            configuracao.temParametros = !parametros.eof();
            configuracao.formatoNumeroCaixa =
                parametros.fieldByName(QStringLiteral("formato_numero_caixa")).asString();
            configuracao.imprimeEmpresa =
                parametros.fieldByName(QStringLiteral("imprime_empresa")).asInteger();
            // A factory code that could not be read is read again at the next box.
            if (guardada && gerado.codigoFabrica)
                *guardada = configuracao;
        }
        // Checked before the sequence is asked, for kept and fresh settings alike, so a box
        // refused here uses up no number.
        if (!configuracao.temParametros && !regra.semParametrosUsaMascaraPadrao)
            throw std::runtime_error("no box number settings for the line's company");

        const double sequencial =
            library::ProximoSequencial(principal, QStringLiteral("NORVA_PCP.SQ_NUMERO_CAIXA"));
        QString mascara = configuracao.formatoNumeroCaixa;
        if (mascara.isEmpty())
            mascara = kMascaraPadrao;
        QString numero = formatarComMascara(sequencial, mascara);
        // With the default mask, sequence value 1234 and factory code 7 give "00001234" + "007" =
        // "00001234007".
        if (configuracao.imprimeEmpresa == 1) {
            const auto codigo = platform::strToFloat(fabrica);
            if (!codigo)
                throw std::runtime_error("factory code is not a number");
            numero += formatarComMascara(*codigo, QStringLiteral("000"));
        }
        savepoint.release();
        gerado.numero = numero;
    } catch (const std::exception& e) {
        // The number is assigned only after the release, so here it is still empty, while the
        // factory code already read stays in the result.
        qCWarning(lcRules) << "box number not built:" << e.what();
    }
    return gerado;
}

} // namespace rules
