/*
 * Parses the plant's shift setting, places a shift on a production day and finds the shift that
 * holds a moment. Shifts are stored as bare clock times; only fimNoDia decides whether the end
 * falls on the next day, and the search relies on it.
 */
#include "station/estatistica/turnos.h"

#include <QStringList>
#include <stdexcept>

namespace station {

namespace {
QTime horaDoTexto(const QString& texto, const QString& entrada) {
    QTime hora = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
    // Second try, for an hour written with one digit, such as "6:00".
    if (!hora.isValid())
        hora = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm"));
    if (!hora.isValid())
        throw std::invalid_argument(
            QStringLiteral("Turno inválido: \"%1\" (use HH:MM-HH:MM).").arg(entrada).toStdString());
    return hora;
}
} // namespace

QDateTime Turno::inicioNoDia(const QDate& dia) const {
    return QDateTime(dia, inicio);
}

QDateTime Turno::fimNoDia(const QDate& dia) const {
    // 22:00-06:00 ends on the next day; equal times give a shift of 24 hours.
    return QDateTime(fim > inicio ? dia : dia.addDays(1), fim);
}

std::vector<Turno> turnosDaPlanta(const QString& configuracao) {
    std::vector<Turno> turnos;
    for (const QString& bruta : configuracao.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString entrada = bruta.trimmed();
        if (entrada.isEmpty())
            continue;
        QString nome;
        QString horas = entrada;
        if (const qsizetype igual = entrada.indexOf(QLatin1Char('=')); igual >= 0) {
            nome = entrada.left(igual).trimmed();
            horas = entrada.mid(igual + 1);
        }
        const QStringList partes = horas.split(QLatin1Char('-'));
        if (partes.size() != 2)
            throw std::invalid_argument(QStringLiteral("Turno inválido: \"%1\" (use HH:MM-HH:MM).")
                                            .arg(entrada)
                                            .toStdString());
        // Named shifts count too: in "A=06:00-14:00;14:00-22:00" the second is "Turno 2".
        if (nome.isEmpty())
            nome = QStringLiteral("Turno %1").arg(turnos.size() + 1);
        turnos.push_back({nome, horaDoTexto(partes[0], entrada), horaDoTexto(partes[1], entrada)});
    }
    if (turnos.empty()) {
        for (int i = 0; i < 3; ++i) {
            // The starts are 06:00, 14:00 and 22:00; addSecs wraps at midnight, so the third ends
            // at 06:00.
            const QTime inicio(6 + 8 * i < 24 ? 6 + 8 * i : 6 + 8 * i - 24, 0);
            turnos.push_back(
                {QStringLiteral("Turno %1").arg(i + 1), inicio, inicio.addSecs(8 * 3600)});
        }
    }
    return turnos;
}

std::size_t turnoDoMomento(const std::vector<Turno>& turnos, const QDate& dia,
                           const QDateTime& momento) {
    for (std::size_t i = 0; i < turnos.size(); ++i) {
        // The end is exclusive: 14:00 belongs to the shift starting then. Where shifts overlap,
        // the first in the list wins.
        if (momento >= turnos[i].inicioNoDia(dia) && momento < turnos[i].fimNoDia(dia))
            return i;
    }
    return 0;
}

} // namespace station
