#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

struct pg_conn;
using PGconn = pg_conn;

// The host's own database session and the parameter rows it leaves for the library.
class HostSession {
public:
    // Opens the session from a libpq connection string; empty uses the PG* environment.
    explicit HostSession(const QString& connectionString);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    PGconn* handle() const { return handle_; }
    int backendPid() const;

    // What the suite's host does on its session after logging in: enables the suite's role
    // with the role password (from STATION_ROLE_PASSWORD; skipped when unset, for a login
    // that already has the rights), sets the session's date and number formats and makes
    // `company` the current company.
    void prepareSession(double company);

    // Writes the "*BDE*" rows: the driver parameters of this session (never its
    // password), "LANGUAGE" and "DEFAULT COMPANY", in that order.
    void writeParameterRows(int language, double defaultCompany);
    int parameterRowCount() const;

private:
    void exec(const char* sql, const QList<QByteArray>& params = {});

    PGconn* handle_ = nullptr;
};

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
