#pragma once

#include "platform/db/connection.h"
#include "station/estatistica/turnos.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace station {

// What one line did in one shift, as the production log and the entry lots record it.
struct EstatisticaTurno {
    Turno turno;
    QDateTime inicio;
    QDateTime fim;
    int aceitas = 0;
    int rejeitadas = 0;
    // Rejection codes ("ERROR_0008", or "Outros" for failures without a code), most
    // frequent first.
    std::vector<std::pair<QString, int>> rejeitadasPorCodigo;
    // Booked boxes per hour of the shift that has passed (all of it once the shift ended).
    double caixasPorHora = 0;
    std::optional<double> pesoLiquidoMedio;
    double pesoLiquidoTotal = 0;
    // Giveaway over the product's standard net weight; only boxes of products that have
    // one count (caixasComNominal).
    int caixasComNominal = 0;
    double sobrepesoTotal = 0;
    std::optional<double> sobrepesoMedio;
    int amostras = 0;
};

// Reads one shift of a line on the station's session (one statement, Q_EstatisticaTurno).
// `agora` is the server's time: a shift still running is counted up to it. Database
// failures raise as every statement's do.
EstatisticaTurno lerEstatisticaTurno(db::Connection& base, double idLinhaProducao,
                                     const Turno& turno, const QDate& dia, const QDateTime& agora);

} // namespace station
