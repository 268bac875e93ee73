#pragma once

#include <QLoggingCategory>

// The log categories of this layer, each declared here once.
Q_DECLARE_LOGGING_CATEGORY(lcControl)         // "station.control"
Q_DECLARE_LOGGING_CATEGORY(lcCycle)           // "station.cycle"
Q_DECLARE_LOGGING_CATEGORY(lcStationDevices)  // "station.devices"
Q_DECLARE_LOGGING_CATEGORY(lcControllerLink)  // "station.devices.controller"
Q_DECLARE_LOGGING_CATEGORY(lcFraming)         // "station.devices.framing"
Q_DECLARE_LOGGING_CATEGORY(lcControllerText)  // "station.input"
Q_DECLARE_LOGGING_CATEGORY(lcControllerInput) // "station.input.controller"
Q_DECLARE_LOGGING_CATEGORY(lcLabelRequests)   // "station.labels.requests"
Q_DECLARE_LOGGING_CATEGORY(lcOpc)             // "station.opc"
Q_DECLARE_LOGGING_CATEGORY(lcRun)             // "station.thread"
Q_DECLARE_LOGGING_CATEGORY(lcRunFactory)      // "station.thread.factory"
