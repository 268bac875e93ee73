#pragma once

#include <QLoggingCategory>

// The log categories of this layer, each declared here once.
Q_DECLARE_LOGGING_CATEGORY(lcLabelBox)        // "station.labels.box"
Q_DECLARE_LOGGING_CATEGORY(lcLabelLayout)     // "station.labels.layout"
Q_DECLARE_LOGGING_CATEGORY(lcLabelOutput)     // "station.labels.output"
Q_DECLARE_LOGGING_CATEGORY(lcLabelRun)        // "station.labels.run"
Q_DECLARE_LOGGING_CATEGORY(lcLabelValidation) // "station.labels.validation"
