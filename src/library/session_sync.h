#pragma once

#include <QStringList>

struct pg_conn;
using PGconn = pg_conn;

namespace library {

class TDataModule_Library;

// The host's hand-over: attach the data module's connection to the host's session, take the driver
// parameters it left in norva.norva_session (and delete them), and select the language.
// A database failure propagates with the steps already done left done.
void sincronizarSessao(TDataModule_Library& dataModule, PGconn* hostHandle);

// "*BDE*" removed everywhere from a parameter row's name, then "name=value".
QString linhaParametro(const QString& name, const QString& value);

// The "LANGUAGE" parameter as an index; 1 when missing or not an integer.
int idiomaDosParametros(const QString& value);

} // namespace library
