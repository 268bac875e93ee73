#pragma once

#include <QObject>
#include <QPointer>
#include <mutex>
#include <vector>

namespace devices {
class ReconexaoDispositivo;
}

namespace station {

class StationContext;

// The ports, packet splitters and sockets one run copied from the station's templates.
// The templates own them; when the run's line input goes they are deleted in their own
// thread as well, so that a station restarted every 25 minutes for weeks does not gather
// a set of dead devices per run.
class DispositivosExecucao {
public:
    DispositivosExecucao() = default;
    DispositivosExecucao(const DispositivosExecucao&) = delete;
    DispositivosExecucao& operator=(const DispositivosExecucao&) = delete;
    ~DispositivosExecucao();

    template <class T> T* guardar(T* dispositivo) {
        itens_.emplace_back(dispositivo);
        return dispositivo;
    }

    // Main thread, once the device was opened (or failed to): keeps it open while the run
    // goes on, reopening it when it fails or was missing; each down and each up is a line
    // of the station's monitor log.
    void manterAberto(QObject* dispositivo, StationContext& contexto);
    // Any thread, never waits: nothing is reopened from now on. Called before the run's
    // devices are closed, so that their closing is not taken for a failure.
    void pararReconexoes();

private:
    std::vector<QPointer<QObject>> itens_;
    std::mutex reconexoesMutex_;
    std::vector<QPointer<devices::ReconexaoDispositivo>> reconexoes_;
};

} // namespace station
