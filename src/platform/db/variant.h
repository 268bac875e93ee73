#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace db {

// The value of a field or parameter. Null, 0 and the empty text are three different
// values: the station's rules depend on telling them apart.
class Variant {
public:
    enum class Kind { Null, Boolean, Integer, Float, Text, Date, DateTime, Bytes };

    Variant() = default;
    Variant(bool v)
        : value_(v) {}
    Variant(int v)
        : value_(qint64(v)) {}
    Variant(qint64 v)
        : value_(v) {}
    Variant(double v)
        : value_(v) {}
    Variant(const QString& v)
        : value_(v) {}
    Variant(const char* v)
        : value_(QString::fromUtf8(v)) {}
    Variant(const QDate& v);
    Variant(const QDateTime& v);
    static Variant fromBytes(const QByteArray& bytes);

    Kind kind() const { return Kind(value_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions follow the process's format settings (decimal comma, "dd/mm/yyyy").
    // A text that does not convert raises ConversionError; Null converts to 0, "" or an
    // invalid date, as a database field read does.
    double toFloat() const;
    qint64 toInteger() const;
    bool toBool() const;
    QString toString() const;
    QDateTime toDateTime() const;
    QDate toDate() const;
    QByteArray toBytes() const;

    bool operator==(const Variant& other) const { return value_ == other.value_; }

private:
    struct Bytes {
        QByteArray data;
        bool operator==(const Bytes& o) const { return data == o.data; }
    };
    struct DateOnly {
        QDate date;
        bool operator==(const DateOnly& o) const { return date == o.date; }
    };
    std::variant<std::monostate, bool, qint64, double, QString, DateOnly, QDateTime, Bytes> value_;
};

} // namespace db
