#include "labels/geracao/dono_etiquetas.h"

#include "platform/os/thread_handoff.h"

#include <pthread.h>

namespace labels {

DonoEtiquetas::~DonoEtiquetas() {
    pararTodas();
}

void DonoEtiquetas::iniciar(std::function<void(std::stop_token)> corpo) {
    std::lock_guard lock(mutex_);
    colherTerminadas();
    auto terminou = std::make_shared<bool>(false);
    auto& trabalho = trabalhos_.emplace_back(Trabalho{terminou, {}});
    // The flag is written under the owner's lock, so a reaper never joins a thread that
    // is still inside its body.
    // A label's calls to the main thread are given up together with those of the thread
    // that asked for the label (the station's run, when the main thread joins it).
    trabalho.thread =
        std::jthread([this, terminou, corpo = std::move(corpo),
                      abandono = platform::handoffAbandonToken()](std::stop_token parada) {
            pthread_setname_np(pthread_self(), "etiqueta");
            const platform::AbandonHandoffsOn escopo(abandono);
            corpo(parada);
            std::lock_guard fim(mutex_);
            *terminou = true;
        });
}

void DonoEtiquetas::colherTerminadas() {
    for (auto it = trabalhos_.begin(); it != trabalhos_.end();) {
        if (*it->terminou) {
            it->thread.join();
            it = trabalhos_.erase(it);
        } else {
            ++it;
        }
    }
}

void DonoEtiquetas::pararTodas() {
    std::list<Trabalho> todos;
    {
        std::lock_guard lock(mutex_);
        todos.swap(trabalhos_);
    }
    for (auto& trabalho : todos)
        trabalho.thread.request_stop();
    // Joined outside the lock: a run ending takes it to say so.
    for (auto& trabalho : todos)
        if (trabalho.thread.joinable())
            trabalho.thread.join();
}

std::size_t DonoEtiquetas::emAndamento() const {
    std::lock_guard lock(mutex_);
    return trabalhos_.size();
}

} // namespace labels
