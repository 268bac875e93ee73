/*
 * Gives each logging category declared in the header its one definition, with its name string.
 */
#include "labels/log_categories.h"

Q_LOGGING_CATEGORY(lcLabelBox, "station.labels.box")
Q_LOGGING_CATEGORY(lcLabelLayout, "station.labels.layout")
Q_LOGGING_CATEGORY(lcLabelOutput, "station.labels.output")
Q_LOGGING_CATEGORY(lcLabelRun, "station.labels.run")
Q_LOGGING_CATEGORY(lcLabelValidation, "station.labels.validation")
