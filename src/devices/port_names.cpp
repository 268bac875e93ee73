/*
 * Translates port names into device paths and keeps the program's own name mappings. Names are
 * trimmed and put in capitals both when stored and when looked up, so the two sides meet. The
 * mappings are one table for the whole process, and a mutex guards each access to it.
 */
#include "devices/port_names.h"

#include <QDir>
#include <QMutex>
#include <QRegularExpression>

namespace devices {

namespace {
QMutex& mutex() {
    static QMutex m;
    return m;
}

QHash<QString, QString>& programMappings() {
    static QHash<QString, QString> mappings;
    return mappings;
}

QString key(const QString& portName) {
    return portName.trimmed().toUpper();
}

// Accepts COM1 to COM999 but neither COM0 nor COM03, so the number less one is never negative.
const QRegularExpression& nomeCom() {
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comName;
}
} // namespace

QString nomePortaDoBanco(const QString& texto) {
    return nomeCom().match(texto).hasMatch() ? texto.toUpper() : texto;
}

// For a name given twice the later entry wins.
QHash<QString, QString> parsePortMap(const QString& text) {
    QHash<QString, QString> mappings;
    for (const QString& entry : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        const QString name = key(entry.left(eq));
        const QString device = entry.mid(eq + 1).trimmed();
        // An entry without "=" has eq -1 and is skipped here.
        if (eq > 0 && !name.isEmpty() && !device.isEmpty())
            mappings.insert(name, device);
    }
    return mappings;
}

void setPortMap(const QString& text) {
    setPortMappings(parsePortMap(text));
}

QString resolvePortDevice(const QString& portName) {
    const QString wanted = key(portName);
    if (wanted.isEmpty())
        return {};
    {
        // The inner block releases the lock before the environment text is parsed.
        QMutexLocker lock(&mutex());
        const auto it = programMappings().constFind(wanted);
        if (it != programMappings().constEnd())
            return *it;
    }
    if (const QString mapped = parsePortMap(qEnvironmentVariable("STATION_PORT_MAP")).value(wanted);
        !mapped.isEmpty())
        return mapped;
    const QString trimmed = portName.trimmed();
    if (QDir::isAbsolutePath(trimmed))
        return trimmed;
    // "COM3" becomes "/dev/ttyS2".
    if (const auto m = nomeCom().match(wanted); m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return trimmed;
}

void setPortMapping(const QString& portName, const QString& device) {
    QMutexLocker lock(&mutex());
    programMappings().insert(key(portName), device);
}

// Clearing and filling happen under one lock, so no lookup sees a half-filled table. Calling
// setPortMapping here would deadlock, as the mutex is not recursive.
void setPortMappings(const QHash<QString, QString>& mappings) {
    QMutexLocker lock(&mutex());
    programMappings().clear();
    for (auto it = mappings.cbegin(); it != mappings.cend(); ++it)
        programMappings().insert(key(it.key()), it.value());
}

void clearPortMappings() {
    QMutexLocker lock(&mutex());
    programMappings().clear();
}

} // namespace devices
