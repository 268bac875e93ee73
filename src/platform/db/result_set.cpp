/*
 * Owns a libpq result and reads fields from it on demand. Column names, type OIDs and the row
 * count are copied out once at construction; each value is decoded from the server's text when
 * asked for.
 */
#include "platform/db/result_set.h"

#include "platform/db/value_codec.h"

#include <libpq-fe.h>

namespace db {

ResultSet::ResultSet(pg_result* result, qint64 rowsAffected)
    : result_(result, [](const pg_result* r) { PQclear(const_cast<pg_result*>(r)); })
    , rowsAffected_(rowsAffected) {
    // A null result leaves no columns and no rows.
    if (!result)
        return;
    const int columns = PQnfields(result);
    types_.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        fieldNames_.append(QString::fromUtf8(PQfname(result, c)));
        types_.push_back(PQftype(result, c));
    }
    rows_ = PQntuples(result);
}

int ResultSet::columnOf(const QString& name) const {
    for (qsizetype i = 0; i < fieldNames_.size(); ++i) {
        // When a join returns two columns named "id", the first one wins; the other is reachable
        // only by index.
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

ColumnType ResultSet::columnType(int column) const {
    return columnTypeOf(types_.at(size_t(column)));
}

bool ResultSet::isNull(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0;
}

Variant ResultSet::value(int row, int column) const {
    // libpq gives an empty string for a null field, so without this test null and empty text would
    // look the same.
    if (isNull(row, column))
        return {};
    return decodeValue(types_[column], PQgetvalue(result_.get(), row, column),
                       PQgetlength(result_.get(), row, column));
}

} // namespace db
