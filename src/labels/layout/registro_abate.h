#pragma once

#include "labels/registro/etiqueta.h"
#include "platform/db/connection.h"

#include <QString>

namespace labels {

// Marks the slaughter registration of the label's animal (badge prefix, slaughter date,
// company) as printed; for a second copy, as a second copy by the database user when it
// was printed before. Runs on `base`.
void MarcarRegistroAbate(const TEtiqueta& etiqueta, db::Connection& base);

} // namespace labels
