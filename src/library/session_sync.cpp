#include "library/session_sync.h"

#include "database/statement_catalog.h"
#include "library/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace library {

QString linhaParametro(const QString& name, const QString& value) {
    QString cleaned = name;
    cleaned.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
    return cleaned + u'=' + value;
}

int idiomaDosParametros(const QString& value) {
    bool ok = false;
    const int index = value.trimmed().toInt(&ok);
    return ok ? index : 1;
}

void sincronizarSessao(TDataModule_Library& dataModule, PGconn* hostHandle) {
    db::Connection& database = dataModule.Database1();
    database.closeDatasets();
    database.close();
    database.attach(hostHandle);

    QStringList lines;
    {
        db::Query q(database);
        q.setSql(database::statementSql(QStringLiteral("ParametrosSessao")));
        q.open();
        for (; !q.eof(); q.next())
            lines << linhaParametro(q.fieldByName(QStringLiteral("name")).asString(),
                                    q.fieldByName(QStringLiteral("c_value")).asString());
        q.close();
        q.setSql(database::statementSql(QStringLiteral("ApagaParametrosSessao")));
        q.execSql();
        // Parameter rows and key lists of sessions that ended without cleaning up (a host
        // that crashed) would otherwise stay for ever.
        q.setSql(database::statementSql(QStringLiteral("PurgaSessoesEncerradas")));
        q.execSql();
    }

    // The parameter list of a connection changes only while it is closed.
    database.close();
    database.setParams(lines);
    database.attach(hostHandle);

    dataModule.siLangDispatcher_Main().setActiveLanguage(
        idiomaDosParametros(database.paramValue(QStringLiteral("LANGUAGE"))));
}

} // namespace library
