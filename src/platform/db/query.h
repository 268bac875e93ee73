#pragma once

#include "platform/db/connection.h"
#include "platform/db/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// A named parameter of a query. Its type comes from the first typed binding.
class Param {
public:
    explicit Param(QString name)
        : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    ParamType type() const { return type_; }
    const Variant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    void setAsString(const QString& v) { set(ParamType::String, v); }
    void setAsInteger(qint64 v) { set(ParamType::Integer, v); }
    void setAsFloat(double v) { set(ParamType::Float, v); }
    void setAsDate(const QDate& v) { set(ParamType::Date, v); }
    void setAsDateTime(const QDateTime& v) { set(ParamType::DateTime, v); }
    void setAsBoolean(bool v) { set(ParamType::Boolean, v); }
    void setAsBlob(const QByteArray& v) { set(ParamType::Blob, Variant::fromBytes(v)); }
    // A value whose kind picks the type, as assigning a variant does.
    void setValue(const Variant& v);
    // Null, keeping the type already chosen.
    void clear() { value_ = Variant(); }

private:
    void set(ParamType type, const Variant& v) {
        type_ = type;
        value_ = v;
    }

    QString name_;
    ParamType type_ = ParamType::Unknown;
    Variant value_;
};

// A field of the current row. Reads of a null field give 0, "" or an invalid date;
// isNull() tells them apart.
class Field {
public:
    Field(QString name, Variant value)
        : name_(std::move(name))
        , value_(std::move(value)) {}

    const QString& fieldName() const { return name_; }
    const Variant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    double asFloat() const { return value_.toFloat(); }
    qint64 asInteger() const { return value_.toInteger(); }
    QString asString() const { return value_.toString(); }
    QDateTime asDateTime() const { return value_.toDateTime(); }
    QDate asDate() const { return value_.toDate(); }
    QByteArray asBytes() const { return value_.toBytes(); }

private:
    QString name_;
    Variant value_;
};

// A statement with named parameters on the connection it is given. open() runs it and
// fetches every row under the connection's lock; the rows are then read without it.
class Query {
public:
    explicit Query(Connection& connection)
        : connection_(&connection) {}
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const { return *connection_; }
    void setConnection(Connection& connection);

    // Planned by the server for every run with the values bound (see
    // Connection::execute), instead of once per session.
    void setPlanoPorExecucao(bool sim) { planoPorExecucao_ = sim; }

    void setSql(const QString& sql);
    void addSql(const QString& line);
    const QString& sql() const { return sql_; }

    int paramCount() const { return int(params_.size()); }
    Param& param(int index) { return params_.at(index); }
    // Throws db::Error when the statement has no such parameter.
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    void open();
    void execSql();
    void close();
    bool active() const { return active_; }

    bool eof() const { return !active_ || current_ >= result_.rowCount(); }
    bool isEmpty() const { return result_.rowCount() == 0; }
    void first() { current_ = 0; }
    void next();
    int recordCount() const { return result_.rowCount(); }
    int recNo() const { return int(current_) + 1; }
    void moveTo(int recNo);
    qint64 rowsAffected() const { return result_.rowsAffected(); }

    int fieldCount() const { return result_.columnCount(); }
    QStringList fieldNames() const { return result_.fieldNames(); }
    // Case-insensitive; throws db::Error for an unknown field.
    Field fieldByName(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(int index) const;
    // Every row of the last open, for a reader that walks them by column index (a grid).
    const ResultSet& rows() const { return result_; }

    // For a db::Batch that sends the statement with others: its text with positional
    // placeholders and the values bound now, then the rows it got, taken as open() or
    // execSql() takes them.
    const QString& positionalSql() const { return positionalSql_; }
    bool planoPorExecucao() const { return planoPorExecucao_; }
    std::vector<BoundParam> boundParams() const;
    void takeResult(Connection& connection, ResultSet rows, bool expectRows);

private:
    void run(bool expectRows);
    int fieldIndex(const QString& name) const { return result_.columnOf(name); }

    Connection* connection_;
    bool planoPorExecucao_ = false;
    QString sql_;
    QString positionalSql_;
    std::vector<Param> params_;
    ResultSet result_;
    int current_ = 0;
    bool active_ = false;
    Connection* registeredWith_ = nullptr;
};

} // namespace db
