#pragma once

#include <QLoggingCategory>

// The log categories of this layer, each declared here once.
Q_DECLARE_LOGGING_CATEGORY(lcDevicePackets)   // "station.devices.packets"
Q_DECLARE_LOGGING_CATEGORY(lcDevicePorts)     // "station.devices.ports"
Q_DECLARE_LOGGING_CATEGORY(lcDeviceReconnect) // "station.devices.reconnect"
