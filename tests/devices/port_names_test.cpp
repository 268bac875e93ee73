/*
 * Checks how port names from the settings become device paths. A name is looked up first in the
 * mappings set by the program, then in STATION_PORT_MAP, and otherwise COMn falls back to a serial
 * device. Names that are not COM names pass through unchanged.
 */
#include "devices/port_names.h"

#include <gtest/gtest.h>

namespace {

class PortNames : public ::testing::Test {
protected:
    // Both sources of mappings are process-wide, so they are emptied before each test and again
    // after it.
    void SetUp() override {
        devices::clearPortMappings();
        qunsetenv("STATION_PORT_MAP");
    }
    void TearDown() override {
        devices::clearPortMappings();
        qunsetenv("STATION_PORT_MAP");
    }
};

TEST_F(PortNames, SuiteNamesDefaultToTheSerialDevices) {
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    // The device number is one less than the COM number: COM12 gives ttyS11.
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("com12")), QStringLiteral("/dev/ttyS11"));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("/dev/ttyUSB0")),
              QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("ttyACM0")), QStringLiteral("ttyACM0"));
    // COM0 would need device -1, so it is returned as it came.
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM0")), QStringLiteral("COM0"));
    EXPECT_EQ(devices::resolvePortDevice(QString()), QString());
}

TEST_F(PortNames, OnlySuiteNamesFromTheDatabaseAreCapitalised) {
    EXPECT_EQ(devices::nomePortaDoBanco(QStringLiteral("com3")), QStringLiteral("COM3"));
    EXPECT_EQ(devices::nomePortaDoBanco(QStringLiteral("Com12")), QStringLiteral("COM12"));
    EXPECT_EQ(devices::nomePortaDoBanco(QStringLiteral("/dev/ttyS0")),
              QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(devices::nomePortaDoBanco(QStringLiteral("ttyUSB0")), QStringLiteral("ttyUSB0"));
    // Without a number it is not a COM name, so its case is kept.
    EXPECT_EQ(devices::nomePortaDoBanco(QStringLiteral("com")), QStringLiteral("com"));
    EXPECT_EQ(devices::nomePortaDoBanco(QString()), QString());
}

TEST_F(PortNames, EnvironmentMapsNamesAndTheProgramOverridesIt) {
    // Spaces around a name or path are ignored, and entries without an equals sign or without a
    // name do not disturb the others.
    qputenv("STATION_PORT_MAP", "COM3=/dev/pts/5; com4 = /dev/ttyUSB1 ;bad;=x");
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM3")), QStringLiteral("/dev/pts/5"));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("Com4")), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM5")), QStringLiteral("/dev/ttyS4"));

    devices::setPortMapping(QStringLiteral("com3"), QStringLiteral("/tmp/scale"));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM3")), QStringLiteral("/tmp/scale"));
    devices::clearPortMappings();
    // Clearing removes only the program's mappings, so the environment's entry shows through
    // again.
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM3")), QStringLiteral("/dev/pts/5"));

    devices::setPortMap(QStringLiteral("COM3=/dev/ttyUSB3;COM9="));
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM3")), QStringLiteral("/dev/ttyUSB3"));
    // An entry with an empty path maps nothing, so COM9 gets its default, 9 - 1 = 8.
    EXPECT_EQ(devices::resolvePortDevice(QStringLiteral("COM9")), QStringLiteral("/dev/ttyS8"));
}

} // namespace
