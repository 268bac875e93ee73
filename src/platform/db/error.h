#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database server or the client library. `what()` holds the
// server's own message text, which the error window hands to the database for translation.
class Error : public std::runtime_error {
public:
    Error(const QString& message, const QString& sqlState = {})
        : std::runtime_error(message.toStdString())
        , message_(message)
        , sqlState_(sqlState) {}

    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }

private:
    QString message_;
    QString sqlState_;
};

// The session went away under a statement (server restart, network cut, a statement
// that would not end). Whether the statement took effect is unknown, so it is never
// repeated by the library; the next statement runs on a renewed session.
class SessionLost : public Error {
public:
    explicit SessionLost(const QString& detail)
        : Error(QStringLiteral("Conexão com o banco de dados perdida: %1").arg(detail),
                QStringLiteral("08006")) {}
};

// A statement that ran past the configured limit and was cancelled.
class StatementTimeout : public Error {
public:
    explicit StatementTimeout(int seconds)
        : Error(QStringLiteral("O banco de dados não respondeu em %1 s; o comando foi cancelado.")
                    .arg(seconds),
                QStringLiteral("57014")) {}
};

// A value that cannot be read in the asked type (text that is not a number, a null date...).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace db
