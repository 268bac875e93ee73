/*
 * Checks how a box number is built: a sequence value is written through a mask, and the factory
 * code follows it when the company's settings ask for it. The mask is tested alone first, then the
 * whole number against the database, where each case sets the sequence, the line's factory code
 * and the settings before the call. The last test takes away what the number needs and expects
 * empty text, not an exception.
 */
#include "ciclo_fixture.h"
#include "platform/db/transaction.h"
#include "rules/numero_caixa.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using cycle_tests::CicloTest;

TEST(NumeroCaixaMascara, ZerosAreMandatoryAndLongerNumbersKeepEveryDigit) {
    struct Caso {
        double valor;
        const char* mascara;
        const char* esperado;
    };
    // A 0 place pads and a # place does not: 7 under "000" is "007", while 0 under "#" is empty. A
    // mask without decimals rounds, so 7.5 gives "008", and literal text is copied, with its
    // quotes dropped.
    const Caso casos[] = {
        {1234, "00000000", "00001234"},
        {123456789, "00000000", "123456789"},
        {1234, "0000000000", "0000001234"},
        {7, "000", "007"},
        {12, "000", "012"},
        {1234, "000", "1234"},
        {0, "000", "000"},
        {7.5, "000", "008"},
        {1234, "##0", "1234"},
        {5, "##0", "5"},
        {0, "#", ""},
        {1234, "CX-000000", "CX-001234"},
        {1234, "\"N\"00000", "N01234"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mascara);
        EXPECT_EQ(rules::formatarComMascara(caso.valor, QString::fromUtf8(caso.mascara)),
                  QString::fromUtf8(caso.esperado))
            << caso.valor;
    }
}

class NumeroCaixa : public CicloTest {
protected:
    // The next value of the box number sequence.
    void proximo(qint64 valor) {
        // The two-argument setval marks its value as already used, so setting 1233 makes the next
        // one 1234. A valor of 1 would set 0, below the default minimum of a sequence.
        exec(QStringLiteral("select setval('norva_pcp.sq_numero_caixa', %1)").arg(valor - 1));
    }
    void fabrica(const char* codigo) {
        exec(QStringLiteral("update norva_pcp.linha_producao set codigo_fabrica = %1 "
                            "where id_linha_producao = 4")
                 .arg(codigo ? QStringLiteral("'%1'").arg(QString::fromUtf8(codigo))
                             : QStringLiteral("null")));
    }
};

TEST_F(NumeroCaixa, MaskAndFactoryCodeOfTheLinesCompany) {
    struct Caso {
        const char* nome;
        qint64 sequencia;
        const char* codigoFabrica;
        int imprimeEmpresa;
        const char* formato;
        const char* esperado;
    };
    // A null formato falls back to eight digits, and the factory code takes three: "00001234" and
    // "007" make "00001234007". A factory code that is null or not a number empties the whole
    // result, but only when it is to be printed.
    const Caso casos[] = {
        {"factory 7", 1234, "7", 1, nullptr, "00001234007"},
        {"factory 12", 1234, "12", 1, nullptr, "00001234012"},
        {"without the company", 1234, "7", 0, nullptr, "00001234"},
        {"nine digits", 123456789, "7", 1, nullptr, "123456789007"},
        {"company's mask", 1234, "7", 0, "0000000000", "0000001234"},
        {"empty factory code", 1234, nullptr, 1, nullptr, ""},
        {"factory code not a number", 1234, "X7", 1, nullptr, ""},
        {"factory code not a number, not printed", 1234, "X7", 0, nullptr, "00001234"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        proximo(caso.sequencia);
        fabrica(caso.codigoFabrica);
        exec(QStringLiteral("update norva_pcp.parametro_numero_etiqueta set imprime_empresa = %1, "
                            "formato_numero_caixa = %2 where codigo_empresa = 1")
                 .arg(caso.imprimeEmpresa)
                 .arg(caso.formato ? QStringLiteral("'%1'").arg(QString::fromUtf8(caso.formato))
                                   : QStringLiteral("null")));
        EXPECT_EQ(rules::GeraNumeroCaixa(testing_support::conexaoSuite(), 4),
                  QString::fromUtf8(caso.esperado));
    }
}

TEST_F(NumeroCaixa, MissingSettingsOrSequenceGiveAnEmptyNumberAndLeaveTheTransactionUsable) {
    exec(
        QStringLiteral("delete from norva_pcp.parametro_numero_etiqueta where codigo_empresa = 1"));
    EXPECT_EQ(rules::GeraNumeroCaixa(testing_support::conexaoSuite(), 4), QString());

    // The settings row goes back in first, so its absence no longer explains an empty result.
    exec(QStringLiteral("insert into norva_pcp.parametro_numero_etiqueta (codigo_empresa, "
                        "imprime_empresa) values (1, 1); drop sequence norva_pcp.sq_numero_caixa"));
    db::Connection& conexao = db::connection(QStringLiteral("Data_Base"));
    // In PostgreSQL a failed statement blocks the rest of its transaction until a rollback, so the
    // insert below works only if the failure was undone on its own.
    db::Transaction transacao(conexao);
    EXPECT_EQ(rules::GeraNumeroCaixa(testing_support::conexaoSuite(), 4), QString());
    // The failure stayed inside its savepoint: the transaction goes on and commits.
    library::InsereClausulaIn(testing_support::conexaoSuite(), 3, db::Variant(42.0));
    transacao.commit();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from norva.clausula_in where chave = 3")),
              QStringLiteral("1"));
}

} // namespace
