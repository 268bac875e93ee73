#include "library/settings.h"

#include <QSettings>
#include <mutex>
#include <optional>

namespace library {

namespace {
std::mutex settingsMutex;
std::optional<StationSettings> current;

void read(QString& target, const QSettings* file, const char* key, const char* env) {
    if (file && file->contains(QLatin1String(key)))
        target = file->value(QLatin1String(key)).toString();
    if (qEnvironmentVariableIsSet(env))
        target = qEnvironmentVariable(env);
}

void read(int& target, const QSettings* file, const char* key, const char* env) {
    QString text;
    read(text, file, key, env);
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok && v > 0)
        target = v;
}

void read(bool& target, const QSettings* file, const char* key, const char* env) {
    QString text;
    read(text, file, key, env);
    if (!text.isEmpty())
        target = text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}
} // namespace

StationSettings StationSettings::load() {
    StationSettings s;
    std::optional<QSettings> file;
    const QString path = qEnvironmentVariable("STATION_CONFIG");
    if (!path.isEmpty())
        file.emplace(path, QSettings::IniFormat);
    const QSettings* f = file ? &*file : nullptr;
    read(s.serverName, f, "database/server", "STATION_DB_SERVER");
    read(s.userName, f, "database/user", "STATION_DB_USER");
    read(s.password, f, "database/password", "STATION_DB_PASSWORD");
    read(s.rolePassword, f, "database/role_password", "STATION_ROLE_PASSWORD");
    read(s.defaultCompany, f, "database/default_company", "STATION_DEFAULT_COMPANY");
    read(s.restartIntervalMs, f, "station/restart_interval_ms", "STATION_RESTART_INTERVAL_MS");
    read(s.serviceControls, f, "station/service_controls", "STATION_SERVICE_CONTROLS");
    read(s.portMap, f, "station/port_map", "STATION_PORT_MAP");
    return s;
}

const StationSettings& settings() {
    std::lock_guard lk(settingsMutex);
    if (!current)
        current = StationSettings::load();
    return *current;
}

void setSettingsForTesting(const StationSettings& settings) {
    std::lock_guard lk(settingsMutex);
    current = settings;
}

} // namespace library
