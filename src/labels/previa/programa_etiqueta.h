#pragma once

#include "labels/registro/etiqueta.h"
#include "platform/db/connection.h"

#include <QString>

namespace labels {

// A label program as a layout makes it for a request, with the resolution it is made for.
struct ProgramaEtiqueta {
    QString texto;
    int pontosPorMilimetro = 8;
};

// The program that the request's main layout would send to the printer (every label of
// it, one after the other), made by the same filling or rendering as a print but neither
// sent nor stamped as used, and with no box record touched. Raises with the operator's
// text when the layout cannot make it.
ProgramaEtiqueta montarProgramaEtiqueta(const TEtiqueta& etiqueta, db::Connection& base);

} // namespace labels
