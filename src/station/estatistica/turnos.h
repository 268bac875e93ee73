#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <vector>

namespace station {

// A shift of the plant: a name and its clock times; a shift whose end is not after its
// start ends on the next day.
struct Turno {
    QString nome;
    QTime inicio;
    QTime fim;

    // Where the shift of a production day begins and ends.
    QDateTime inicioNoDia(const QDate& dia) const;
    QDateTime fimNoDia(const QDate& dia) const;
};

// The plant's shifts from its setting ("06:00-14:00;14:00-22:00;22:00-06:00", each entry
// optionally named "A=06:00-14:00"; unnamed shifts are called "Turno 1", "Turno 2" ...).
// An empty setting gives three shifts of eight hours from 06:00. Raises
// std::invalid_argument naming the entry that is not a pair of clock times.
std::vector<Turno> turnosDaPlanta(const QString& configuracao);

// The shift of a production day that holds the given moment, or the first shift when none
// does (a day outside its shifts).
std::size_t turnoDoMomento(const std::vector<Turno>& turnos, const QDate& dia,
                           const QDateTime& momento);

} // namespace station
