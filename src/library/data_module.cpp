/*
 * Configures the connection it is given and prepares the session at each login. The constructor
 * closes the connection and sets its parameters, a post-connect hook and its options, but does not
 * open it. Once a connection is made, the hook runs the role, NLS and company statements in that
 * order. The connection is borrowed and must outlive the module, whose destructor closes it and
 * takes the hook off again. A localizer file in the executable's folder is optional and, when it
 * loads, is installed as a Qt translator.
 */
#include "library/data_module.h"

#include "database/statement_catalog.h"
#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace library {

namespace {
db::ConnectionOptions connectionOptionsOf(const StationSettings& s) {
    db::ConnectionOptions o;
    o.connectTimeoutSeconds = s.connectTimeoutSeconds;
    o.keepaliveIdleSeconds = s.keepaliveIdleSeconds;
    o.keepaliveIntervalSeconds = s.keepaliveIntervalSeconds;
    o.keepaliveCount = s.keepaliveCount;
    o.tcpUserTimeoutMs = s.tcpUserTimeoutMs;
    o.statementTimeoutMs = s.statementTimeoutMs;
    o.cancelGraceMs = s.cancelGraceMs;
    return o;
}
} // namespace

TDataModule_Library::TDataModule_Library(db::Connection& database1, const StationSettings& ajustes,
                                         const QString& executableFolder)
    : database1_(database1)
    , localizer_(std::make_unique<Localizer>()) {
    db::Connection& c = Database1();
    c.close();
    c.setParams(designTimeParams(ajustes));
    // The password is captured by value because the settings object may be gone when the
    // connection is finally made. The hook holds no pointer to this module.
    c.setAfterConnect([senhaPapel = ajustes.rolePassword](db::Connection& conexao) {
        Database1AfterConnect(conexao, senhaPapel);
    });
    c.setOptions(connectionOptionsOf(ajustes));
    DataModuleCreate(executableFolder);
}

TDataModule_Library::~TDataModule_Library() {
    // Qt does not own an installed translator, so it is taken out before the localizer is
    // destroyed. The instance test covers a teardown that comes after the application object is
    // gone.
    if (localizer_->isActive() && QCoreApplication::instance())
        QCoreApplication::removeTranslator(localizer_.get());
    db::Connection& c = Database1();
    c.close();
    // The connection can be opened again by its owner; without this reset, that login would still
    // run the hook with the captured password.
    c.setAfterConnect({});
}

QStringList TDataModule_Library::designTimeParams(const StationSettings& s) {
    // Database1AfterConnect reads the DEFAULT COMPANY entry back by name, so the two spellings
    // must stay the same.
    return {
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=") + s.defaultCompany,
    };
}

void TDataModule_Library::DataModuleCreate(const QString& executableFolder) {
    const QString path = QDir(executableFolder).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(path))
        return;
    // A file that does not load, or a localizer that stays inactive, is not an error: no
    // translator is installed and startup goes on.
    if (localizer_->load(path, 1) && localizer_->isActive() && QCoreApplication::instance())
        QCoreApplication::installTranslator(localizer_.get());
}

double defaultCompanyOf(const QString& parameterValue) {
    const auto value = platform::strToFloat(parameterValue);
    return value ? *value : 1.0;
}

void TDataModule_Library::Database1AfterConnect(db::Connection& connection,
                                                const QString& senhaPapel) {
    // One query object carries the three statements in turn. An exception from one leaves the hook
    // at once, so the later ones do not run.
    db::Query q(connection);
    // The password travels as a bound value, never in a statement text that an error
    // message could repeat. A server that logs statements with their parameters would
    // still log it: the install turns parameter logging off for the station logins (see
    // the database documentation for what the DBA must keep that way).
    q.setSql(database::statementSql(QStringLiteral("SetRoleNorvaUser")));
    q.paramByName(QStringLiteral("senha")).setAsString(senhaPapel);
    q.execSql();
    q.setSql(database::statementSql(QStringLiteral("SetNlsParameters")));
    q.execSql();
    q.setSql(database::statementSql(QStringLiteral("SetEmpresa")));
    q.paramByName(QStringLiteral("empresa"))
        .setAsFloat(defaultCompanyOf(connection.paramValue(QStringLiteral("DEFAULT COMPANY"))));
    q.execSql();
}

// Changes the current session only. On a connection set up by this module, a reconnect runs the
// hook again and goes back to the default company.
void TDataModule_Library::SetEmpresa(db::Connection& base, double codigo_empresa) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("SetEmpresa")));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSql();
}

} // namespace library
