#pragma once

#include <QString>

namespace library {

// Deployment settings of the station, with their defaults in one place. They come from
// the INI file named by STATION_CONFIG (if any), and each can be overridden by an
// environment variable of the same meaning (given next to it). Secrets stay here and are
// never logged or shown.
struct StationSettings {
    // [database]
    QString
        serverName; // server = / STATION_DB_SERVER: libpq connection string for a login of our own
    QString userName;     // user = / STATION_DB_USER
    QString password;     // password = / STATION_DB_PASSWORD
    QString rolePassword; // role_password = / STATION_ROLE_PASSWORD: enables the suite's role
    QString defaultCompany = QStringLiteral("1"); // default_company = / STATION_DEFAULT_COMPANY

    // [station]
    int restartIntervalMs = 1'500'000; // restart_interval_ms = / STATION_RESTART_INTERVAL_MS
    bool serviceControls =
        false;       // service_controls = / STATION_SERVICE_CONTROLS: show the monitor log
    QString portMap; // port_map = / STATION_PORT_MAP: "COM3=/dev/ttyUSB0;COM4=..."

    static StationSettings load();
};

// The settings in force, loaded once on first use.
const StationSettings& settings();
// Tests replace them wholesale.
void setSettingsForTesting(const StationSettings& settings);

} // namespace library
