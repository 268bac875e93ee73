// The run controller on its own, without a window: its start and stop transitions, the
// restart after a failure and the periodic one, and what it does with runs still alive when
// it goes. The bodies are stand-ins; the controller reads the plant's settings row from the
// test database as it does for a real start.
#include "station/acompanhamento/evento_estacao.h"
#include "station/controle/controlador_estacao.h"
#include "station/controle/corpo_leitura.h"
#include "station/leitura/entrada_linha.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using station::ControladorEstacao;
using station::EventoEstacao;
using station::StationContext;

// What the test tells the bodies it makes, and what they report back. Outlives them.
struct Roteiro {
    // A body fails (throws out of Execute) this many times before the next ones run.
    std::atomic<int> falhasRestantes{0};
    // Counted in the constructor, as destruidos is in the destructor, so the two together show how
    // many bodies were made and how many are gone. The counters are atomic because Execute runs on
    // another thread than the assertions.
    std::atomic<int> feitos{0};
    std::atomic<int> emExecucao{0};
    std::atomic<int> destruidos{0};
    // Turns cut short while the body was still running them.
    std::atomic<int> turnosInterrompidos{0};
    // Asked by the factory at every creation, so a test has to set it before the click that should
    // be refused.
    std::atomic<bool> recusarCriacao{false};
    std::atomic<QThread*> threadDoUltimo{nullptr};
};

// A body that does no reading: it either throws at once or idles until its stop token is set, and
// leaves its traces in the Roteiro. The remaining overrides are empty because no assertion here
// depends on them.
class CorpoRoteirizado final : public station::CorpoLeitura {
public:
    explicit CorpoRoteirizado(Roteiro& r)
        : r_(r) {
        ++r_.feitos;
    }
    ~CorpoRoteirizado() override { ++r_.destruidos; }

    void ZeraVariaveisThread() override {}
    void setUtilizaRendimento(const db::Variant&) override {}
    void setIdioma(double) override {}
    QString vEsteira() const override { return QStringLiteral("Torfresma"); }
    void DesconectarThread() override {}
    void EscreverItem(int, const QString&) override {}
    // Counts only while the loop in Execute is running, so a call that comes before the body has
    // started or after it has ended leaves turnosInterrompidos alone. That lets a test tell a cut
    // turn from one that ended through its token.
    void InterromperTurno() override {
        if (executando_)
            ++r_.turnosInterrompidos;
    }

    void Execute(std::stop_token parada) override {
        r_.threadDoUltimo = QThread::currentThread();
        // fetch_sub gives the value before the subtraction: with falhasRestantes at 2 the bodies
        // see 2, 1 and 0, so the first two throw and the third runs. Later ones see negative
        // numbers and run too. The throw comes before emExecucao is raised, so a failed body is
        // never counted as running.
        if (r_.falhasRestantes.fetch_sub(1) > 0)
            throw std::runtime_error("balança desconectada");
        ++r_.emExecucao;
        executando_ = true;
        // The token is polled, so a stop is noticed after about 5 ms without anything having to
        // wake the thread.
        while (!parada.stop_requested())
            QThread::msleep(5);
        executando_ = false;
        --r_.emExecucao;
    }

private:
    Roteiro& r_;
    // Belongs to one body, unlike the counters in Roteiro, which all bodies of a test share.
    // Atomic because InterromperTurno may be called from a thread other than the one inside
    // Execute.
    std::atomic<bool> executando_{false};
};

class ControladorEstacaoTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        contexto = std::make_shared<StationContext>(servicos());
        // The factory captures the fixture and runs again for each new run, so a value changed in
        // roteiro between two runs reaches the next body.
        controlador = std::make_unique<ControladorEstacao>(
            contexto,
            [this](std::shared_ptr<StationContext>) -> std::unique_ptr<station::CorpoLeitura> {
                // Thrown before a body exists, so a refused creation leaves feitos at 0.
                if (roteiro.recusarCriacao)
                    throw station::CriacaoCancelada("sem balança");
                return std::make_unique<CorpoRoteirizado>(roteiro);
            });
        // Connected before any click, so the first Inicio is recorded too. Without a receiver
        // object the lambda runs in the thread that emits, and the vectors have no lock: the
        // controller's signals have to come from the test's own thread.
        QObject::connect(controlador.get(), &ControladorEstacao::eventoEstacao,
                         [this](const EventoEstacao& e) { eventos.push_back(e); });
        QObject::connect(controlador.get(), &ControladorEstacao::estadoAlterado,
                         [this](bool executando) { estados.push_back(executando); });
    }
    void TearDown() override {
        // The controller goes first, while the database and the vectors still exist. eventos and
        // estados are declared after it and would otherwise be destroyed before it, although its
        // signals write to them.
        controlador.reset();
        DatabaseTest::TearDown();
    }

    // qWaitFor keeps serving the event loop between checks. A plain sleep would hold back the
    // timers and queued calls the controller needs on this thread, and the condition would not
    // come true.
    template <class Condicao> bool aguardar(Condicao condicao, int ms = 5000) {
        return QTest::qWaitFor(condicao, ms);
    }
    std::vector<EventoEstacao::Tipo> tipos() const {
        std::vector<EventoEstacao::Tipo> t;
        for (const EventoEstacao& e : eventos)
            t.push_back(e.tipo);
        return t;
    }

    Roteiro roteiro;
    std::shared_ptr<StationContext> contexto;
    std::unique_ptr<ControladorEstacao> controlador;
    std::vector<EventoEstacao> eventos;
    std::vector<bool> estados;
};

TEST_F(ControladorEstacaoTest, StartsARunOffTheMainThreadAndTheOperatorsStopEndsAndFreesIt) {
    controlador->btnInicioClick();
    EXPECT_TRUE(controlador->executando());
    ASSERT_TRUE(aguardar([&] { return roteiro.emExecucao == 1; }));
    EXPECT_NE(roteiro.threadDoUltimo.load(), QThread::currentThread());
    EXPECT_TRUE(controlador->TimerThread()->isActive()) << "the periodic restart is armed";

    // The same button starts and stops: a click while running is the operator's stop.
    controlador->btnInicioClick();
    EXPECT_FALSE(controlador->executando());
    EXPECT_FALSE(controlador->TimerThread()->isActive());
    EXPECT_EQ(roteiro.turnosInterrompidos, 1) << "the stop cuts the turn in progress short";
    // executando() is already false right after the click, but the run itself ends later on its
    // own thread. Only when no run is alive can its body be expected to be destroyed.
    ASSERT_TRUE(aguardar([&] { return controlador->execucoesVivas() == 0; }));
    EXPECT_EQ(roteiro.destruidos, 1);
    EXPECT_EQ(estados, (std::vector<bool>{true, false}));
    ASSERT_EQ(tipos(), (std::vector{EventoEstacao::Tipo::Inicio, EventoEstacao::Tipo::Parada}));
    EXPECT_EQ(eventos.back().texto, station::kParadoPeloOperador);
    EXPECT_FALSE(eventos.back().falha);
    EXPECT_EQ(contexto->progresso(), QStringLiteral("Parado"));
}

TEST_F(ControladorEstacaoTest, ARunThatCannotBeCreatedLeavesTheStationStopped) {
    // The factory now throws CriacaoCancelada. The click must swallow it and leave no trace: no
    // run kept, no Inicio event and no change of state to take back.
    roteiro.recusarCriacao = true;
    controlador->btnInicioClick();
    EXPECT_FALSE(controlador->executando());
    EXPECT_EQ(controlador->execucoesVivas(), 0);
    EXPECT_TRUE(eventos.empty());
    EXPECT_TRUE(estados.empty());
}

TEST_F(ControladorEstacaoTest, AFailureStopsTheStationWithItsReasonWithoutTheRestartOption) {
    // Only the first body fails. A second one would run normally, so an unwanted restart would
    // show up as feitos at 2.
    roteiro.falhasRestantes = 1;
    controlador->btnInicioClick();
    ASSERT_TRUE(aguardar([&] { return !controlador->executando(); }));
    EXPECT_EQ(contexto->progresso(), QStringLiteral("Parado: balança desconectada"));
    ASSERT_EQ(tipos(), (std::vector{EventoEstacao::Tipo::Inicio, EventoEstacao::Tipo::Parada}));
    EXPECT_TRUE(eventos.back().falha);
    EXPECT_EQ(eventos.back().texto, QStringLiteral("balança desconectada"));
    EXPECT_EQ(roteiro.feitos, 1) << "no new run without the restart option";
}

// 2 s after the first failure, then 4 s after a second one without a box booked between.
TEST_F(ControladorEstacaoTest, WithTheRestartOptionAFailedRunIsFollowedByANewOneAfterAGrowingWait) {
    contexto->reiniciarAutomaticamente = true;
    roteiro.falhasRestantes = 2;
    controlador->btnInicioClick();
    ASSERT_TRUE(aguardar([&] { return controlador->TimerReinicio()->isActive(); }));
    // The minimum is 2000 ms, which is the "2 s" in the progress text checked below.
    EXPECT_EQ(controlador->TimerReinicio()->interval(),
              ControladorEstacao::kEsperaReinicioMinimaMs);
    EXPECT_TRUE(controlador->executando()) << "the button stays on running while it waits";
    EXPECT_EQ(contexto->progresso(), QStringLiteral("Reiniciando em 2 s: balança desconectada"));

    // An active timer alone could still be the first wait. With feitos at 2 the second body has
    // been made, so the timer seen here is the one armed after its failure, now at 4000 ms.
    ASSERT_TRUE(aguardar(
        [&] { return roteiro.feitos == 2 && controlador->TimerReinicio()->isActive(); }, 10000));
    EXPECT_EQ(controlador->TimerReinicio()->interval(),
              2 * ControladorEstacao::kEsperaReinicioMinimaMs);

    // The third body finds falhasRestantes at 0 and stays running. The limit is 10 s because the 4
    // s wait has to pass first.
    ASSERT_TRUE(aguardar([&] { return roteiro.emExecucao == 1; }, 10000));
    EXPECT_EQ(roteiro.feitos, 3);
    const std::vector<EventoEstacao::Tipo> t = tipos();
    EXPECT_EQ(std::count(t.begin(), t.end(), EventoEstacao::Tipo::Reinicio), 2);
    EXPECT_EQ(std::count(t.begin(), t.end(), EventoEstacao::Tipo::Inicio), 1)
        << "a restart is not a new start of the station";
}

TEST_F(ControladorEstacaoTest, ThePeriodicRestartEndsTheRunBetweenTurnsAndStartsTheNext) {
    controlador->btnInicioClick();
    ASSERT_TRUE(aguardar([&] { return roteiro.emExecucao == 1; }));
    // The timer's handler is called directly, so the test does not have to sit through the real
    // interval.
    controlador->TimerThreadTimer();
    ASSERT_TRUE(aguardar([&] { return roteiro.feitos == 2 && roteiro.emExecucao == 1; }));
    EXPECT_EQ(roteiro.turnosInterrompidos, 0) << "the turn in progress is never cut short";
    EXPECT_TRUE(controlador->executando());
    // The replaced run may outlive the start of its successor for a moment; the count has to
    // settle at the new one alone.
    ASSERT_TRUE(aguardar([&] { return controlador->execucoesVivas() == 1; }));
    ASSERT_FALSE(eventos.empty());
    EXPECT_EQ(eventos.back().tipo, EventoEstacao::Tipo::Reinicio);
    EXPECT_EQ(eventos.back().texto, station::kReinicioPeriodico);
    EXPECT_FALSE(eventos.back().falha);
}

TEST_F(ControladorEstacaoTest, GoingAwayStopsAndJoinsEveryRunStillAlive) {
    controlador->btnInicioClick();
    ASSERT_TRUE(aguardar([&] { return roteiro.emExecucao == 1; }));
    // No event loop is served between this line and the checks, so the destructor itself has to
    // stop the body, wait for its thread and free it.
    controlador.reset();
    EXPECT_EQ(roteiro.emExecucao, 0);
    EXPECT_EQ(roteiro.destruidos, 1);
}

} // namespace
