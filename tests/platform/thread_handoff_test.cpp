#include "platform/os/thread_handoff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Serves the main thread's events until `pronto` holds or five seconds have passed.
template <typename Pronto> bool servirAte(Pronto pronto) {
    QDeadlineTimer limite(5000);
    while (!pronto() && !limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(1ms);
    }
    return pronto();
}

// A worker whose owner gives up on its calls before the main thread took them: the call
// returns false at once, and the main thread, serving its events afterwards, never runs it.
TEST(ThreadHandoff, ABlockingCallGivenUpBeforeItBeganNeverRuns) {
    std::stop_source abandono;
    std::atomic<bool> executada{false};
    std::atomic<int> resultado{-1};
    std::jthread trabalhador([&] {
        const platform::AbandonHandoffsOn escopo(abandono.get_token());
        resultado = platform::callInThreadOf(
            QCoreApplication::instance(), [&] { executada = true; }, Qt::BlockingQueuedConnection);
    });
    // The main thread does not serve events here: only the owner's word releases it.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(resultado.load(), -1) << "the call must wait while nobody gave it up";
    abandono.request_stop();
    trabalhador.join();
    EXPECT_EQ(resultado.load(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(executada);
}

// Given up while the main thread is running it: the caller waits for it to end, since it
// may use the caller's own stack.
TEST(ThreadHandoff, ABlockingCallAlreadyRunningIsWaitedFor) {
    std::stop_source abandono;
    std::atomic<bool> terminada{false};
    std::atomic<int> resultado{-1};
    std::atomic<bool> viuTerminada{false};
    std::jthread trabalhador([&] {
        const platform::AbandonHandoffsOn escopo(abandono.get_token());
        int naPilha = 0;
        resultado = platform::callInThreadOf(
            QCoreApplication::instance(),
            [&] {
                abandono.request_stop();
                std::this_thread::sleep_for(100ms);
                naPilha = 7;
                terminada = true;
            },
            Qt::BlockingQueuedConnection);
        viuTerminada = terminada.load() && naPilha == 7;
    });
    ASSERT_TRUE(servirAte([&] { return resultado.load() != -1; }));
    trabalhador.join();
    EXPECT_EQ(resultado.load(), 1);
    EXPECT_TRUE(viuTerminada);
}

// Without a scope, or with one never stopped, a blocking call is served as before.
TEST(ThreadHandoff, ABlockingCallNobodyGaveUpIsServed) {
    std::atomic<int> resultado{-1};
    std::atomic<bool> executada{false};
    std::jthread trabalhador([&] {
        resultado = platform::callInThreadOf(
            QCoreApplication::instance(), [&] { executada = true; }, Qt::BlockingQueuedConnection);
    });
    ASSERT_TRUE(servirAte([&] { return resultado.load() != -1; }));
    EXPECT_EQ(resultado.load(), 1);
    EXPECT_TRUE(executada);
}

} // namespace
