#pragma once

#include "platform/db/variant.h"

#include <QString>

namespace station {

// A weight as the station's grid shows it: thousands grouped, three decimals, the
// decimal separator of the process's format settings ("1.234,500"); empty for null.
QString formatarPeso(const db::Variant& peso);
QString formatarPeso(double peso);

} // namespace station
