#pragma once

#include <QString>
#include <QStringList>

// Statement building shared by the search dialogs. Typed values never become text of a
// statement: conditions name the bound parameter `parametroValor()`, and column names taken
// from a result are written as quoted identifiers.
namespace dialogs {

// The search style of the dialogs: without or with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// Letter case of a column search (the radio buttons "&Maiúsculas", "Mi&núsculas",
// "&Idêntico").
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

inline const QString marcadorWhere() {
    return QStringLiteral("/* Clausula WHERE */");
}
inline const QString marcadorOrderBy() {
    return QStringLiteral("/* Clausula ORDER BY */");
}
// Name of the parameter that carries the typed value of a column search.
inline const QString parametroValor() {
    return QStringLiteral("valor_pesquisa");
}

// Blanks and control characters (everything up to the space) removed at both ends; other
// white space, such as a no-break space, stays.
QString removerBrancos(const QString& texto);

// A name as a quoted identifier; an embedded double quote is doubled.
QString identificador(const QString& nome);

// The compared expression of a column search. Upper and Lower compare the column's text,
// whatever its type, as the suite's database converted it implicitly.
QString expressaoColuna(const QString& coluna, CaixaPesquisa caixa);
// The typed text as it is compared: trimmed, and in the case of the expression.
QString valorPesquisa(const QString& digitado, CaixaPesquisa caixa);

// A comparison ("Contendo", "Iniciado", "Finalizado", "=", "<" ...) of a column search.
struct Comparacao {
    QString predicado;   // the text after the expression, naming the bound parameter
    QString valorLigado; // the value bound to it
    bool textual = false;
};
Comparacao comparacao(const QString& operador, const QString& valor);

// "WHERE " + expression + " " + predicate. A LIKE compares the column's text.
QString linhaCondicao(const QString& coluna, CaixaPesquisa caixa, const QString& operador);

// The caller's statement wrapped as a sub-query between the two marker lines.
QStringList linhasBase(const QString& abertura, const QString& sql, const QString& fecho);

// Replaces the lines from the WHERE marker up to the ORDER BY marker by the marker and
// `condicao`, or by the marker alone when it is empty.
QStringList trocarCondicao(QStringList linhas, const QString& condicao);
// Replaces the lines from the ORDER BY marker to the end by the marker and `ordem`.
QStringList trocarOrdem(QStringList linhas, const QString& ordem);

// The first dialog's title-click ordering: the statement cut at its first "where" and its
// first "order by", ordered by `coluna` ascending, or descending when it already was.
QString statementOrdenado(const QString& sql, const QString& coluna);

} // namespace dialogs
