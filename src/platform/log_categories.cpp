/*
 * Defines the category objects once for the whole program; other sources only declare them.
 */
#include "platform/log_categories.h"

Q_LOGGING_CATEGORY(lcDb, "station.db")
Q_LOGGING_CATEGORY(lcOperatorMessages, "station.operator")
Q_LOGGING_CATEGORY(lcPrintQueue, "station.print.queue")
