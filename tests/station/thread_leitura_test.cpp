/*
 * Checks the life of a reading thread from creation to destruction. Start() runs Execute() once on
 * a thread of its own; when the body returns or throws, OnTerminate is delivered on the main
 * thread and the object then frees itself. Both need the main event loop, so the tests wait with
 * QTest::qWaitFor(), which keeps it running, and watch the object through a QPointer.
 */
#include "library/database_functions.h"
#include "station/station_context.h"
#include "station/thread_leitura.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using station::StationContext;

// A body that waits for the reader's field the way the real acquisition does, and
// records where it ran.
class ThreadDeTeste final : public station::ThreadLeitura {
public:
    using ThreadLeitura::ThreadLeitura;

    void ZeraVariaveisThread() override {}
    void setUtilizaRendimento(const db::Variant&) override {}
    void setIdioma(double) override {}
    QString vEsteira() const override { return QStringLiteral("Serial"); }
    void DesconectarThread() override {}
    void EscreverItem(int, const QString&) override {}

    // Atomic because the body runs on the worker while the test sets and reads these from the main
    // thread.
    std::atomic<int> execucoes{0};
    std::atomic<bool> falhar{false};
    std::atomic<QThread*> threadDoCorpo{nullptr};

protected:
    void Execute(std::stop_token parada) override {
        ++execucoes;
        threadDoCorpo = QThread::currentThread();
        if (falhar)
            throw std::runtime_error("falha no corpo");
        // Returns on a reader packet or on a stop, whichever comes first, so Terminate() is enough
        // to end the body.
        contexto().aguardarRecepcao(
            parada, [](const station::Recepcao& r) { return !r.vRetornoComPortLeitor.isEmpty(); });
    }
};

TEST(ThreadLeitura, RunsOnceOffTheMainThreadAndFreesItselfAfterItsHandler) {
    auto ctx = std::make_shared<StationContext>();
    // Held by a plain pointer because the thread deletes itself after its handler; a second owner
    // would delete it twice.
    auto* t = new ThreadDeTeste(ctx);
    QPointer<ThreadDeTeste> vigia(t);
    QSignalSpy termino(t, &station::ThreadLeitura::OnTerminate);
    QThread* threadDoHandler = nullptr;
    QObject::connect(t, &station::ThreadLeitura::OnTerminate,
                     [&] { threadDoHandler = QThread::currentThread(); });

    EXPECT_FALSE(t->Started());
    t->Start();
    // The second Start() must have no effect, as the single execution and single OnTerminate below
    // confirm.
    t->Start();
    EXPECT_TRUE(t->Started());
    EXPECT_FALSE(t->Terminated());
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->execucoes.load() == 1; }, 5000));
    EXPECT_NE(t->threadDoCorpo.load(), QCoreApplication::instance()->thread());

    t->Terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.isNull(); }, 5000));
    EXPECT_EQ(termino.count(), 1);
    EXPECT_EQ(threadDoHandler, QCoreApplication::instance()->thread());
    // The context outlives the thread that held it, and is now the caller's alone.
    EXPECT_EQ(ctx.use_count(), 1);
}

TEST(ThreadLeitura, ABodyThatEndsByItselfCountsAsTerminated) {
    auto ctx = std::make_shared<StationContext>();
    auto* t = new ThreadDeTeste(ctx);
    QPointer<ThreadDeTeste> vigia(t);
    bool terminadaNoHandler = false;
    QObject::connect(t, &station::ThreadLeitura::OnTerminate,
                     [&] { terminadaNoHandler = t->Terminated(); });
    t->Start();
    // The packet may come before the body starts waiting; the field keeps it, so the predicate
    // still finds it.
    ctx->DataPacketLeitorPacket(QStringLiteral("pacote"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.isNull(); }, 5000));
    EXPECT_TRUE(terminadaNoHandler);
}

TEST(ThreadLeitura, AFailureInTheBodyStillReachesTheHandler) {
    auto ctx = std::make_shared<StationContext>();
    auto* t = new ThreadDeTeste(ctx);
    // Set before Start(), since the body looks at it once, at its beginning.
    t->falhar = true;
    QPointer<ThreadDeTeste> vigia(t);
    QSignalSpy termino(t, &station::ThreadLeitura::OnTerminate);
    t->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.isNull(); }, 5000));
    EXPECT_EQ(termino.count(), 1);
}

TEST(ThreadLeitura, DestroyingARunningThreadStopsAndJoinsIt) {
    auto ctx = std::make_shared<StationContext>();
    // Owned by the test this time, so that destruction hits the thread while its body still waits.
    auto t = std::make_unique<ThreadDeTeste>(ctx);
    t->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->execucoes.load() == 1; }, 5000));
    t.reset(); // must not hang: the wait on the context is woken by the stop
    EXPECT_EQ(ctx.use_count(), 1);
}

TEST(ThreadLeitura, TheFactoryGivesTheRegisteredThreadOrAClearFailure) {
    auto ctx = std::make_shared<StationContext>();
    station::setFabricaThreadLeitura({});
    EXPECT_THROW(station::criarThreadLeitura(ctx), library::LibraryError);

    station::setFabricaThreadLeitura([](std::shared_ptr<StationContext> c) {
        return std::make_unique<ThreadDeTeste>(std::move(c));
    });
    const auto t = station::criarThreadLeitura(ctx);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Started());
    EXPECT_EQ(&t->contexto(), ctx.get());
    // The factory is global to the process; clearing it keeps later tests from creating this test
    // class.
    station::setFabricaThreadLeitura({});
}

} // namespace
