#pragma once

#include "platform/print/prazos_impressao.h"

#include <QString>
#include <QStringList>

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
    // Waits on the server (see db::ConnectionOptions): a login of our own and the renewal
    // of a lost session give up after connect_timeout_s; idle TCP sessions are probed;
    // a statement running past statement_timeout_ms (0: no limit) is cancelled.
    int connectTimeoutSeconds = 10;    // connect_timeout_s = / STATION_DB_CONNECT_TIMEOUT_S
    int keepaliveIdleSeconds = 30;     // keepalive_idle_s = / STATION_DB_KEEPALIVE_IDLE_S
    int keepaliveIntervalSeconds = 10; // keepalive_interval_s = / STATION_DB_KEEPALIVE_INTERVAL_S
    int keepaliveCount = 3;            // keepalive_count = / STATION_DB_KEEPALIVE_COUNT
    int tcpUserTimeoutMs = 60'000;     // tcp_user_timeout_ms = / STATION_DB_TCP_USER_TIMEOUT_MS
    int statementTimeoutMs = 60'000;   // statement_timeout_ms = / STATION_DB_STATEMENT_TIMEOUT_MS
    int cancelGraceMs = 5'000;         // cancel_grace_ms = / STATION_DB_CANCEL_GRACE_MS

    // [station]
    int restartIntervalMs = 1'500'000; // restart_interval_ms = / STATION_RESTART_INTERVAL_MS
    bool serviceControls =
        false;       // service_controls = / STATION_SERVICE_CONTROLS: show the monitor log
    QString portMap; // port_map = / STATION_PORT_MAP: "COM3=/dev/ttyUSB0;COM4=..."
    // operator_messages = / STATION_OPERATOR_MESSAGES: "dialog" (default) shows message
    // boxes when there is a screen; "log" writes them to the log and never waits for a click.
    bool operatorMessagesToLog = false;
    // error_sound = / STATION_ERROR_SOUND: the sound file of the standard message window's
    // error sound; the system beep when it is empty or missing.
    QString errorSoundFile;
    // controller_bind_address = / STATION_CONTROLLER_BIND_ADDRESS: the address the server
    // of a line controller that connects to the station listens on; empty means every
    // interface (the station warns at start and names this setting).
    QString controllerBindAddress;
    // controller_peers = / STATION_CONTROLLER_PEERS: the controller addresses allowed to
    // connect, per line: "12=10.1.0.5,10.1.0.6;13=10.1.0.7" ("*" for every line). A line
    // without an entry accepts any peer (with a warning at start); a refused peer is
    // logged with its address and never read.
    QString controllerPeers;
    // printer_timeout_ms = / STATION_PRINTER_TIMEOUT_MS: a label port, device or file must
    // open and take the label, and a print-queue job must end, within this, or the label
    // failed.
    int printerTimeoutMs = int(platform::print::PrazosImpressao{}.saida.count());
    // printer_status_timeout_ms = / STATION_PRINTER_STATUS_TIMEOUT_MS: a network label
    // printer behind a print queue must answer its status query within this; no answer is
    // logged and the label counts as printed.
    int printerStatusTimeoutMs = int(platform::print::PrazosImpressao{}.estado.count());

    // shifts = / STATION_SHIFTS: the plant's shifts for the shift statistics,
    // "06:00-14:00;14:00-22:00;22:00-06:00" (an entry may be named: "A=06:00-14:00"); empty
    // means three shifts of eight hours from 06:00.
    QString shifts;
    // log_format = / STATION_LOG_FORMAT: "text" (default) writes every line of the
    // process time-stamped; "json" one JSON object per line, for a log shipper.
    QString logFormat = QStringLiteral("text");

    static StationSettings load();
};

// What is wrong with the settings file, if anything: each problem one line naming the file
// and never a value of it. A file that is missing, unreadable or malformed is not usable.
struct SettingsFileCheck {
    bool usable = false;
    QStringList problems;
};
SettingsFileCheck checkSettingsFile(const QString& path);

} // namespace library
