#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace station {

// What happened to the station itself, apart from its boxes: what the journal writes a
// line for and the window's panel shows.
struct EventoEstacao {
    enum class Tipo {
        // A run started: the line's devices are open and the reading thread runs.
        Inicio,
        // The station stopped; `texto` is why ("parado pelo operador", a failure's text).
        Parada,
        // The station restarts: periodically, or after a failure with the restart option
        // on (`texto` is then the failure and the wait).
        Reinicio,
        // A device of the line went down (`texto` is why) or came back.
        DispositivoCaiu,
        DispositivoVoltou,
    };
    Tipo tipo = Tipo::Inicio;
    QString texto;
    // The device's name and address, for the device events.
    QString dispositivo;
    // Something went wrong: a stop or restart after a failure, a device down.
    bool falha = false;
    QDateTime quando;
};

// The reason a stop by the operator (the stop button, F10) is given.
inline const QString kParadoPeloOperador =
    QStringLiteral(QT_TRANSLATE_NOOP("station", "parado pelo operador"));
// The reason of the restart timer's restart.
inline const QString kReinicioPeriodico =
    QStringLiteral(QT_TRANSLATE_NOOP("station", "reinício periódico"));

} // namespace station
