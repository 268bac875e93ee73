/*
 * Defines the "station.rules" logging category that the box-number code writes to.
 */
#include "rules/log_categories.h"

Q_LOGGING_CATEGORY(lcRules, "station.rules")
