/*
 * Checks the functions that build the search SQL as plain text, without a dialog or a database.
 * Typed text is trimmed and put in the chosen case, and an operator turns it into a predicate and
 * a bound value. The condition then goes between marker lines, or a title click rewrites the
 * ordering of a whole statement. Typed text travels only in the bound value, while column names
 * enter the SQL as quoted identifiers.
 */
#include "dialogs/pesquisa_sql.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace dialogs;

// The typed text loses what the suite's trim removes (every character up to the space) and
// nothing else.
TEST(PesquisaSql, TrimRemovesControlCharactersAndBlanksOnlyAtTheEnds) {
    // The no-break space lies above the ordinary space and is kept, as is the double blank inside
    // "a  b". The null characters are made with QChar because a C string literal would end at the
    // first one.
    const struct {
        QString digitado;
        QString esperado;
    } casos[] = {
        {"", ""},
        {"   ", ""},
        {QString::fromUtf8("\x01\t Picanha \r\n\x1f"), "Picanha"},
        {" a  b ", "a  b"},
        {QString::fromUtf8("\xc2\xa0x\xc2\xa0"), QString::fromUtf8("\xc2\xa0x\xc2\xa0")},
        {QString(QChar(0)) + "x" + QChar(0), "x"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(removerBrancos(c.digitado), c.esperado) << c.digitado.toStdString();
}

TEST(PesquisaSql, ComparisonsBindTheValueWithItsWildcards) {
    // The wildcards go into the value and not into the predicate. The apostrophe stays single,
    // because a bound value needs no escaping.
    const struct {
        QString operador;
        QString predicado;
        QString valor;
    } casos[] = {
        {"Contendo", "LIKE :valor_pesquisa", "%d'a%"},
        {"Iniciado", "LIKE :valor_pesquisa", "d'a%"},
        {"Finalizado", "LIKE :valor_pesquisa", "%d'a"},
        {"=", "= :valor_pesquisa", "d'a"},
        {"<", "< :valor_pesquisa", "d'a"},
        {"<=", "<= :valor_pesquisa", "d'a"},
        {">", "> :valor_pesquisa", "d'a"},
        {">=", ">= :valor_pesquisa", "d'a"},
        {"<>", "<> :valor_pesquisa", "d'a"},
    };
    for (const auto& c : casos) {
        const Comparacao r = comparacao(c.operador, "d'a");
        EXPECT_EQ(r.predicado, c.predicado) << c.operador.toStdString();
        EXPECT_EQ(r.valorLigado, c.valor) << c.operador.toStdString();
    }
}

TEST(PesquisaSql, ConditionQuotesTheColumnAndComparesItsTextInTheChosenCase) {
    // The column and the value must be put in the same case, or equal texts would not match. LIKE
    // works on text, so the cast stays even in exact case.
    EXPECT_EQ(linhaCondicao("descricao", CaixaPesquisa::Maiusculas, "Contendo"),
              "WHERE Upper(CAST(\"descricao\" AS TEXT)) LIKE :valor_pesquisa");
    EXPECT_EQ(linhaCondicao("Desc", CaixaPesquisa::Minusculas, "<"),
              "WHERE Lower(CAST(\"Desc\" AS TEXT)) < :valor_pesquisa");
    EXPECT_EQ(linhaCondicao("codigo", CaixaPesquisa::Identico, "Iniciado"),
              "WHERE CAST(\"codigo\" AS TEXT) LIKE :valor_pesquisa");
    // A bare comparison keeps the column's type, so numbers compare as numbers.
    EXPECT_EQ(linhaCondicao("codigo", CaixaPesquisa::Identico, ">="),
              "WHERE \"codigo\" >= :valor_pesquisa");
    // A quote inside a name is doubled, so it cannot end the identifier.
    EXPECT_EQ(identificador("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(valorPesquisa(" Coxão ", CaixaPesquisa::Maiusculas), "COXÃO");
    EXPECT_EQ(valorPesquisa(" Coxão ", CaixaPesquisa::Minusculas), "coxão");
    EXPECT_EQ(valorPesquisa(" Coxão ", CaixaPesquisa::Identico), "Coxão");
}

TEST(PesquisaSql, MarkerLinesFrameTheConditionAndTheOrdering) {
    // Four base lines and two markers make six, so mid(4) below starts at the WHERE marker.
    QStringList linhas = linhasBase("SELECT * FROM (", "select 1 as a\nfrom x", ")");
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", "select 1 as a", "from x", ")",
                                   marcadorWhere(), marcadorOrderBy()}));
    linhas << "ORDER BY \"a\"";
    // This condition spans two lines. The next call must remove all that lies between the markers,
    // or the "AND ATIVO" line would remain behind the new condition.
    linhas = trocarCondicao(linhas, "WHERE x = 1\n AND ATIVO = 1 ");
    linhas = trocarCondicao(linhas, "WHERE y = 2");
    EXPECT_EQ(linhas.mid(4),
              (QStringList{marcadorWhere(), "WHERE y = 2", marcadorOrderBy(), "ORDER BY \"a\""}));
    linhas = trocarOrdem(linhas, "ORDER BY \"b\"");
    EXPECT_EQ(linhas.mid(4),
              (QStringList{marcadorWhere(), "WHERE y = 2", marcadorOrderBy(), "ORDER BY \"b\""}));
}

TEST(PesquisaSql, TitleOrderingKeepsTheConditionAndTogglesAscendingAndDescending) {
    const QString base = "select a, b from t WHERE a like :WordSearch Order By b";
    // The statement's own "Order By b" is removed whatever its letter case. The trailing comment
    // records the direction, which lets the next call on the same column switch from ASC to DESC.
    const QString asc = statementOrdenado(base, "a");
    EXPECT_EQ(asc, "select a, b from t  where  a like :WordSearch  order by \"a\" ASC /* ORDER "
                   "ASC */");
    const QString desc = statementOrdenado(asc, "a");
    EXPECT_TRUE(desc.endsWith(" order by \"a\" DESC /* ORDER DESC */")) << desc.toStdString();
    EXPECT_EQ(desc.count("where"), 1);
    // Repeated rewriting may add blanks around the clauses, so the pattern accepts one or more.
    EXPECT_TRUE(desc.contains(QRegularExpression(" where +a like :WordSearch +order by ")))
        << desc.toStdString();
    EXPECT_TRUE(statementOrdenado(desc, "a").endsWith("\"a\" ASC /* ORDER ASC */"));
    // Another column starts ascending.
    EXPECT_TRUE(statementOrdenado(asc, "b").endsWith("\"b\" ASC /* ORDER ASC */"));
    // With neither WHERE nor ORDER BY in the statement, the ordering is simply appended.
    EXPECT_EQ(statementOrdenado("select 1 as x", "x"),
              "select 1 as x order by \"x\" ASC /* ORDER ASC */");
}

} // namespace
