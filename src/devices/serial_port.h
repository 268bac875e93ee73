#pragma once

#include <QSerialPort>
#include <QString>

namespace devices {

// The settings of a serial line that the station configures and remembers.
struct SerialSettings {
    QString name;
    qint32 baudRate = QSerialPort::Baud9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;

    bool operator==(const SerialSettings&) const = default;
};

// A serial port known by the suite's port name ("COM3"); the device it opens comes from
// the port-name mapping. It also remembers a request for one and a half stop bits, which
// this platform's serial driver only produces as "two stop bits" (a UART sends 1.5 for
// five data bits and 2 otherwise): the line gets two, the saved settings keep 1.5.
class SerialPort final : public QSerialPort {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr)
        : QSerialPort(parent) {}

    void setName(const QString& name);
    const QString& name() const { return name_; }

    void setConfiguredStopBits(StopBits stopBits);
    StopBits configuredStopBits() const;

    // The state of the DTR line once the port is open (the driver raises it on open).
    void setDtrAoAbrir(bool ligado) { dtrAoAbrir_ = ligado; }
    bool dtrAoAbrir() const { return dtrAoAbrir_; }

private:
    QString name_;
    bool dtrAoAbrir_ = true;
    bool oneAndHalfStop_ = false;
};

// Name and settings of any serial port; for a plain QSerialPort the name is its device.
QString portNameOf(const QSerialPort& port);
void setPortNameOf(QSerialPort& port, const QString& name);
SerialSettings serialSettingsOf(const QSerialPort& port);
void applySerialSettings(QSerialPort& port, const SerialSettings& settings);

// Whether the line of an open port was hung up (its device removed, the other end of a
// pseudo-terminal closed). Looks without waiting; a closed port counts as hung up.
bool linhaDesligada(const QSerialPort& port);

} // namespace devices
