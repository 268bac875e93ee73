/*
 * Builds search statements as text, with the typed value kept apart. expressaoColuna and
 * comparacao supply the two halves that linhaCondicao joins into a WHERE line, while valorPesquisa
 * prepares the value in the matching case. linhasBase lays out a statement as a list of lines
 * ending in two markers, and trocarCondicao and trocarOrdem then replace what follows each marker,
 * so they can be applied repeatedly. statementOrdenado works separately, on a whole statement
 * without markers.
 */
#include "dialogs/pesquisa_sql.h"

namespace dialogs {

QString removerBrancos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= u' ')
        ++inicio;
    // Stopping at inicio makes a text of blanks alone come out empty.
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString identificador(const QString& nome) {
    QString escapado = nome;
    escapado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escapado + u'"';
}

QString expressaoColuna(const QString& coluna, CaixaPesquisa caixa) {
    const QString texto = QStringLiteral("CAST(%1 AS TEXT)").arg(identificador(coluna));
    switch (caixa) {
    case CaixaPesquisa::Maiusculas:
        return QStringLiteral("Upper(%1)").arg(texto);
    case CaixaPesquisa::Minusculas:
        return QStringLiteral("Lower(%1)").arg(texto);
    case CaixaPesquisa::Identico:
        break;
    }
    // Identico leaves the column uncast, so an operator such as < compares in the column's own
    // type: a numeric 9 comes before 10, while as text it would come after.
    return identificador(coluna);
}

// The case must be converted with the same caixa as in expressaoColuna; a lower-case value
// compared with Upper(...) would find nothing.
QString valorPesquisa(const QString& digitado, CaixaPesquisa caixa) {
    const QString valor = removerBrancos(digitado);
    switch (caixa) {
    case CaixaPesquisa::Maiusculas:
        return valor.toUpper();
    case CaixaPesquisa::Minusculas:
        return valor.toLower();
    case CaixaPesquisa::Identico:
        break;
    }
    return valor;
}

Comparacao comparacao(const QString& operador, const QString& valor) {
    const QString parametro = u':' + parametroValor();
    // For the value "ab", Contendo binds "%ab%", Iniciado "ab%" and Finalizado "%ab"; the
    // wildcards travel in the bound value, not in the predicate.
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + parametro, u'%' + valor + u'%', true};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + parametro, valor + u'%', true};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + parametro, u'%' + valor, true};
    static const QStringList operadores{"=", "<", "<=", ">", ">=", "<>"};
    // Only the entries of the list reach the statement's text.
    const QString op = operadores.contains(operador) ? operador : QStringLiteral("=");
    return {op + u' ' + parametro, valor, false};
}

QString linhaCondicao(const QString& coluna, CaixaPesquisa caixa, const QString& operador) {
    // Only the predicate and the textual flag are read here, and neither depends on the value, so
    // it is left empty.
    const Comparacao c = comparacao(operador, QString());
    QString expressao = expressaoColuna(coluna, caixa);
    // LIKE works on text, so the cast that expressaoColuna omits for Identico is put back.
    if (c.textual && caixa == CaixaPesquisa::Identico)
        expressao = QStringLiteral("CAST(%1 AS TEXT)").arg(identificador(coluna));
    return QStringLiteral("WHERE ") + expressao + u' ' + c.predicado;
}

QStringList linhasBase(const QString& abertura, const QString& sql, const QString& fecho) {
    QStringList linhas{abertura};
    // One entry per line; the markers added below are entries of their own because they are looked
    // up by equality with a whole entry.
    linhas << sql.split(u'\n');
    linhas << fecho << marcadorWhere() << marcadorOrderBy();
    return linhas;
}

QStringList trocarCondicao(QStringList linhas, const QString& condicao) {
    const qsizetype inicio = linhas.indexOf(marcadorWhere());
    const qsizetype fim = linhas.indexOf(marcadorOrderBy());
    // With a marker missing or the two in reverse order there is no range to replace, and the
    // lines come back unchanged.
    if (inicio < 0 || fim < inicio)
        return linhas;
    // With the markers at entries 4 and 6, entries 4 and 5 are removed and the new ones go in from
    // 4 on, pushing the ORDER BY marker down.
    linhas.remove(inicio, fim - inicio);
    QStringList novas{marcadorWhere()};
    if (!condicao.isEmpty())
        novas << condicao.split(u'\n');
    for (qsizetype i = 0; i < novas.size(); ++i)
        linhas.insert(inicio + i, novas.at(i));
    return linhas;
}

QStringList trocarOrdem(QStringList linhas, const QString& ordem) {
    const qsizetype inicio = linhas.indexOf(marcadorOrderBy());
    if (inicio >= 0)
        linhas.remove(inicio, linhas.size() - inicio);
    // Unlike trocarCondicao, this appends the marker even when none was found.
    linhas << marcadorOrderBy();
    if (!ordem.isEmpty())
        linhas << ordem;
    return linhas;
}

// The order text found is only inspected, then replaced by a single column. For column a, "select
// a from t where a > 1" gains an order by "a" ASC with its ORDER ASC comment; a second call finds
// exactly that text and writes DESC, and a third no longer finds it and returns to ASC. Another
// column starts at ASC.
QString statementOrdenado(const QString& sql, const QString& coluna) {
    const qsizetype w = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype o = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    qsizetype fimCabeca = sql.size();
    if (w >= 0)
        fimCabeca = w;
    if (o >= 0 && o < fimCabeca)
        fimCabeca = o;
    QString condicao;
    if (w >= 0) {
        const qsizetype fim = (o > w) ? o : sql.size();
        // 5 is the length of "where"; the condition runs up to a later "order by" or to the end.
        // The 8 below is the length of "order by".
        condicao = sql.mid(w + 5, fim - (w + 5));
    }
    QString ordem;
    if (o >= 0) {
        const qsizetype fim = (w > o) ? w : sql.size();
        ordem = sql.mid(o + 8, fim - (o + 8));
    }
    const QString nome = identificador(coluna);
    QString novo = sql.left(fimCabeca);
    if (w >= 0)
        novo += QStringLiteral(" where ") + condicao;
    if (ordem.contains(nome + QStringLiteral(" ASC /* ORDER ASC */")))
        novo += QStringLiteral(" order by ") + nome + QStringLiteral(" DESC /* ORDER DESC */");
    else
        novo += QStringLiteral(" order by ") + nome + QStringLiteral(" ASC /* ORDER ASC */");
    return novo;
}

} // namespace dialogs
