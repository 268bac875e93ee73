#pragma once

#include <QLoggingCategory>

// The log categories of this layer, each declared here once.
Q_DECLARE_LOGGING_CATEGORY(lcDb)               // "station.db"
Q_DECLARE_LOGGING_CATEGORY(lcOperatorMessages) // "station.operator"
Q_DECLARE_LOGGING_CATEGORY(lcPrintQueue)       // "station.print.queue"
