/*
 * Moves line settings between a serial port and a plain SerialSettings record. The free functions
 * take any QSerialPort and probe it with qobject_cast for a SerialPort, which carries a suite name
 * and a request for 1.5 stop bits that the base class does not hold. For a plain port they work
 * with what Qt itself stores.
 */
#include "devices/serial_port.h"

#include "devices/port_names.h"

#include <poll.h>

namespace devices {

void SerialPort::setName(const QString& name) {
    name_ = name;
    setPortName(resolvePortDevice(name));
}

void SerialPort::setConfiguredStopBits(StopBits stopBits) {
    oneAndHalfStop_ = stopBits == OneAndHalfStop;
    setStopBits(oneAndHalfStop_ ? TwoStop : stopBits);
}

QSerialPort::StopBits SerialPort::configuredStopBits() const {
    // The flag counts only while the line still has two stop bits: after a direct
    // setStopBits(OneStop) this returns OneStop, not the remembered 1.5.
    return oneAndHalfStop_ && stopBits() == TwoStop ? OneAndHalfStop : stopBits();
}

QString portNameOf(const QSerialPort& port) {
    if (const auto* own = qobject_cast<const SerialPort*>(&port))
        return own->name();
    return port.portName();
}

void setPortNameOf(QSerialPort& port, const QString& name) {
    if (auto* own = qobject_cast<SerialPort*>(&port))
        own->setName(name);
    else
        port.setPortName(resolvePortDevice(name));
}

SerialSettings serialSettingsOf(const QSerialPort& port) {
    SerialSettings s;
    s.name = portNameOf(port);
    s.baudRate = port.baudRate();
    s.dataBits = port.dataBits();
    const auto* own = qobject_cast<const SerialPort*>(&port);
    s.stopBits = own ? own->configuredStopBits() : port.stopBits();
    s.parity = port.parity();
    s.flowControl = port.flowControl();
    return s;
}

void applySerialSettings(QSerialPort& port, const SerialSettings& settings) {
    setPortNameOf(port, settings.name);
    port.setBaudRate(settings.baudRate);
    port.setDataBits(settings.dataBits);
    // A plain port has nowhere to remember 1.5, so serialSettingsOf later reads two stop bits back
    // from it.
    if (auto* own = qobject_cast<SerialPort*>(&port))
        own->setConfiguredStopBits(settings.stopBits);
    else
        port.setStopBits(settings.stopBits == QSerialPort::OneAndHalfStop ? QSerialPort::TwoStop
                                                                          : settings.stopBits);
    port.setParity(settings.parity);
    port.setFlowControl(settings.flowControl);
}

bool linhaDesligada(const QSerialPort& port) {
    if (!port.isOpen() || port.handle() < 0)
        return true;
    pollfd p{int(port.handle()), POLLIN, 0};
    // poll reports POLLHUP, POLLERR and POLLNVAL without being asked for them; waiting input alone
    // gives POLLIN, which does not count as hung up.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace devices
