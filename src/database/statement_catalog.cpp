/*
 * Serves SQL texts by name from files compiled in as resources. The first call to either public
 * function loads the whole folder into one shared catalog; later calls only read it from memory.
 */
#include "database/statement_catalog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <stdexcept>

namespace database {

namespace {
struct Catalog {
    QStringList names;              // as the files are named, sorted
    QHash<QString, QString> byName; // lower-case name to SQL text
};

// Read once: the resources never change while the process runs.
const Catalog& catalog() {
    // Initialisation of a local static is thread-safe and happens once. If the lambda throws,
    // nothing is kept and the next call tries again.
    static const Catalog loaded = [] {
        const QString folder = QStringLiteral(":/database/sql");
        const QString suffix = QStringLiteral(".sql");
        Catalog c;
        const QStringList entries =
            QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
        for (const QString& entry : entries) {
            QFile file(folder + u'/' + entry);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read statement " + entry.toStdString());
            // "Q_Empresa.sql" is listed as "Q_Empresa" and stored under the key "q_empresa".
            const QString name = entry.chopped(suffix.size());
            c.names << name;
            c.byName.insert(name.toLower(), QString::fromUtf8(file.readAll()).trimmed());
        }
        return c;
    }();
    return loaded;
}
} // namespace

QString statementSql(const QString& name) {
    // Lower-cased just as the keys were on loading, otherwise mixed-case names would miss.
    const auto it = catalog().byName.constFind(name.toLower());
    if (it == catalog().byName.constEnd())
        throw std::invalid_argument("no statement named " + name.toStdString());
    return it.value();
}

QStringList statementNames() {
    return catalog().names;
}

} // namespace database
