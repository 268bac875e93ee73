#pragma once

#include "labels/previa/programa_etiqueta.h"
#include "zpl/renderer.h"

#include <QString>
#include <vector>

namespace station {

// The label of a booked box as its printer would print it.
struct PreviaEtiquetaCaixa {
    QString numeroCaixa;
    labels::ProgramaEtiqueta programa;
    std::vector<zpl::RenderedLabel> etiquetas;
};

// Makes the label of the production log's row `idProducaoAutomatica` again, from the box
// as booked and the layout its label was made with, and draws it; nothing is printed,
// stamped or written. Raises with the operator's text when the row is no booked box (a
// rejected box has no label) or its layout cannot make the label.
PreviaEtiquetaCaixa previaEtiquetaCaixa(db::Connection& base, double idProducaoAutomatica);

} // namespace station
