/*
 * Runs the station's named statements about production lines against a small set of lines and
 * checks which rows the user gets and with what values. The fixture gives each excluded line a
 * single reason to be left out, so a lost condition in a statement shows up as one particular
 * extra row. Each test takes a statement by name, sets its parameters, opens it and reads the
 * fields of the current row.
 */
#include "statement_test.h"

namespace {

using database_tests::StatementTest;

// Lines 10 and 11 are the user's active automated lines of permitted companies; 12 is
// inactive, 13 not automated, 14 of a company the user may not work with, 15 assigned
// to another user only.
class LineStatements : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        permitCompanies({1, 2});
        exec(
            "insert into norva_fis.empresa (codigo_empresa, razao_social) values (3, 'Empresa 3')");
        exec(R"(insert into norva_pcp.linha_producao
                  (id_linha_producao, codigo_empresa, descricao, ativa, utiliza_esteira_automatizada,
                   fornecedor_esteira_automat, tipo_processo, host_automatizacao, port_automatizacao,
                   timeout_pesagem, imprime_etiqueta_erro)
                values (10, 1, 'Alfa', 1, 1, 'Serial', 'E', null, null, 5000, 0),
                       (11, 2, 'Zeta', 1, 1, 'Aplipack', 'E', '10.1.1.1', 9301, 6000, 1),
                       (12, 1, 'Beta inativa', 0, 1, 'Aplipack', 'E', '10.1.1.2', 9302, 7000, 1),
                       (13, 1, 'Gama manual', 1, 0, 'Aplipack', 'E', '10.1.1.3', 9303, 7000, 1),
                       (14, 3, 'Delta outra empresa', 1, 1, 'Aplipack', 'E', '10.1.1.4', 9304, 7000, 1),
                       (15, 2, 'Omega de outro usuario', 1, 1, 'Aplipack', 'E', '10.1.1.5', 9305, 7000, 1))");
        exec("insert into norva_pcp.usuario_linha_producao select '" +
             testing_support::stationLogin() +
             "', g from "
             "generate_series(10, 14) g");
        exec("insert into norva_pcp.usuario_linha_producao values ('outro', 15), ('outro', 10)");
        exec("insert into norva.usuario_empresa values ('outro', 2)");
    }

    QStringList pickerRows() {
        auto q = statement("Q_Empresa");
        q->open();
        QStringList rows;
        for (; !q->eof(); q->next())
            rows << QStringLiteral("%1 %2")
                        .arg(q->fieldByName("id_linha_producao").asInteger())
                        .arg(q->fieldByName("descricao").asString());
        return rows;
    }
};

TEST_F(LineStatements, PickerListsTodasAndTheUsersActiveAutomatedLinesByDescription) {
    // TODAS is sorted among the descriptions like a line, so it falls between Alfa and Zeta and
    // not at the top.
    EXPECT_EQ(pickerRows(), (QStringList{"10 Alfa", "0 TODAS", "11 Zeta"}));

    auto q = statement("Q_Empresa");
    q->open();
    // Rows count from 1, so this is TODAS. It has values of its own: a timeout of 7000 where the
    // listed lines have 5000 and 6000, and no supplier or host.
    q->moveTo(2);
    EXPECT_EQ(q->fieldByName("codigo_empresa").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("utiliza_esteira_automatizada").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("imprime_etiqueta_erro").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("timeout_pesagem").asInteger(), 7000);
    EXPECT_TRUE(q->fieldByName("fornecedor_esteira_automat").isNull());
    EXPECT_TRUE(q->fieldByName("host_automatizacao").isNull());
    q->moveTo(3);
    EXPECT_EQ(q->fieldByName("codigo_empresa").asInteger(), 2);
    EXPECT_EQ(q->fieldByName("fornecedor_esteira_automat").asString(), "Aplipack");
    EXPECT_EQ(q->fieldByName("port_automatizacao").asInteger(), 9301);
}

TEST_F(LineStatements, TheUserStaysTheLoginUserAfterEnablingTheStationsRole) {
    // Enabling the role changes current_user. A statement that filtered by it would find no
    // assigned lines, so the list must stay the same as before.
    stationExec("select norva.set_role_norva_user('demo-role')");
    EXPECT_EQ(pickerRows(), (QStringList{"10 Alfa", "0 TODAS", "11 Zeta"}));
}

TEST_F(LineStatements, TheReadingsLineIsFoundOnlyWhenTheUserMayRunIt) {
    struct Case {
        int line;
        bool found;
    };
    for (const Case& c : {Case{10, true}, Case{11, true}, Case{12, false}, Case{13, false},
                          Case{14, false}, Case{15, false}, Case{99, false}}) {
        auto q = statement("Q_LinhaProducao");
        q->paramByName("id_linha_producao").setAsFloat(c.line);
        q->open();
        EXPECT_EQ(q->recordCount(), c.found ? 1 : 0) << "line " << c.line;
    }
    auto q = statement("Q_LinhaProducao");
    q->paramByName("id_linha_producao").setAsFloat(11);
    q->open();
    EXPECT_EQ(q->fieldByName("Tipo_Processo").asString(), "E");
    EXPECT_EQ(q->fieldByName("host_automatizacao").asString(), "10.1.1.1");
    EXPECT_EQ(q->fieldByName("timeout_pesagem").asInteger(), 6000);
}

TEST_F(LineStatements, AplipackEndpointsAreThoseOfTheUsersRunnableLines) {
    auto q = statement("Q_ValidaTodasLinhasAplipack");
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("host_automatizacao").asString(), "10.1.1.1");
    EXPECT_EQ(q->fieldByName("port_automatizacao").asInteger(), 9301);
}

TEST_F(LineStatements, ProcessesAreTheManuallyWeighedStepsInSequenceWithTheirSiblings) {
    exec("insert into norva_pcp.processo values (1, 'Embalagem'), (2, 'Corte'), (3, 'Pesagem')");
    exec(R"(insert into norva_pcp.linha_producao_processo
              (id_linha_producao_processo, id_linha_producao, id_processo, sequencia, pesagem_entrada,
               pesagem_saida, agrupar, codigo_almoxarifado)
            values (1, 10, 1, 2, 'M', 'M', 5, 30), (2, 10, 2, 1, 'A', 'M', 5, null),
                   (3, 10, 3, 3, 'A', 'A', 6, null), (4, 11, 1, 1, 'A', 'M', 5, null))");
    auto q = statement("Q_Processo");
    q->paramByName("ID_LINHA_PRODUCAO").setAsFloat(10);
    q->open();
    ASSERT_EQ(q->recordCount(), 2);
    // Process 2 comes first because its sequence is 1, although its step has the higher id.
    EXPECT_EQ(q->fieldByName("id_processo").asInteger(), 2);
    EXPECT_EQ(q->fieldByName("DESCRICAO_ENTRADA").asString(), "Automática");
    // Counts the steps of group 5 on this line, itself included: steps 1 and 2, but not step 4 of
    // the other line.
    EXPECT_EQ(q->fieldByName("POSSUI_PROCESSO_IRMAO").asInteger(), 2);
    EXPECT_TRUE(q->fieldByName("CODIGO_ALMOXARIFADO").isNull());
    q->next();
    EXPECT_EQ(q->fieldByName("id_processo").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("DESCRICAO_ENTRADA").asString(), "Manual");
    EXPECT_EQ(q->fieldByName("AGRUPAR").asString(), "5");
    EXPECT_EQ(q->fieldByName("CODIGO_ALMOXARIFADO").asFloat(), 30.0);
}

} // namespace
