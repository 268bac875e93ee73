/*
 * Defines the two log categories that the layer's header declares.
 */
#include "library/log_categories.h"

Q_LOGGING_CATEGORY(lcLanguage, "station.language")
Q_LOGGING_CATEGORY(lcSettings, "station.settings")
