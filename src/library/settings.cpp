/*
 * Builds the station's settings in layers: the defaults in the struct, then the INI file, then
 * environment variables. StationSettings::load passes the path through checkSettingsFile, logs the
 * problems it returns and opens the file only when it is usable; otherwise defaults and
 * environment still apply. The read overloads do the layering one value at a time, the numeric and
 * boolean ones fetching their text through the string one.
 */
#include "library/settings.h"

#include "library/log_categories.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <optional>

namespace library {

namespace {

// The environment is read last, so it wins over the file. A variable that is set but empty counts
// as set and empties the target; with neither source the default stays.
void read(QString& target, const QSettings* file, const char* key, const char* env) {
    if (file && file->contains(QLatin1String(key)))
        target = file->value(QLatin1String(key)).toString();
    if (qEnvironmentVariableIsSet(env))
        target = qEnvironmentVariable(env);
}

// Text that is missing, not an integer or below the minimum leaves the default in place. The
// layers are merged as text before parsing: with 20 in the file and "abc" in the environment, the
// target keeps its default, not 20.
void read(int& target, const QSettings* file, const char* key, const char* env, int minimum = 1) {
    QString text;
    read(text, file, key, env);
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok && v >= minimum)
        target = v;
}

// Only "1" and "true" in any case switch the setting on; other non-empty text, such as "yes",
// switches it off, and empty text keeps the default.
void read(bool& target, const QSettings* file, const char* key, const char* env) {
    QString text;
    read(text, file, key, env);
    if (!text.isEmpty())
        target = text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}
// QSettings reads almost anything as INI; a line that is neither a section, a key with a
// value, a comment nor blank means the file is not what the station expects.
bool looksLikeIni(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        // A line opening with '[' must also close with ']'; any other must contain '='. One
        // failing line rejects the whole file.
        if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('='))
            return false;
    }
    return true;
}
} // namespace

SettingsFileCheck checkSettingsFile(const QString& path) {
    SettingsFileCheck check;
    QStringList& problems = check.problems;
    // No path means no file was asked for: not usable, yet no problem to report.
    if (path.isEmpty())
        return check;
    const QFileInfo info(path);
    if (!info.exists()) {
        problems << QStringLiteral("settings file %1 does not exist; it is ignored").arg(path);
        return check;
    }
    if (!info.isFile() || !info.isReadable()) {
        problems << QStringLiteral("settings file %1 cannot be read; it is ignored").arg(path);
        return check;
    }
    QSettings file(path, QSettings::IniFormat);
    // Both tests are needed, since QSettings can report no error for text that is hardly INI.
    if (file.status() != QSettings::NoError || !looksLikeIni(path)) {
        problems << QStringLiteral("settings file %1 is malformed; it is ignored").arg(path);
        return check;
    }
    check.usable = true;
    const bool holdsSecrets = file.contains(QStringLiteral("database/password")) ||
                              file.contains(QStringLiteral("database/role_password"));
    const auto exposed = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Exposed passwords only add a warning; the file stays usable. Mode 0640 triggers it through
    // the group's read bit, 0600 does not.
    if (holdsSecrets && (info.permissions() & exposed))
        problems << QStringLiteral("settings file %1 holds passwords and can be read by other "
                                   "users; make it readable by its owner only (chmod 600)")
                        .arg(path);
    return check;
}

StationSettings StationSettings::load() {
    StationSettings s;
    std::optional<QSettings> file;
    const QString path = qEnvironmentVariable("STATION_CONFIG");
    const SettingsFileCheck check = checkSettingsFile(path);
    for (const QString& problem : check.problems)
        qCWarning(lcSettings).noquote() << problem;
    if (check.usable)
        file.emplace(path, QSettings::IniFormat);
    // Points into the optional, which must outlive the reads below; null makes them consult the
    // environment alone.
    const QSettings* f = file ? &*file : nullptr;
    read(s.serverName, f, "database/server", "STATION_DB_SERVER");
    read(s.userName, f, "database/user", "STATION_DB_USER");
    read(s.password, f, "database/password", "STATION_DB_PASSWORD");
    read(s.rolePassword, f, "database/role_password", "STATION_ROLE_PASSWORD");
    read(s.defaultCompany, f, "database/default_company", "STATION_DEFAULT_COMPANY");
    read(s.connectTimeoutSeconds, f, "database/connect_timeout_s", "STATION_DB_CONNECT_TIMEOUT_S");
    read(s.keepaliveIdleSeconds, f, "database/keepalive_idle_s", "STATION_DB_KEEPALIVE_IDLE_S");
    read(s.keepaliveIntervalSeconds, f, "database/keepalive_interval_s",
         "STATION_DB_KEEPALIVE_INTERVAL_S");
    read(s.keepaliveCount, f, "database/keepalive_count", "STATION_DB_KEEPALIVE_COUNT");
    // The minimum of 0 lets a zero through here and for the statement timeout; with the default
    // minimum of 1, a zero would be ignored.
    read(s.tcpUserTimeoutMs, f, "database/tcp_user_timeout_ms", "STATION_DB_TCP_USER_TIMEOUT_MS",
         0);
    read(s.statementTimeoutMs, f, "database/statement_timeout_ms",
         "STATION_DB_STATEMENT_TIMEOUT_MS", 0);
    read(s.cancelGraceMs, f, "database/cancel_grace_ms", "STATION_DB_CANCEL_GRACE_MS");
    QString messages;
    read(messages, f, "station/operator_messages", "STATION_OPERATOR_MESSAGES");
    // Anything but "log", including no setting at all, selects the dialogs.
    s.operatorMessagesToLog = messages.compare(u"log", Qt::CaseInsensitive) == 0;
    read(s.restartIntervalMs, f, "station/restart_interval_ms", "STATION_RESTART_INTERVAL_MS");
    read(s.serviceControls, f, "station/service_controls", "STATION_SERVICE_CONTROLS");
    read(s.portMap, f, "station/port_map", "STATION_PORT_MAP");
    read(s.errorSoundFile, f, "station/error_sound", "STATION_ERROR_SOUND");
    read(s.controllerBindAddress, f, "station/controller_bind_address",
         "STATION_CONTROLLER_BIND_ADDRESS");
    read(s.controllerPeers, f, "station/controller_peers", "STATION_CONTROLLER_PEERS");
    read(s.shifts, f, "station/shifts", "STATION_SHIFTS");
    read(s.printerTimeoutMs, f, "station/printer_timeout_ms", "STATION_PRINTER_TIMEOUT_MS", 1);
    read(s.printerStatusTimeoutMs, f, "station/printer_status_timeout_ms",
         "STATION_PRINTER_STATUS_TIMEOUT_MS", 1);
    read(s.logFormat, f, "station/log_format", "STATION_LOG_FORMAT");
    return s;
}

} // namespace library
