// The frame of the production cycle around one box: start, turns, the failure handler and
// the exit, with a line input that hands over scripted readings and a turn processor that
// records what it was given. The production log is the real one.

#include "platform/db/error.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/processador_turno.h"
#include "station/controle/execucao_estacao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/entrada_linha.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_entradas.h"
#include "station/thread/t_thread_leitura.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using station::CamposLeitura;
using station::StationContext;

// One scripted box. The two parts are independent: a text alone is a good reading, an error alone
// is a box whose reading failed, and both empty still wakes the input but carries nothing.
struct Leitura {
    QString texto;
    QString erro;
};

// What the test line and processor saw, kept apart from them: the run owns and destroys
// them.
struct Registro {
    // Guards the deque and the string lists, which the test and the run's thread both touch. The
    // two atomics are used without it.
    std::mutex mutex;
    std::deque<Leitura> leituras;
    QStringList chamadasPrincipais; // status calls, in order, made on the main thread
    QStringList respostas;
    QStringList processadas;
    std::atomic<int> desconexoes{0};
    // Set once and not cleared, so a test can check it after the run for a status call made at any
    // earlier moment.
    std::atomic<bool> chamadaForaDoPrincipal{false};
    // The processor fails on this reading, after setting these fields.
    QString falharEm;
};

class LinhaRoteirizada final : public station::EntradaLinha {
public:
    LinhaRoteirizada(StationContext& ctx, Registro& r)
        : ctx_(ctx)
        , r_(r) {}

    // Blocks until a scripted reading can be taken or the wait ends without one. The Recepcao
    // handed to the predicate is ignored: it only wakes the wait, and the queue supplies the box.
    rules::LeituraCaixa LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override {
        // Clears the last box's error even when the wait ends without a reading and the assignment
        // further down is skipped.
        campos.vERRO.clear();
        Leitura proxima;
        // The predicate takes the reading as well as testing for it, under one lock, so each
        // queued entry ends one wait and is handed over once. An empty queue answers false and the
        // wait goes on.
        const bool chegou = ctx_.aguardarRecepcao(parada, [&](const station::Recepcao&) {
            std::lock_guard lock(r_.mutex);
            if (r_.leituras.empty())
                return false;
            proxima = r_.leituras.front();
            r_.leituras.pop_front();
            return true;
        });
        if (!chegou)
            return {};
        campos.vERRO = proxima.erro;
        // The line number is fixed at 4 whichever line the run was started on; the failure test
        // finds that 4 in its log row. An error without text leaves the field as it was.
        if (!proxima.texto.isEmpty())
            campos.vLinhaProducao = 4;
        return rules::lerTextoEstacao(proxima.texto);
    }
    void Aguardando() override { principal(QStringLiteral("Aguardando")); }
    void Sincronizar() override { principal(QStringLiteral("Sincronizar")); }
    void Desconectar() override { ++r_.desconexoes; }
    void ResponderControlador(const QString& resposta) override {
        std::lock_guard lock(r_.mutex);
        r_.respostas << resposta;
    }

private:
    // Notes a call from another thread instead of failing on the spot; the turn test checks the
    // flag at its end. The name is recorded either way, so the order of calls stays complete.
    void principal(const QString& nome) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            r_.chamadaForaDoPrincipal = true;
        std::lock_guard lock(r_.mutex);
        r_.chamadasPrincipais << nome;
    }
    StationContext& ctx_;
    Registro& r_;
};

class ProcessadorRegistrado final : public station::ProcessadorTurno {
public:
    explicit ProcessadorRegistrado(Registro& r)
        : r_(r) {}
    void ZeraVariaveis() override {}
    void setUtilizaRendimento(const db::Variant&) override {}
    void setIdioma(double) override {}
    station::ResultadoTurno processar(CamposLeitura& campos) override {
        {
            // Recorded before the failure below, so a reading that makes the processor throw still
            // counts as processed. The form is text, bar, error: a good box ends in a bare bar.
            std::lock_guard lock(r_.mutex);
            r_.processadas << campos.FRetorno.texto + u'|' + campos.vERRO;
        }
        // Without the emptiness check, an error-only box, whose text is empty, would match an
        // unset falharEm and throw. The field is read outside the mutex, so a test sets it before
        // iniciar.
        if (!r_.falharEm.isEmpty() && campos.FRetorno.texto == r_.falharEm) {
            // Both fields are filled before the throw because the failure handler logs the state
            // of that moment: the test expects this error and order 1002 in the row.
            campos.vERRO = station::erros::ERROR_0008;
            campos.numero_op = QStringLiteral("1002");
            throw db::Error(QStringLiteral("relação \"x\" não existe"), QStringLiteral("42P01"));
        }
        return {campos.vERRO.isEmpty(), campos.vERRO};
    }

private:
    Registro& r_;
};

class CycleFrame : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ctx = std::make_shared<StationContext>(testing_support::servicosSuite());
        ctx->monitorando = true;
        QObject::connect(ctx.get(), &StationContext::linhaMonitorada, [this](const QString& l) {
            // Drops everything up to the first ": " and keeps any later one, so a line such as
            // "prefix: Valor Retorno GetValue(PLC) valido: 0000" keeps its value.
            monitor << l.section(QStringLiteral(": "), 1);
        });
        const auto roteirizada = [this](const station::OrigemEquipamento& o) {
            return std::make_unique<LinhaRoteirizada>(o.contexto, registro);
        };
        // Both kinds of equipment get the same scripted input, so a test picks the controller
        // behaviour just by the line it starts.
        servicos.equipamentos.registrar(station::TipoEquipamento::LeitorBalanca, roteirizada)
            .registrar(station::TipoEquipamento::Torfresma, roteirizada);
        servicos.processador = [this](StationContext&, station::ConsultasThread&) {
            return std::make_unique<ProcessadorRegistrado>(registro);
        };
        ctx->setNomeEstacao(QStringLiteral("ESTACAO-DEMO"));
        station::abrirLinhas(*ctx);
    }

    void TearDown() override {
        // The run goes first, since its input and processor hold references into this fixture and
        // it shares the context. Left to the members' destructors, this would happen only after
        // the base TearDown.
        run.reset();
        ctx.reset();
        DatabaseTest::TearDown();
    }

    void iniciar(double linha) {
        ASSERT_TRUE(station::escolherLinha(*ctx, linha));
        run = std::make_unique<station::ExecucaoEstacao>(
            ctx, std::make_unique<station::TThreadLeitura>(ctx, servicos));
        run->corpo().ZeraVariaveisThread();
        run->Start();
    }

    void apresentar(const QString& texto, const QString& erro = {}) {
        {
            // The reading is queued before the wake-up, or the predicate could find nothing and
            // keep waiting. The lock is released before escrever because the woken predicate takes
            // the same mutex.
            std::lock_guard lock(registro.mutex);
            registro.leituras.push_back({texto, erro});
        }
        // Wakes the input's wait, as a device handler does.
        ctx->escrever(&station::Recepcao::vRetornoBalancaIP, texto);
    }

    bool esperarProcessadas(int n) {
        // qWaitFor keeps the main event loop turning, so calls posted to the main thread run
        // meanwhile. It succeeds as soon as the processor has recorded the box, which is before
        // the turn ends; tests that check later effects wait again.
        return QTest::qWaitFor(
            [&] {
                std::lock_guard lock(registro.mutex);
                return registro.processadas.size() >= n;
            },
            5000);
    }

    std::shared_ptr<StationContext> ctx;
    station::ServicosLeitura servicos;
    Registro registro;
    std::unique_ptr<station::ExecucaoEstacao> run;
    QStringList monitor;
};

const QString kLeitura = QStringLiteral("000000101000000012311 05%12500g");

TEST_F(CycleFrame, ATurnLogsItsStepsHandsTheReadingOnAndPostsTheWindowCalls) {
    iniciar(4);
    apresentar(kLeitura);
    ASSERT_TRUE(esperarProcessadas(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.contains("Refresh Atualiza Tela"); }, 5000));
    // Time for what follows the refresh: the next cycle's ZeraVariaveisThread line and its second
    // Aguardando. The whole list is compared, so an extra line fails too.
    QTest::qWait(50);
    const QStringList esperado{
        QStringLiteral("Inicio Processo - Execute "),
        QStringLiteral("Inicia While Inicial"),
        QStringLiteral("ZeraVariaveisThread"),
        QStringLiteral("Valor Retorno GetValue(PLC) valido: ") + kLeitura,
        QStringLiteral("Alimento String Anterior: "),
        QStringLiteral("Refresh Atualiza Tela"),
        QStringLiteral("ZeraVariaveisThread"),
    };
    EXPECT_EQ(monitor, esperado);
    std::lock_guard lock(registro.mutex);
    EXPECT_EQ(registro.processadas, QStringList{kLeitura + u'|'});
    EXPECT_EQ(registro.chamadasPrincipais,
              (QStringList{"Aguardando", "Sincronizar", "Aguardando"}));
    EXPECT_FALSE(registro.chamadaForaDoPrincipal);
    EXPECT_TRUE(registro.respostas.isEmpty()) << "only a Torfresma controller is answered";
}

TEST_F(CycleFrame, AnErrorWithoutAReadingStillGoesToTheRejectionAndNothingElseDoes) {
    iniciar(4);
    apresentar(QString(), QString());
    // Readings are taken in order, so once this one is processed the blank one before it has
    // already been consumed. The single entry expected below proves the blank one was dropped.
    apresentar(QString(), station::erros::ERROR_9996);
    ASSERT_TRUE(esperarProcessadas(1));
    QTest::qWait(100);
    std::lock_guard lock(registro.mutex);
    EXPECT_EQ(registro.processadas, QStringList{u'|' + station::erros::ERROR_9996});
}

TEST_F(CycleFrame, ATorfresmaControllerIsAnsweredForEveryBox) {
    iniciar(3);
    apresentar(kLeitura);
    apresentar(QStringLiteral("000000101000000012411 05%9g"), station::erros::ERROR_0008);
    ASSERT_TRUE(esperarProcessadas(2));
    // The answer is given after the processor returns, so two processed boxes do not yet mean two
    // answers.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard lock(registro.mutex);
            return registro.respostas.size() == 2;
        },
        5000));
    std::lock_guard lock(registro.mutex);
    EXPECT_EQ(registro.respostas,
              (QStringList{QStringLiteral("200: Transação OK"),
                           QStringLiteral("400: ") + station::erros::ERROR_0008}));
}

TEST_F(CycleFrame, AFailureWritesOneRowWithTheTextOfThatMomentAndEndsTheRun) {
    registro.falharEm = kLeitura;
    ctx->reiniciarAutomaticamente = true;
    // The highest id before the run, or 0 for an empty table, so that the queries below see only
    // rows this run adds.
    const QString ultima = scalar(
        "select coalesce(max(id_producao_automatica), 0) from norva_pcp.producao_automatica");
    iniciar(4);
    // Created after the start yet in time: the run fails only on a reading, and none has been
    // presented.
    QSignalSpy fim(run.get(), &station::ExecucaoEstacao::OnTerminate);
    apresentar(kLeitura);
    ASSERT_TRUE(fim.wait(5000));
    EXPECT_TRUE(ctx->vErroThread);
    EXPECT_TRUE(ctx->vReiniciaThread);
    EXPECT_TRUE(run->Terminated());
    const QString novas = QStringLiteral(" from norva_pcp.producao_automatica "
                                         "where id_producao_automatica > ") +
                          ultima;
    EXPECT_EQ(scalar("select count(*)" + novas), "1");
    // In SQL, joining a null with || makes the whole text null, hence the coalesce on the lot,
    // which is expected to be missing here.
    EXPECT_EQ(scalar("select id_linha_producao || '|' || id_pre_etiqueta || '|' || string_plc || "
                     "'|' || mensagem_erro || '|' || id_tabela_pcp || '|' || "
                     "coalesce(id_lote_entrada::text, 'null')" +
                     novas),
              QStringLiteral("4|123|") + kLeitura + u'|' + station::erros::ERROR_0008 +
                  QStringLiteral("|1002|null"));
    EXPECT_TRUE(std::any_of(monitor.begin(), monitor.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("Processo interrompido por falha: "));
    }));
    // The exit closes the devices in the main thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return registro.desconexoes.load() == 1; }, 5000));
}

TEST_F(CycleFrame, AStopEndsAWaitingRunAtOnceAndClosesItsDevices) {
    iniciar(4);
    // Waits until the run has entered its cycle, so that the stop meets a run with no box to work
    // on rather than one still starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.contains("ZeraVariaveisThread"); }, 5000));
    QSignalSpy fim(run.get(), &station::ExecucaoEstacao::OnTerminate);
    run->Terminate();
    // The short limit is part of the test: the stop has to break the wait for a reading, as no
    // reading will come to end it.
    ASSERT_TRUE(fim.wait(1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return registro.desconexoes.load() == 1; }, 5000));
    EXPECT_FALSE(ctx->vErroThread);
    std::lock_guard lock(registro.mutex);
    EXPECT_TRUE(registro.processadas.isEmpty());
}

// The pseudo-line of every line runs as the plant's "Aplipack" line, reaching that line's
// controller; without an "Aplipack" line it runs as a reader and scale.
TEST_F(CycleFrame, TheLineOfAllLinesRunsAsTheAplipackLineWhenThereIsOne) {
    QString alcancado;
    bool leitorBalanca = false;
    // Registering LeitorBalanca again replaces the input from SetUp; the flag set here is what
    // shows that the second half chose it.
    servicos.equipamentos
        .registrar(station::TipoEquipamento::Aplipack,
                   [&](const station::OrigemEquipamento& o) {
                       alcancado = o.host + u':' + QString::number(o.porta);
                       return std::make_unique<LinhaRoteirizada>(o.contexto, registro);
                   })
        .registrar(station::TipoEquipamento::LeitorBalanca,
                   [&](const station::OrigemEquipamento& o) {
                       leitorBalanca = true;
                       return std::make_unique<LinhaRoteirizada>(o.contexto, registro);
                   });
    ASSERT_TRUE(station::escolherLinha(*ctx, 0));
    {
        // Building the body is enough to make it choose and create its input, so no run is
        // started. The block destroys it before the lines are reopened.
        station::TThreadLeitura corpo(ctx, servicos);
        EXPECT_EQ(corpo.vEsteira(), QStringLiteral("Aplipack"));
        EXPECT_EQ(alcancado, QStringLiteral("127.0.0.1:9301"));
    }
    exec("update norva_pcp.linha_producao set ativa = 0 where fornecedor_esteira_automat = "
         "'Aplipack'");
    // The context works from the lines it opened earlier, so they are opened and chosen again for
    // the deactivated Aplipack line to count.
    station::abrirLinhas(*ctx);
    ASSERT_TRUE(station::escolherLinha(*ctx, 0));
    station::TThreadLeitura corpo(ctx, servicos);
    EXPECT_NE(corpo.vEsteira(), QStringLiteral("Aplipack"));
    EXPECT_TRUE(leitorBalanca);
}

} // namespace
