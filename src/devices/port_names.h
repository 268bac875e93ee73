#pragma once

#include <QHash>
#include <QString>

namespace devices {

// Serial ports are named the suite's way in the database ("COM3"). This is the one place
// that turns such a name into a device of this computer:
//  1. a mapping set by the program (setPortMap with the station's port_map setting, or
//     setPortMapping), then
//  2. the environment variable STATION_PORT_MAP ("COM3=/dev/pts/5;COM4=/dev/ttyUSB0"),
//  3. an absolute path is used as it is,
//  4. "COMn" is /dev/ttyS(n-1),
//  5. anything else is handed to the serial library unchanged.
// Names compare without regard to letter case.
QString resolvePortDevice(const QString& portName);

// A port name as read from the database: the suite's "COMn" names in capitals (the suite
// stores them in any case), every other name (a device path) exactly as written.
QString nomePortaDoBanco(const QString& texto);

// "COM3=/dev/pts/5;COM4=/dev/ttyUSB0" as name -> device; malformed entries are skipped.
QHash<QString, QString> parsePortMap(const QString& text);
// Replaces the program's mappings by those of a map text (the station's port_map setting).
void setPortMap(const QString& text);

void setPortMapping(const QString& portName, const QString& device);
void setPortMappings(const QHash<QString, QString>& mappings);
void clearPortMappings();

} // namespace devices
