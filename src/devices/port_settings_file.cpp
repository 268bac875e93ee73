/*
 * Saves serial settings to an INI section and reads them back. Stop bits, parity and flow control
 * are stored as words by one set of helpers and parsed by a matching set, so a new value has to be
 * added to both. Reading is all or nothing: one missing or unknown value, the port name excepted,
 * gives no settings at all, and the caller's port stays as it was.
 */
#include "devices/port_settings_file.h"

#include <QFileInfo>
#include <QSettings>

namespace devices {

namespace {
// One stop bit, like any value not named here, is written as "1".
QString stopBitsText(QSerialPort::StopBits s) {
    switch (s) {
    case QSerialPort::OneAndHalfStop:
        return QStringLiteral("1.5");
    case QSerialPort::TwoStop:
        return QStringLiteral("2");
    default:
        return QStringLiteral("1");
    }
}

// The text must match exactly: "1.5" is accepted, "1,5" and "2.0" are not.
std::optional<QSerialPort::StopBits> stopBitsFrom(const QString& t) {
    if (t == u"1")
        return QSerialPort::OneStop;
    if (t == u"1.5")
        return QSerialPort::OneAndHalfStop;
    if (t == u"2")
        return QSerialPort::TwoStop;
    return std::nullopt;
}

QString parityText(QSerialPort::Parity p) {
    switch (p) {
    case QSerialPort::EvenParity:
        return QStringLiteral("Even");
    case QSerialPort::OddParity:
        return QStringLiteral("Odd");
    case QSerialPort::MarkParity:
        return QStringLiteral("Mark");
    case QSerialPort::SpaceParity:
        return QStringLiteral("Space");
    default:
        return QStringLiteral("None");
    }
}

// Letter case counts, so "even" is refused. Unlike the writer, which falls back to "None", an
// unknown word here is an error.
std::optional<QSerialPort::Parity> parityFrom(const QString& t) {
    if (t == u"None")
        return QSerialPort::NoParity;
    if (t == u"Even")
        return QSerialPort::EvenParity;
    if (t == u"Odd")
        return QSerialPort::OddParity;
    if (t == u"Mark")
        return QSerialPort::MarkParity;
    if (t == u"Space")
        return QSerialPort::SpaceParity;
    return std::nullopt;
}

QString flowText(QSerialPort::FlowControl f) {
    switch (f) {
    case QSerialPort::HardwareControl:
        return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl:
        return QStringLiteral("Software");
    default:
        return QStringLiteral("None");
    }
}

std::optional<QSerialPort::FlowControl> flowFrom(const QString& t) {
    if (t == u"None")
        return QSerialPort::NoFlowControl;
    if (t == u"Hardware")
        return QSerialPort::HardwareControl;
    if (t == u"Software")
        return QSerialPort::SoftwareControl;
    return std::nullopt;
}
} // namespace

// Two ports without an object name share the section "ComPort", and the later save replaces the
// earlier one.
QString portSettingsSection(const QSerialPort& port) {
    return port.objectName().isEmpty() ? QStringLiteral("ComPort") : port.objectName();
}

// Only the keys of this section are set; sections of other ports in the same file stay.
bool writePortSettings(const QString& filePath, const QString& section, const SerialSettings& s) {
    QSettings ini(filePath, QSettings::IniFormat);
    ini.beginGroup(section);
    ini.setValue(QStringLiteral("Port"), s.name);
    ini.setValue(QStringLiteral("BaudRate"), s.baudRate);
    ini.setValue(QStringLiteral("DataBits"), int(s.dataBits));
    ini.setValue(QStringLiteral("StopBits"), stopBitsText(s.stopBits));
    ini.setValue(QStringLiteral("Parity"), parityText(s.parity));
    ini.setValue(QStringLiteral("FlowControl"), flowText(s.flowControl));
    ini.endGroup();
    // Forces the write now, so that status() also reports a file that could not be written.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

std::optional<SerialSettings> readPortSettings(const QString& filePath, const QString& section) {
    // QSettings reports no error for a missing file, so that case is checked first.
    if (!QFileInfo::exists(filePath))
        return std::nullopt;
    QSettings ini(filePath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError || !ini.childGroups().contains(section))
        return std::nullopt;
    ini.beginGroup(section);
    SerialSettings s;
    bool ok = false;
    s.name = ini.value(QStringLiteral("Port")).toString();
    s.baudRate = ini.value(QStringLiteral("BaudRate")).toInt(&ok);
    // A missing key fails the conversion and is refused like a zero or negative rate.
    if (!ok || s.baudRate <= 0)
        return std::nullopt;
    const int dataBits = ini.value(QStringLiteral("DataBits")).toInt(&ok);
    // The enum's values are the bit counts 5 to 8 themselves, so the range check must precede the
    // cast.
    if (!ok || dataBits < 5 || dataBits > 8)
        return std::nullopt;
    s.dataBits = QSerialPort::DataBits(dataBits);
    const auto stop = stopBitsFrom(ini.value(QStringLiteral("StopBits")).toString());
    const auto parity = parityFrom(ini.value(QStringLiteral("Parity")).toString());
    const auto flow = flowFrom(ini.value(QStringLiteral("FlowControl")).toString());
    // Checked together before any of the three is dereferenced.
    if (!stop || !parity || !flow)
        return std::nullopt;
    s.stopBits = *stop;
    s.parity = *parity;
    s.flowControl = *flow;
    return s;
}

} // namespace devices
