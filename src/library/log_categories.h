#pragma once

#include <QLoggingCategory>

// The log categories of this layer, each declared here once.
Q_DECLARE_LOGGING_CATEGORY(lcLanguage) // "station.language"
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // "station.settings"
