#pragma once

#include "station/estatistica/estatistica_turno.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// The shift statistics as the window's table and the printed report show them, so that
// both read the same: one heading and one text per column, and the rejection codes of
// all shifts in one table (a code per row, a count per shift, the total last). Headings
// are in the session's language; codes and figures are as the production log has them.
QStringList titulosEstatistica();
QStringList colunasEstatistica(const station::EstatisticaTurno& e);

struct LinhaRejeicao {
    QString codigo;
    std::vector<int> porTurno;
    int total = 0;
};
std::vector<LinhaRejeicao> rejeicoesPorCodigo(const std::vector<station::EstatisticaTurno>& turnos);

} // namespace ui
