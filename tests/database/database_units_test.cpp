/*
 * Checks the functions, views and triggers stored in the database by calling them through SQL and
 * comparing their results as text. Most tests prepare rows with exec and then act through the
 * station's session with stationExec. Where state must belong to one session, a second connection
 * is opened beside the first and both are compared. Those connections are raw libpq handles that
 * each test closes itself.
 */
#include "statement_test.h"

#include <QThread>
#include <libpq-fe.h>

namespace {

using database_tests::StatementTest;

class DatabaseUnits : public StatementTest {};

// Uses a raw connection because the login has to be observed before it has the role. The order
// matters: the refusals are checked first, then the right password is given, and the same queries
// are repeated with the role enabled.
TEST_F(DatabaseUnits, TheRolePasswordIsCheckedAndTheLoginUserStaysTheUser) {
    // A station login as it logs in, before enabling the role.
    const QByteArray info =
        ("dbname=" + database().name() + " user=" + testing_support::stationLogin()).toUtf8();
    PGconn* login = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(login), CONNECTION_OK);
    // Gives the SQLSTATE, or an empty text when the statement returned rows. 28P01 stands for a
    // wrong password and 42501 for a missing privilege.
    const auto failureOn = [login](const char* sql) {
        PGresult* r = PQexec(login, sql);
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString state =
            ok ? QString() : QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        PQclear(r);
        return state;
    };
    EXPECT_EQ(failureOn("select norva.set_role_norva_user('wrong')"), "28P01");
    EXPECT_EQ(testing_support::scalar(login, "select current_user"),
              testing_support::stationLogin());
    // Without the role the login reaches nothing of the plant.
    EXPECT_EQ(failureOn("select count(*) from norva_pcp.linha_producao"), "42501");

    const QByteArray password = testing_support::rolePassword().toUtf8();
    const char* values[] = {password.constData()};
    // The result is dropped because the next checks show whether it worked: current_user changes
    // to the role, while session_user remains the login.
    PQclear(PQexecParams(login, "select norva.set_role_norva_user($1)", 1, nullptr, values, nullptr,
                         nullptr, 0));
    EXPECT_EQ(testing_support::scalar(login, "select current_user"), "norva_user");
    EXPECT_EQ(testing_support::scalar(login, "select session_user"),
              testing_support::stationLogin());
    // The station's role reads and writes the plant but never the password hashes.
    EXPECT_EQ(testing_support::scalar(login, "select count(*) from norva_pcp.linha_producao"), "0");
    EXPECT_EQ(failureOn("select * from norva.senha_papel"), "42501");
    PQfinish(login);
}

TEST_F(DatabaseUnits, TheSessionCompanyIsOneUntilSetAndThenWhatWasSet) {
    EXPECT_EQ(scalar("select norva.pkg_norva__get_empresa()"), "1");
    stationExec("select norva.pkg_norva__set_empresa(2.5)");
    EXPECT_EQ(scalar("select norva.pkg_norva__get_empresa()"), "2.5");

    // Opened after the first session has set 2.5, so a value kept in a shared place would show up
    // here instead of the default 1.
    PGconn* other = database().connect();
    EXPECT_EQ(testing_support::scalar(other, "select norva.pkg_norva__get_empresa()"), "1");
    PQfinish(other);
}

TEST_F(DatabaseUnits, KnownErrorsGetTheOperatorTextAndOthersStayAsRaised) {
    EXPECT_EQ(scalar("select norva.pkg_erro__mensagem_erro("
                     "'ERROR:  duplicate key value violates unique constraint \"x_pkey\"')"),
              "Registro já cadastrado. Verifique os dados informados.");
    // 23505 is the SQLSTATE of a unique violation. Met inside an unknown message it must not bring
    // up the duplicate text, so the message comes back unchanged.
    EXPECT_EQ(scalar("select norva.pkg_erro__mensagem_erro('falha desconhecida 23505x')"),
              "falha desconhecida 23505x");
}

TEST_F(DatabaseUnits, ScratchListsAndHostParametersArePrivateToTheSession) {
    // Both sessions use the same key, 9, so only the separation by session keeps their rows apart.
    stationExec("insert into norva.clausula_in (chave, numero) values (9, 1000), (9, 1001)");
    stationExec(
        "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*PASSWORD', 'x', "
        "1)");
    PGconn* other = database().connect();
    EXPECT_EQ(testing_support::scalar(other, "select count(*) from norva.clausula_in"), "0");
    EXPECT_EQ(testing_support::scalar(other, "select count(*) from norva.norva_session"), "0");
    // Deleting and inserting under key 9 from the other session must neither remove 1000 and 1001
    // nor add 7 to the first session's list.
    testing_support::exec(other, "delete from norva.clausula_in where chave = 9");
    testing_support::exec(other, "insert into norva.clausula_in (chave, numero) values (9, 7)");
    PQfinish(other);
    EXPECT_EQ(scalar("select string_agg(numero::text, ',' order by numero) from norva.clausula_in "
                     "where chave = 9"),
              "1000,1001");
    EXPECT_EQ(scalar("select count(*) from norva.norva_session"), "1");
}

// Two stations of one login hit an accounting inconsistency at once: the clean-up of
// the first must not empty the report the second is about to show.
TEST_F(DatabaseUnits, RecordedInconsistenciesArePrivateToTheSession) {
    // Two pending rows of the same login. Each session then records them for itself, so the user
    // name cannot be what tells the two reports apart.
    exec("insert into norva_fis.inconsistencia_contabil_pendente (usuario, data, chave) "
         "values ('" +
         testing_support::stationLogin() +
         "', '2026-03-01', 'NF-1'), "
         "('" +
         testing_support::stationLogin() + "', '2026-03-02', 'NF-2')");
    PGconn* other = database().connectAsStation();
    const char* grava = "select norva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()";
    stationExec(grava);
    testing_support::exec(other, grava);
    // The first session cleans up in both ways, by the function and by a plain delete, while the
    // second still holds its report.
    stationExec("select norva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()");
    stationExec("delete from norva_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(scalar("select count(*) from norva_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(testing_support::scalar(other, "select string_agg(chave, ',' order by data) "
                                             "from norva_fis.inconsistencia_contabilizacao"),
              "NF-1,NF-2");
    PQfinish(other);
    // The rows of the session that ended go with the next purge.
    EXPECT_EQ(testing_support::scalar(
                  admin(), "select count(*) from norva_fis.inconsistencia_contabilizacao_dados"),
              "2");
    QString purgados;
    // PQfinish does not wait for the server process to end, so a purge may still find the session
    // alive. It is repeated up to 100 times with 20 ms between tries, about two seconds. The text
    // starts out null, which differs from "0", so the loop runs at least once.
    for (int tentativa = 0; tentativa < 100 && purgados != "0"; ++tentativa) {
        stationExec("select norva.purgar_sessoes_encerradas()");
        purgados = testing_support::scalar(
            admin(), "select count(*) from norva_fis.inconsistencia_contabilizacao_dados");
        if (purgados != "0")
            QThread::msleep(20);
    }
    EXPECT_EQ(purgados, "0");
}

TEST_F(DatabaseUnits, ABoxDeletedWhileCancellingItsLabelLeavesTheReason) {
    // One box for each case: 1 is deleted with the flag set, 2 after it is cleared, and 3 while
    // only another session has it set. Just box 1 may leave a record.
    exec("insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) values "
         "(1, '00000001004', 20), (2, '00000002004', 21), (3, '00000003004', 22)");
    stationExec("select norva_pcp.pkg_lote_entrada__set_v_cancelando_impressao(1), "
                "norva_pcp.pkg_lote_entrada__set_v_motivo_nao_impressao('04-Falha na impressão')");
    stationExec("delete from norva_pcp.lote_entrada where id_lote_entrada = 1");
    stationExec("select norva_pcp.pkg_lote_entrada__set_v_cancelando_impressao(0)");
    stationExec("delete from norva_pcp.lote_entrada where id_lote_entrada = 2");

    // Another session's flag does not reach this one.
    PGconn* other = database().connect();
    testing_support::exec(other,
                          "select norva_pcp.pkg_lote_entrada__set_v_cancelando_impressao(1)");
    stationExec("delete from norva_pcp.lote_entrada where id_lote_entrada = 3");
    // Closed only after box 3 is deleted; ending that session earlier would take its flag away and
    // the check would prove nothing.
    PQfinish(other);

    EXPECT_EQ(scalar("select count(*) from norva_pcp.lote_entrada_nao_impresso"), "1");
    EXPECT_EQ(scalar("select concat_ws('|', id_lote_entrada, numero_caixa, motivo, usuario) "
                     "from norva_pcp.lote_entrada_nao_impresso"),
              "1|00000001004|04-Falha na impressão|" + testing_support::stationLogin());
}

TEST_F(DatabaseUnits, ProductionHoursHistoryGivesTheOrdersState) {
    // Order 1 has a closed period and an open one, order 2 an open paused one, order 3 only a
    // closed one, and order 4 no history at all.
    exec("insert into norva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio, data_fim, "
         "situacao) "
         "values (1, '2026-01-01 06:00', '2026-01-01 10:00', 'F'), (1, '2026-01-02 06:00', null, "
         "'S'), "
         "(2, '2026-01-02 06:00', null, 'P'), (3, '2026-01-02 06:00', '2026-01-02 07:00', 'A')");
    // One arg call fills both places marked %1, so the state's name and its letter are asked for
    // the same order.
    const QString sql =
        "select norva_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(%1) || '/' || "
        "coalesce(norva_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(%1), '-')";
    // The open period decides, not the closed one with 'F'. Order 3 counts as finished because its
    // period has an end, although its letter is 'A'.
    EXPECT_EQ(scalar(sql.arg(1)), "Iniciada/S");
    EXPECT_EQ(scalar(sql.arg(2)), "Pausada/P");
    EXPECT_EQ(scalar(sql.arg(3)), "Finalizada/A");
    EXPECT_EQ(scalar(sql.arg(4)), "Não Iniciada/-");
}

TEST_F(DatabaseUnits, AnOrderLimitedToShiftsIsSeenOnlyInThem) {
    // Order 1 has a shift around the present time, order 2 one that starts in an hour, and order 3
    // none, which gives null and not 0. At 23:30 the first runs from 22:30 to 00:30, its end being
    // the smaller time.
    exec("insert into norva_pcp.tabela_pcp_turno values "
         "(1, localtime(0) - interval '1 hour', localtime(0) + interval '1 hour'), "
         "(2, localtime(0) + interval '1 hour', localtime(0) + interval '2 hours')");
    const QString sql =
        "select coalesce(norva_pcp.pkg_linha_producao__visualizaOpTurno(%1, 4, 'I')::text, 'null')";
    // Near midnight these shifts wrap past it, which the function must handle too.
    EXPECT_EQ(scalar(sql.arg(1)), "1");
    EXPECT_EQ(scalar(sql.arg(2)), "0");
    EXPECT_EQ(scalar(sql.arg(3)), "null");
}

TEST_F(DatabaseUnits, GrossWeightAddsTheBoxTareAndThePlasticPerPiece) {
    // The last two values say whether plastic is counted per piece and its weight; the second
    // packaging has 0 there, so its 0.5 must be ignored.
    exec("insert into norva_ven.embalagem values (1, 'saco por peça', 1.0, 1, 0.02), (2, 'caixa', "
         "0.9, 0, 0.5)");
    exec("insert into norva_ven.produto (sequencial_produto, codigo_produto, id_embalagem) values "
         "(1, '501', 1), (2, '502', 2)");
    // product, net weight, pieces, boxes, order tare
    EXPECT_EQ(scalar("select norva_ven.peso_bruto_produto(1, 0, 10, 1, 0)"), "1.20");
    EXPECT_EQ(scalar("select norva_ven.peso_bruto_produto(1, 20, 10, 1, 1.5)"), "21.70");
    EXPECT_EQ(scalar("select norva_ven.peso_bruto_produto(2, 0, 10, 1, 0)"), "0.9");
    // Null pieces count as no plastic and a null order tare falls back to the packaging's 1.0.
    EXPECT_EQ(scalar("select norva_ven.peso_bruto_produto(1, 0, null, 1, null)"), "1.00");
}

TEST_F(DatabaseUnits, StoredUnitsWriteWhatTheyAreCalledFor) {
    exec("insert into norva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
         "id_parametro_balanca, porta) "
         "values (11, 1, 'COM1')");
    exec("select norva_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(11, 'COM4')");
    EXPECT_EQ(scalar("select porta from norva_pcp.parametro_balanca_item"), "COM4");

    exec("insert into norva_ven.layout_exp (id_layout_exp) values (800)");
    exec("select norva_ven.pkg_layout_exp__setar_data_utilizacao(800)");
    EXPECT_EQ(
        scalar(
            "select (data_utilizacao between sysdate() - interval '2 seconds' and sysdate())::text "
            "from norva_ven.layout_exp"),
        "true");

    exec("select norva_pcp.pkg_conta_corrente_lote__incluir(7, null, null, null, null, null, 1001, "
         "10, "
         "'00000007004', '2026-12-15', 20.5, 7, 1, 'PRD', null, 'S', 0)");
    // The same function in a shorter form, with 12 arguments instead of 17; both must fill the
    // same columns.
    exec("select norva_pcp.pkg_conta_corrente_lote__incluir(8, null, 1001, 10, '00000008004', "
         "'2026-12-15', 21, 8, 1, 'PRD', 'S', 0)");
    // concat_ws skips nulls, so a column left empty would shorten the text and fail the
    // comparison.
    EXPECT_EQ(scalar("select string_agg(concat_ws('|', id_lote_entrada, numero_caixa, peso, "
                     "especie_movimento, "
                     "estorno, usuario_criacao), ';' order by id_lote_entrada) from "
                     "norva_pcp.conta_corrente_lote"),
              "7|00000007004|20.5|PRD|S|postgres;8|00000008004|21|PRD|S|postgres");

    // The date becomes ddmmyy, the product code loses its blanks and the 7 is padded to three
    // digits.
    EXPECT_EQ(scalar("select norva_pcp.pkg_lote_separacao__etiqueta_lote('2026-12-15', ' 100101 ', "
                     "7, null)"),
              "151226-100101-007");
    // PostgreSQL's own to_char takes two arguments; this three-argument call needs the database's
    // own function. The first character of the setting is the decimal separator, the second the
    // group separator.
    EXPECT_EQ(scalar("select to_char(1234.5, 'FM999G990D000', 'NLS_NUMERIC_CHARACTERS='',.''')"),
              "1.234,500");
}

} // namespace
