/*
 * Opens one libpq connection and prepares it for the library that will share it. The constructor
 * either leaves a working connection or throws, and the destructor closes it, so code that borrows
 * handle() must be done before the object goes. The statements with parameters pass through
 * exec(), which turns a server error into a HostError.
 */
#include "host_session.h"

#include <libpq-fe.h>
#include <vector>

HostSession::HostSession(const QString& connectionString) {
    handle_ = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(handle_) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(handle_);
        // libpq hands out a connection object even when connecting fails, and a constructor that
        // throws gets no destructor call, so it is released here, after its message was copied.
        PQfinish(handle_);
        handle_ = nullptr;
        throw HostError("cannot open the database session: " + message);
    }
}

HostSession::~HostSession() {
    if (handle_)
        PQfinish(handle_);
}

void HostSession::prepareSession(double company) {
    const QByteArray rolePassword = qgetenv("STATION_ROLE_PASSWORD");
    if (!rolePassword.isEmpty())
        exec("select norva.set_role_norva_user($1)", {rolePassword});
    exec("select norva.set_nls_parameters()");
    exec("select norva.pkg_norva__set_empresa($1)", {QByteArray::number(company, 'g', 15)});
}

int HostSession::backendPid() const {
    return PQbackendPID(handle_);
}

void HostSession::exec(const char* sql, const QList<QByteArray>& params) {
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    // The values are borrowed from params, which outlives the call. They travel as text, and the
    // server works out their types.
    PGresult* r =
        PQexecParams(handle_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(r);
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    // Both outcomes count as success: an insert returns no rows, while a select that calls a
    // function does.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw HostError(message);
}

void HostSession::writeParameterRows(int language, double defaultCompany) {
    const QList<QPair<QByteArray, QByteArray>> rows{
        {"SERVER NAME", QByteArray("dbname=") + PQdb(handle_)},
        {"USER NAME", PQuser(handle_)},
        {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"LANGUAGE", QByteArray::number(language)},
        {"DEFAULT COMPANY", QByteArray::number(defaultCompany, 'g', 15).replace('.', ',')},
    };
    int position = 0;
    for (const auto& [name, value] : rows) {
        // n_value numbers the rows from 1 to 5, which records their order in the table.
        exec("insert into norva.norva_session(name, c_value, n_value) values ($1, $2, $3)",
             {"*BDE*" + name, value, QByteArray::number(++position)});
    }
}

int HostSession::parameterRowCount() const {
    PGresult* r =
        PQexec(handle_, "select count(*) from norva.norva_session where name like '*BDE*%'");
    // -1 tells a failed query from a count of zero.
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return n;
}
