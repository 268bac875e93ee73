/*
 * Checks what a turn leaves in the database when it is disturbed in the middle of a booking: by a
 * refused log row, a statement from another thread, a lost session or a conflict with another
 * station. The tests get inside the open transaction through the lot separation, which here runs a
 * callback. Refusals come from triggers on the production log that react only to the message of a
 * booked box, so the row of the rejection that follows can still be written. Afterwards the lots,
 * log rows, pre-label pieces and item state must show either the whole booking or none of it.
 */
#include "ciclo_fixture.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/producao_automatica.h"
#include "station/ciclo/requisicoes_ciclo.h"
#include "support/test_database.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

namespace {

using cycle_tests::CicloTest;
using cycle_tests::leitura;

// Runs its step inside the turn's transaction, where the lot separation writes.
class SeparacaoDeTeste : public station::SeparacaoLote {
public:
    // The step is kept and run on every call, so a turn that is repeated runs it again.
    explicit SeparacaoDeTeste(std::function<void()> passo)
        : passo_(std::move(passo)) {}
    void executar(const station::ContextoProducao&, station::CamposLeitura&) override { passo_(); }

private:
    std::function<void()> passo_;
};

// On the turn's own thread this writes inside the turn's transaction and is undone with it. From
// another thread it waits until the turn lets go of the connection.
void executarNoBanco(const QString& sql) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql(sql);
    q.execSql();
}

class CicloTransacao : public CicloTest {
protected:
    // The production-log insert of a booked box fails.
    void falharRegistroDaCaixa() {
        // The exception carries no error code of its own, so PostgreSQL reports its general one,
        // which is not a conflict: the turn is rejected and not repeated.
        exec(QStringLiteral(
            "create function norva_pcp.falha_teste() returns trigger language plpgsql as $$ "
            "begin if new.mensagem_erro = 'Gerado Lote Entrada' then "
            "raise exception 'registro recusado'; end if; return new; end $$; "
            "create trigger falha_teste before insert on norva_pcp.producao_automatica "
            "for each row execute function norva_pcp.falha_teste()"));
    }
    int contarLinhas(const char* tabela) const {
        return contar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(tabela)));
    }
};

// A statement the database refuses inside the booking rolls the whole booking back; the box
// is rejected with the refusal's text in a row that carries no key of the rolled-back
// booking, so the box stays free and is booked once the cause is gone.
TEST_F(CicloTransacao, FailedLogRowRollsBackTheWholeBookingAndLeavesTheBoxFree) {
    // With a quantity of 1 the box would conclude the item within the booking, so the state A
    // checked below proves that this update was undone too.
    exec(QStringLiteral("update norva_pcp.item_tabela_pcp set quantidade_produzir = 1 "
                        "where id_item_tabela_pcp = 10011"));
    falharRegistroDaCaixa();
    // Gives the transaction a write made by the lot separation, to show that it is rolled back
    // with the rest.
    SeparacaoDeTeste separacao([] {
        executarNoBanco(QStringLiteral(
            "update norva_pcp.pre_etiqueta set pecas = 10 where id_pre_etiqueta = 1000000010"));
    });
    criarCiclo(nullptr, &separacao);

    const QString caixa = leitura(QStringLiteral("100101"), QStringLiteral("1000000010"),
                                  QStringLiteral("10"), QStringLiteral("20000"));
    const station::ResultadoTurno r = turno(caixa);
    EXPECT_FALSE(r.aceita);
    EXPECT_TRUE(r.erro.startsWith(station::erros::ERROR_9999 + QStringLiteral(": ")) &&
                r.erro.contains(QStringLiteral("registro recusado")))
        << r.erro.toStdString();
    EXPECT_EQ(contarLinhas("norva_pcp.lote_entrada"), 0);
    // The pre-label is still logged for the rejected box, but the key of the rolled-back lot is
    // not, because a lot key in the log would mark the box as used.
    EXPECT_EQ(consultar(QStringLiteral("select concat(trim_scale(id_pre_etiqueta), '|', "
                                       "coalesce(id_lote_entrada::text, 'null')) from "
                                       "norva_pcp.producao_automatica")),
              QStringLiteral("1000000010|null"));
    EXPECT_EQ(
        consultar(QStringLiteral("select coalesce(pecas::text, 'null') from "
                                 "norva_pcp.pre_etiqueta where id_pre_etiqueta = 1000000010")),
        QStringLiteral("null"));
    EXPECT_EQ(consultar(QStringLiteral("select situacao from norva_pcp.item_tabela_pcp where "
                                       "id_item_tabela_pcp = 10011")),
              QStringLiteral("A"));

    // Nothing of the failed turn marks the box as used: the next reading books it once.
    exec(QStringLiteral("drop trigger falha_teste on norva_pcp.producao_automatica"));
    EXPECT_TRUE(turno(caixa).aceita);
    EXPECT_EQ(contarLinhas("norva_pcp.lote_entrada"), 1);
}

TEST_F(CicloTransacao, StatementOfAnotherThreadWaitsForTheTurnAndIsNotRolledBackWithIt) {
    // The turn has to fail: only a rollback can show whether the other thread's insert was caught
    // up in the transaction.
    falharRegistroDaCaixa();
    std::promise<void> iniciou;
    std::atomic<bool> terminou{false};
    std::thread grade;
    SeparacaoDeTeste separacao([&] {
        // The thread is joined only after the turn has ended. Joining it inside the step would
        // never finish, since the thread waits for the connection and the turn would wait for the
        // thread.
        grade = std::thread([&] {
            iniciou.set_value();
            executarNoBanco(
                QStringLiteral("insert into norva_pcp.producao_automatica (id_producao_automatica, "
                               "mensagem_erro) values (-5, 'outra thread')"));
            terminou = true;
        });
        // Makes sure the thread is running before the pause starts; the 100 ms then give its
        // insert time to get through if nothing held it back.
        iniciou.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The connection is held by the turn: the other statement has not run.
        EXPECT_FALSE(terminou.load());
    });
    criarCiclo(nullptr, &separacao);

    EXPECT_FALSE(turno(leitura(QStringLiteral("100101"), QStringLiteral("1000000010"),
                               QStringLiteral("10"), QStringLiteral("20000")))
                     .aceita);
    grade.join();
    EXPECT_TRUE(terminou.load());
    // The key -5 sorts before the row of the rejection. Ten characters are enough to tell them
    // apart: the thread's text is cut to outra thre, and the rejection begins with ERROR_9999.
    EXPECT_EQ(consultar(QStringLiteral("select string_agg(left(mensagem_erro, 10), ',' order by "
                                       "id_producao_automatica) from "
                                       "norva_pcp.producao_automatica")),
              QStringLiteral("outra thre,ERROR_9999"));
    EXPECT_EQ(contarLinhas("norva_pcp.lote_entrada"), 0);
}

TEST_F(CicloTransacao, SessionDroppedDuringTheTurnLeavesNothingAndTheFailureRowIsWritten) {
    // Read before the turn, while the session is still the one that the turn will use.
    const QString pid = QString::number(PQbackendPID(session()));
    SeparacaoDeTeste separacao(
        [&] { exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)); });
    criarCiclo(nullptr, &separacao);

    // A lost session is thrown to the caller instead of coming back as a rejected box, and the
    // test then writes the failure row itself.
    EXPECT_THROW(turno(leitura(QStringLiteral("100101"), QStringLiteral("1000000010"),
                               QStringLiteral("10"), QStringLiteral("20000"))),
                 db::SessionLost);
    // The entry-lot key drawn inside the lost transaction is not the box's any more.
    EXPECT_EQ(campos.vIdLoteEntrada, 0);
    // campos still holds the line and the reading after the exception, and the row is built from
    // them. No user is set in it, yet operador is expected, so the write must supply the user even
    // after the session was lost.
    station::LinhaProducaoAutomatica falha;
    falha.id_linha_producao = campos.vLinhaProducao;
    falha.string_plc = campos.FRetorno.texto;
    station::gravarProducaoAutomatica(*consultas, falha);
    EXPECT_EQ(contarLinhas("norva_pcp.lote_entrada"), 0);
    EXPECT_EQ(consultar(QStringLiteral("select concat(trim_scale(id_linha_producao), '|', "
                                       "usuario_criacao) from norva_pcp.producao_automatica")),
              QStringLiteral("4|operador"));
}

} // namespace

namespace {

// A conflict with another station (the server ended the turn's transaction) is the turn's
// to repeat once: the repeated turn books the box; a second conflict, or a refusal that is
// no conflict, rejects it with its one row.
struct CasoConflito {
    const char* nome;
    // The error code raised by the trigger, which decides whether the turn is repeated.
    const char* sqlState;
    // How many inserts of a booked box are refused before one is let through.
    int conflitos;
    bool aceita;
    // How often the lot separation must run, once for each run of the turn.
    int passosDoLote;
};

// The parameter interface is added separately because the base class is already a test fixture.
class CicloConflito : public CicloTransacao, public ::testing::WithParamInterface<CasoConflito> {};

TEST_P(CicloConflito, TurnEndedByAConflictWithAnotherStationRunsOnceMore) {
    const CasoConflito caso = GetParam();
    // A sequence counts the attempts because nextval is not undone by a rollback; a counter kept
    // in a table would go back with each failed turn and refuse forever. With a limit of 1 the
    // first insert draws 1 and fails, the second draws 2 and passes. The function runs with its
    // owner's rights, so the station's user needs none on the sequence.
    exec(QStringLiteral(
             "create sequence norva_pcp.conflito_teste; "
             "create function norva_pcp.conflito_teste() returns trigger language plpgsql "
             "security definer as $$ "
             "begin if new.mensagem_erro = 'Gerado Lote Entrada' and "
             "nextval('norva_pcp.conflito_teste') <= %1 then "
             "raise exception 'conflito de teste' using errcode = '%2'; end if; "
             "return new; end $$; "
             "create trigger conflito_teste before insert on norva_pcp.producao_automatica "
             "for each row execute function norva_pcp.conflito_teste()")
             .arg(caso.conflitos)
             .arg(QString::fromLatin1(caso.sqlState)));
    int passos = 0;
    SeparacaoDeTeste separacao([&passos] {
        ++passos;
        executarNoBanco(QStringLiteral(
            "update norva_pcp.pre_etiqueta set pecas = 10 where id_pre_etiqueta = 1000000011"));
    });
    criarCiclo(nullptr, &separacao);

    const station::ResultadoTurno r =
        turno(leitura(QStringLiteral("100101"), QStringLiteral("1000000011"), QStringLiteral("10"),
                      QStringLiteral("20000")));
    EXPECT_EQ(r.aceita, caso.aceita) << r.erro.toStdString();
    EXPECT_EQ(passos, caso.passosDoLote);
    // A repeated turn must not leave a row for its first run: there is one row in total, whether
    // the box is booked or rejected.
    EXPECT_EQ(contarLinhas("norva_pcp.producao_automatica"), 1);
    EXPECT_EQ(contarLinhas("norva_pcp.lote_entrada"), caso.aceita ? 1 : 0);
    // count on a column skips nulls, so this is 1 only when the single row points to an entry lot.
    EXPECT_EQ(consultar(QStringLiteral("select count(id_lote_entrada) from "
                                       "norva_pcp.producao_automatica")),
              caso.aceita ? QStringLiteral("1") : QStringLiteral("0"));
    // The step writes 10 in each run, so the value stays only if a run was committed.
    EXPECT_EQ(consultar(QStringLiteral("select coalesce(pecas::text, 'null') from "
                                       "norva_pcp.pre_etiqueta where id_pre_etiqueta = "
                                       "1000000011")),
              caso.aceita ? QStringLiteral("10") : QStringLiteral("null"));
    if (!caso.aceita)
        EXPECT_TRUE(r.erro.startsWith(station::erros::ERROR_9999) &&
                    r.erro.contains(QStringLiteral("conflito de teste")))
            << r.erro.toStdString();
}

// 40P01 is PostgreSQL's deadlock and 40001 its serialization failure; both earn one repeat, so the
// step runs twice. A second deadlock rejects the box with no third run. 23505, a unique violation,
// is no conflict between transactions and is rejected after one run. The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conflitos, CicloConflito,
    ::testing::Values(CasoConflito{"DeadlockOnce", "40P01", 1, true, 2},
                      CasoConflito{"SerializationFailureOnce", "40001", 1, true, 2},
                      CasoConflito{"DeadlockTwice", "40P01", 2, false, 2},
                      CasoConflito{"OtherRefusal", "23505", 1, false, 1}),
    [](const ::testing::TestParamInfo<CasoConflito>& info) { return info.param.nome; });

} // namespace
