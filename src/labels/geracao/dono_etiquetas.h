#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace labels {

// The owner of label runs: each run is a thread of its own ("etiqueta") that the owner
// joins. Whoever requests labels holds one (the station's requester, for the length of a
// run of the line), so stopping the line or unloading the library never leaves a label
// thread behind. A stop request reaches each run through its stop token; a run stops
// before its next label, never in the middle of one.
class DonoEtiquetas {
public:
    DonoEtiquetas() = default;
    DonoEtiquetas(const DonoEtiquetas&) = delete;
    DonoEtiquetas& operator=(const DonoEtiquetas&) = delete;
    // Asks every run still going to stop and joins them all.
    ~DonoEtiquetas();

    // Starts `corpo` on a new thread of this owner. Threads of runs that have ended are
    // joined first, so an owner that lives for weeks holds only the runs in progress.
    void iniciar(std::function<void(std::stop_token)> corpo);
    // Asks every run to stop and waits for all of them.
    void pararTodas();
    // The runs started and not yet joined (ended ones included until the next start).
    std::size_t emAndamento() const;

private:
    struct Trabalho {
        std::shared_ptr<bool> terminou;
        std::jthread thread;
    };
    void colherTerminadas();

    mutable std::mutex mutex_;
    std::list<Trabalho> trabalhos_;
};

} // namespace labels
