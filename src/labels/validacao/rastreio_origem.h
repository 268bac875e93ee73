#pragma once

#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>

namespace labels {

// The balance of one traceable received item: what was received for it and what has
// already been produced from it.
struct TRastreioOrigem {
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// Fills `rastreio` for the received item `idRastreio` (main database). An item that is
// unknown or ignored leaves the record at zero. Database errors reach the caller.
void CarregarRastreioOrigem(db::Connection& base, TRastreioOrigem& rastreio, double idRastreio);

} // namespace labels
