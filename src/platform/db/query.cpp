/*
 * Runs a statement with named parameters and keeps its rows for reading one at a time. Setting the
 * text rewrites the names to positional placeholders and rebuilds the parameter list in the same
 * order, so the parameter at index 0 feeds $1. A run, or a result handed over by a batch, first
 * closes the query, then stores the rows and puts the cursor on the first. Only a run that expects
 * rows makes the query active and registers it with the connection, until close() undoes both.
 */
#include "platform/db/query.h"

#include "platform/db/error.h"
#include "platform/db/param_scanner.h"

namespace db {

void Param::setValue(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Null:
        // Only the value goes: after setAsInteger(5), a null still leaves the type Integer.
        clear();
        return;
    case Variant::Kind::Boolean:
        set(ParamType::Boolean, v);
        return;
    case Variant::Kind::Integer:
        set(ParamType::Integer, v);
        return;
    case Variant::Kind::Float:
        set(ParamType::Float, v);
        return;
    case Variant::Kind::Text:
        set(ParamType::String, v);
        return;
    case Variant::Kind::Date:
        set(ParamType::Date, v);
        return;
    case Variant::Kind::DateTime:
        set(ParamType::DateTime, v);
        return;
    case Variant::Kind::Bytes:
        set(ParamType::Blob, v);
        return;
    }
}

Query::~Query() {
    close();
}

void Query::setConnection(Connection& connection) {
    // Closing comes first so that the query leaves the register of the connection it was opened
    // on.
    close();
    connection_ = &connection;
}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    const ScannedStatement scanned = scanParameters(sql);
    positionalSql_ = scanned.text;
    std::vector<Param> params;
    params.reserve(scanned.names.size());
    // "a = :id or b = :ID" scans to one name, and both places become $1. A parameter that is kept
    // also keeps its type and its earlier spelling.
    for (const QString& name : scanned.names) {
        // Values already bound under the same name survive a change of text.
        if (Param* old = findParam(name))
            params.push_back(*old);
        else
            params.emplace_back(name);
    }
    // Replaces the whole list, so a Param reference or pointer obtained before setSql() or
    // addSql() is no longer valid.
    params_ = std::move(params);
}

void Query::addSql(const QString& line) {
    setSql(sql_.isEmpty() ? line : sql_ + u'\n' + line);
}

Param* Query::findParam(const QString& name) {
    for (Param& p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name))
        return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::open() {
    run(true);
}

void Query::execSql() {
    run(false);
}

void Query::run(bool expectRows) {
    // The old rows go before the statement runs: if execute() throws, the query stays closed,
    // empty and unregistered.
    close();
    Connection& c = *connection_;
    std::vector<BoundParam> bound;
    bound.reserve(params_.size());
    for (const Param& p : params_)
        bound.push_back(BoundParam{p.type(), p.value()});
    result_ = c.execute(positionalSql_, bound, planoPorExecucao_);
    current_ = 0;
    // After execSql() the query stays inactive, so eof() is true even if rows came back;
    // rowsAffected() still reads the stored result.
    if (expectRows) {
        active_ = true;
        c.registerDataset(this);
        registeredWith_ = &c;
    }
}

std::vector<BoundParam> Query::boundParams() const {
    std::vector<BoundParam> bound;
    bound.reserve(params_.size());
    for (const Param& p : params_)
        bound.push_back(BoundParam{p.type(), p.value()});
    return bound;
}

void Query::takeResult(Connection& connection, ResultSet rows, bool expectRows) {
    close();
    result_ = std::move(rows);
    current_ = 0;
    if (expectRows) {
        active_ = true;
        connection.registerDataset(this);
        registeredWith_ = &connection;
    }
}

void Query::close() {
    // The connection is remembered at registration because takeResult() may be given another one
    // than connection_.
    if (registeredWith_) {
        registeredWith_->unregisterDataset(this);
        registeredWith_ = nullptr;
    }
    active_ = false;
    result_ = ResultSet();
    current_ = 0;
}

void Query::next() {
    // The cursor may stop one past the last row, the position eof() reports, but goes no further.
    if (current_ < result_.rowCount())
        ++current_;
}

void Query::moveTo(int recNo) {
    // recNo counts from 1. With 10 rows, 3 gives index 2, 0 gives the first row and 50 gives index
    // 10, which is eof.
    current_ = qBound(0, recNo - 1, result_.rowCount());
}

Field Query::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    // Off a row, the field still has its name but a null value.
    const bool onRow = active_ && current_ < result_.rowCount();
    return Field(result_.fieldNames()[index], onRow ? result_.value(current_, index) : Variant());
}

Field Query::fieldByName(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return field(index);
}

} // namespace db
