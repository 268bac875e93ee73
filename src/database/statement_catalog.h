#pragma once

#include <QString>
#include <QStringList>

// The station's named statements, one reviewable SQL file each (src/database/sql), compiled
// into the library as resources.
namespace database {

// The SQL text of the statement named like its query component ("Q_Empresa", "MainTable");
// the name compares without regard to letter case. An unknown name throws
// std::invalid_argument: a missing statement is a programming error, not a runtime state.
QString statementSql(const QString& name);

// Every statement name, sorted.
QStringList statementNames();

} // namespace database
