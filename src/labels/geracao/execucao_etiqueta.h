#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace labels {

// The end of one label run as its requester sees it. Shared by the run and whoever waits
// for it, so it stays readable after the run has freed itself.
class ExecucaoEtiqueta {
public:
    // False while the run is in progress, true once it has ended for any reason.
    bool FprocessoTerminado() const { return terminado_.load(std::memory_order_acquire); }
    // Blocks until the run has ended, without spinning. On the main thread it keeps
    // serving the calls the run waits for (screen refreshes, messages).
    void aguardar() const;

    // Asks the run to stop before its next label.
    void Terminate() { terminacao_.store(true, std::memory_order_release); }
    bool Terminated() const { return terminacao_.load(std::memory_order_acquire); }

    // Whether every label of the run was valid and printed (or needed no print). Read
    // after the end. The requester needs it to tell a box whose label never came out.
    bool todasImpressas() const { return todasImpressas_.load(std::memory_order_acquire); }
    // When not every label came out: why (the first label that failed), in words for the
    // production log. Read after the end.
    QString motivoFalha() const;

    void marcarTerminado(bool todasImpressas, const QString& motivoFalha = {});

private:
    std::atomic<bool> terminado_{false};
    std::atomic<bool> todasImpressas_{false};
    std::atomic<bool> terminacao_{false};
    QString motivoFalha_;
    mutable std::mutex mutex_;
    mutable std::condition_variable fim_;
};

} // namespace labels
