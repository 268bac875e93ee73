/*
 * Runs a reading body on its own worker thread and brings its end back to the thread the object
 * lives in. Start launches the body once, Terminate raises the stop request the body sees through
 * its token, and terminou queues the termination signal and then the object's deletion. A
 * mutex-guarded, process-wide factory supplies the concrete thread for each run.
 */
#include "station/thread_leitura.h"

#include "library/database_functions.h"
#include "platform/os/thread_handoff.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <exception>
#include <mutex>

namespace station {

Q_LOGGING_CATEGORY(lcReadingThread, "station.thread")

ThreadLeitura::ThreadLeitura(std::shared_ptr<StationContext> contexto)
    : contexto_(std::move(contexto)) {}

ThreadLeitura::~ThreadLeitura() {
    if (trabalhador_.joinable()) {
        parada_.request_stop();
        trabalhador_.join();
    }
}

void ThreadLeitura::AguardarTermino() {
    // Joining from the worker itself would throw, so a call made inside the body returns at once.
    if (trabalhador_.joinable() && trabalhador_.get_id() != std::this_thread::get_id())
        trabalhador_.join();
}

void ThreadLeitura::Start() {
    if (iniciada_)
        return;
    iniciada_ = true;
    // The token comes from parada_; a stop asked of the jthread itself would not reach the body.
    trabalhador_ = std::jthread([this, token = parada_.get_token()] {
        try {
            Execute(token);
        } catch (const std::exception& e) {
            qCCritical(lcReadingThread).noquote() << "reading thread ended by:" << e.what();
        } catch (...) {
            qCCritical(lcReadingThread) << "reading thread ended by an unknown failure";
        }
        terminou();
    });
}

void ThreadLeitura::terminou() {
    // A body that ends by itself counts as terminated from now on.
    parada_.request_stop();
    // Queued, so the worker does not wait for the handlers and a join on it can finish.
    platform::callInThreadOf(
        this,
        [this] {
            emit OnTerminate();
            deleteLater();
        },
        Qt::QueuedConnection);
}

namespace {
std::mutex fabricaMutex;
FabricaThreadLeitura& fabricaRegistrada() {
    static FabricaThreadLeitura fabrica;
    return fabrica;
}
} // namespace

void setFabricaThreadLeitura(FabricaThreadLeitura fabrica) {
    std::lock_guard lock(fabricaMutex);
    fabricaRegistrada() = std::move(fabrica);
}

std::unique_ptr<ThreadLeitura> criarThreadLeitura(std::shared_ptr<StationContext> contexto) {
    FabricaThreadLeitura fabrica;
    {
        std::lock_guard lock(fabricaMutex);
        // Copied so that the lock is released before the factory runs; a factory that registers
        // another would otherwise lock this mutex twice.
        fabrica = fabricaRegistrada();
    }
    if (!fabrica)
        throw library::LibraryError(
            QStringLiteral("Leitura dos equipamentos da linha indisponível nesta instalação."));
    return fabrica(std::move(contexto));
}

} // namespace station
