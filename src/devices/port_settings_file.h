#pragma once

#include "devices/serial_port.h"

#include <QString>
#include <optional>

namespace devices {

// The serial settings file ("PORT.INI"): one INI section per port object (its object
// name, "ComPort" when it has none) with the port name, baud rate, data bits, stop bits,
// parity and flow control. Reading and writing never fail the caller.
QString portSettingsSection(const QSerialPort& port);
bool writePortSettings(const QString& filePath, const QString& section,
                       const SerialSettings& settings);
std::optional<SerialSettings> readPortSettings(const QString& filePath, const QString& section);

} // namespace devices
