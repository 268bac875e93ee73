#pragma once

#include <QLoggingCategory>

namespace station::opc {
// Developer log of the OPC exchange ("station.opc").
Q_DECLARE_LOGGING_CATEGORY(lcOpc)
} // namespace station::opc
