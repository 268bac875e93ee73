/*
 * Writes serial port settings to an INI file through devices::writePortSettings and reads them
 * back by section name. The first test expects both ports back unchanged, and std::nullopt for an
 * unknown section or a missing file. The second feeds hand-written sections with one unusable
 * value each.
 */
#include "devices/port_settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PortSettingsFile, EverySettingRoundTripsPerPort) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PORT.INI"));
    // The two ports differ in every field, so a value stored in the wrong section or left at a
    // default breaks the comparison.
    devices::SerialSettings balanca{QStringLiteral("COM3"),  19200,
                                    QSerialPort::Data7,      QSerialPort::OneAndHalfStop,
                                    QSerialPort::MarkParity, QSerialPort::HardwareControl};
    devices::SerialSettings leitor{QStringLiteral("COM2"),   4800,
                                   QSerialPort::Data5,       QSerialPort::TwoStop,
                                   QSerialPort::SpaceParity, QSerialPort::SoftwareControl};
    ASSERT_TRUE(devices::writePortSettings(file, QStringLiteral("ComPortBalanca"), balanca));
    ASSERT_TRUE(devices::writePortSettings(file, QStringLiteral("ComPortLeitor"), leitor));

    EXPECT_EQ(devices::readPortSettings(file, QStringLiteral("ComPortBalanca")), balanca);
    EXPECT_EQ(devices::readPortSettings(file, QStringLiteral("ComPortLeitor")), leitor);
    EXPECT_EQ(devices::readPortSettings(file, QStringLiteral("Outro")), std::nullopt);
    EXPECT_EQ(devices::readPortSettings(dir.filePath(QStringLiteral("nada.ini")),
                                        QStringLiteral("ComPort")),
              std::nullopt);
}

TEST(PortSettingsFile, DamagedEntriesAreIgnored) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PORT.INI"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only BaudRate=abc in the first section and DataBits=9 in the second, outside the 5 to 8 of
    // QSerialPort, are unusable; one such entry voids its whole section.
    f.write("[ComPort]\nPort=COM1\nBaudRate=abc\nDataBits=8\nStopBits=1\nParity=None\nFlowControl="
            "None\n"
            "[Other]\nPort=COM2\nBaudRate=9600\nDataBits=9\nStopBits=1\nParity=None\nFlowControl="
            "None\n");
    // Closing flushes QFile's buffer, so the reader, which opens the file by name, finds the text.
    f.close();
    EXPECT_EQ(devices::readPortSettings(file, QStringLiteral("ComPort")), std::nullopt);
    EXPECT_EQ(devices::readPortSettings(file, QStringLiteral("Other")), std::nullopt);
}

} // namespace
