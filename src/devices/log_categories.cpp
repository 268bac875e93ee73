/*
 * Defines the logging categories declared in the header, under their dotted names.
 */
#include "devices/log_categories.h"

Q_LOGGING_CATEGORY(lcDevicePackets, "station.devices.packets")
Q_LOGGING_CATEGORY(lcDevicePorts, "station.devices.ports")
Q_LOGGING_CATEGORY(lcDeviceReconnect, "station.devices.reconnect")
