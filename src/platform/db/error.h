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

// A value that cannot be read in the asked type (text that is not a number, a null date...).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace db
