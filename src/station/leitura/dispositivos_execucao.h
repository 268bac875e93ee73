#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

namespace station {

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

private:
    std::vector<QPointer<QObject>> itens_;
};

} // namespace station
