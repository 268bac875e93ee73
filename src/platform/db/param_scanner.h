#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with named parameters (":name") rewritten for the server's positional
// placeholders ("$1"). A name used several times is one parameter; names compare without
// regard to letter case. Quoted text, quoted identifiers, comments, dollar-quoted bodies,
// "::" casts and ":=" assignments are left alone.
struct ScannedStatement {
    QString text;
    QStringList names; // in order of first use, spelled as first written
};

ScannedStatement scanParameters(const QString& sql);

} // namespace db
