#include "platform/os/thread_handoff.h"
#include "station/controle/corpo_leitura.h"
#include "station/controle/execucao_estacao.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using station::ExecucaoEstacao;
using station::StationContext;

// A body that waits for the reader's field the way the real acquisition does, records
// where it ran, and after being told to stop keeps working on its own members for a while,
// as a real body finishing its turn does.
class CorpoDeTeste final : public station::CorpoLeitura {
public:
    CorpoDeTeste(StationContext& ctx, std::atomic<bool>& destruido,
                 std::atomic<bool>& turnoCompletoAoDestruir)
        : ctx_(ctx)
        , destruido_(destruido)
        , turnoCompletoAoDestruir_(turnoCompletoAoDestruir) {}
    ~CorpoDeTeste() override {
        turnoCompletoAoDestruir_ = terminouTurno.load();
        destruido_ = true;
    }

    void ZeraVariaveisThread() override {}
    void setUtilizaRendimento(const db::Variant&) override {}
    void setIdioma(double) override {}
    QString vEsteira() const override { return QStringLiteral("Serial"); }
    void DesconectarThread() override {}
    void EscreverItem(int, const QString&) override {}

    void Execute(std::stop_token parada) override {
        ++execucoes;
        threadDoCorpo = QThread::currentThread();
        if (falhar)
            throw std::runtime_error("falha no corpo");
        if (perguntarAoPrincipal) {
            ctx_.aguardarRecepcao(parada, [](const station::Recepcao&) { return false; });
            // Like an operator message shown from the reading thread: it waits for the
            // main thread to have run it.
            platform::callInThreadOf(
                QCoreApplication::instance(), [this] { *respondido = true; },
                Qt::BlockingQueuedConnection);
            return;
        }
        ctx_.aguardarRecepcao(
            parada, [](const station::Recepcao& r) { return !r.vRetornoComPortLeitor.isEmpty(); });
        // The end of a turn: members used after the stop request.
        const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < fim) {
            pesos_.push_back(double(pesos_.size()));
            soma_ = std::accumulate(pesos_.begin(), pesos_.end(), 0.0);
        }
        terminouTurno = true;
    }

    std::atomic<int> execucoes{0};
    std::atomic<bool> falhar{false};
    std::atomic<bool> perguntarAoPrincipal{false};
    // Kept by the test: the body is gone when the test looks.
    std::atomic<bool>* respondido = nullptr;
    std::atomic<bool> terminouTurno{false};
    std::atomic<QThread*> threadDoCorpo{nullptr};

private:
    StationContext& ctx_;
    std::atomic<bool>& destruido_;
    std::atomic<bool>& turnoCompletoAoDestruir_;
    std::vector<double> pesos_;
    double soma_ = 0;
};

struct Execucao {
    std::shared_ptr<StationContext> ctx =
        std::make_shared<StationContext>(testing_support::servicosSuite());
    std::atomic<bool> destruido{false};
    std::atomic<bool> turnoCompletoAoDestruir{false};
    CorpoDeTeste* corpo = nullptr;
    std::unique_ptr<ExecucaoEstacao> run;

    Execucao() {
        auto c = std::make_unique<CorpoDeTeste>(*ctx, destruido, turnoCompletoAoDestruir);
        corpo = c.get();
        run = std::make_unique<ExecucaoEstacao>(ctx, std::move(c));
    }
};

TEST(ExecucaoEstacao, RunsOnceOffTheMainThreadAndReportsItsEndInTheMainThread) {
    Execucao e;
    QSignalSpy termino(e.run.get(), &ExecucaoEstacao::OnTerminate);
    QThread* threadDoHandler = nullptr;
    QObject::connect(e.run.get(), &ExecucaoEstacao::OnTerminate,
                     [&] { threadDoHandler = QThread::currentThread(); });

    EXPECT_FALSE(e.run->Started());
    e.run->Start();
    e.run->Start();
    EXPECT_TRUE(e.run->Started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.corpo->execucoes.load() == 1; }, 5000));
    EXPECT_NE(e.corpo->threadDoCorpo.load(), QCoreApplication::instance()->thread());
    EXPECT_FALSE(e.run->Terminated());

    e.run->Terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino.count() == 1; }, 5000));
    EXPECT_TRUE(e.run->Terminou());
    EXPECT_EQ(threadDoHandler, QCoreApplication::instance()->thread());
    EXPECT_FALSE(e.destruido) << "the run owns its body until the run itself goes";
    e.run.reset();
    EXPECT_TRUE(e.destruido);
    EXPECT_EQ(e.ctx.use_count(), 1);
}

TEST(ExecucaoEstacao, ABodyThatEndsByItselfCountsAsTerminated) {
    Execucao e;
    bool terminadaNoHandler = false;
    QObject::connect(e.run.get(), &ExecucaoEstacao::OnTerminate,
                     [&] { terminadaNoHandler = e.run->Terminated(); });
    e.run->Start();
    e.ctx->DataPacketLeitorPacket(QStringLiteral("pacote"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.run->Terminou(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadaNoHandler; }, 5000));
}

// Destroying a run right after the stop request, while its body still works on its own
// members: the run joins before the body goes (the sanitizers see any use after free).
TEST(ExecucaoEstacao, DestroyingARunWaitsForItsBodyToFinishWithItsMembers) {
    Execucao e;
    e.run->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.corpo->execucoes.load() == 1; }, 5000));
    e.run->Terminate();
    e.run.reset();
    EXPECT_TRUE(e.destruido);
    EXPECT_TRUE(e.turnoCompletoAoDestruir);
    EXPECT_EQ(e.ctx.use_count(), 1);
}

// LibExit or a closing window destroys a run whose body, told to stop, is waiting for the
// main thread: the body's wait is given up (its call never runs, then or later) instead of
// both waiting for each other, and the main thread joins without serving any event.
TEST(ExecucaoEstacao, DestroyingARunGivesUpABodysWaitForTheMainThread) {
    Execucao e;
    std::atomic<bool> respondido{false};
    e.corpo->respondido = &respondido;
    e.corpo->perguntarAoPrincipal = true;
    e.run->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.corpo->execucoes.load() == 1; }, 5000));
    e.run.reset();
    EXPECT_TRUE(e.destruido);
    QCoreApplication::processEvents();
    EXPECT_FALSE(respondido);
}

TEST(ExecucaoEstacao, AFailureThatEscapesTheBodyIsSeenByTheOperator) {
    Execucao e;
    e.ctx->monitorando = true;
    e.ctx->reiniciarAutomaticamente = true;
    QStringList linhas;
    QObject::connect(e.ctx.get(), &StationContext::linhaMonitorada,
                     [&](const QString& l) { linhas << l; });
    QSignalSpy termino(e.run.get(), &ExecucaoEstacao::OnTerminate);
    e.corpo->falhar = true;
    e.run->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino.count() == 1; }, 5000));
    EXPECT_TRUE(e.ctx->vErroThread);
    EXPECT_TRUE(e.ctx->vReiniciaThread) << "the restart option decides";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linhas.isEmpty(); }, 5000));
    EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("falha no corpo")));
}

} // namespace
