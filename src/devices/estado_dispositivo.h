#pragma once

#include <QDateTime>
#include <QString>

namespace devices {

// A device of a run as its keeper last saw it: what the station's panel shows and the
// journal writes a line for when it changes.
struct EstadoDispositivo {
    // The device's object name and its address or port name.
    QString descricao;
    bool aberto = false;
    // Why it is down; empty while it is up.
    QString motivo;
    QDateTime quando;
    // The first report of the device in its run (its state at the start), not a change.
    bool primeiro = false;
};

} // namespace devices
