/*
 * Defines the logging categories that the header declares; their dotted names form a hierarchy, so
 * one filter rule such as "station.devices*" switches the device, link and framing categories
 * together.
 */
#include "station/log_categories.h"

Q_LOGGING_CATEGORY(lcControl, "station.control")
Q_LOGGING_CATEGORY(lcCycle, "station.cycle")
Q_LOGGING_CATEGORY(lcStationDevices, "station.devices")
Q_LOGGING_CATEGORY(lcControllerLink, "station.devices.controller")
Q_LOGGING_CATEGORY(lcFraming, "station.devices.framing")
Q_LOGGING_CATEGORY(lcControllerText, "station.input")
Q_LOGGING_CATEGORY(lcControllerInput, "station.input.controller")
Q_LOGGING_CATEGORY(lcLabelRequests, "station.labels.requests")
Q_LOGGING_CATEGORY(lcOpc, "station.opc")
Q_LOGGING_CATEGORY(lcRun, "station.thread")
Q_LOGGING_CATEGORY(lcRunFactory, "station.thread.factory")
