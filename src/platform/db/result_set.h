#pragma once

#include "platform/db/variant.h"

#include <QStringList>
#include <memory>
#include <vector>

struct pg_result;

namespace db {

// What a statement hands back: the rows as the server sent them, fetched while the
// connection was locked and read afterwards without it. A field becomes a Variant only when
// it is read, so a caller that shows a few rows of thousands pays for those few. Copies
// share the rows, which never change: a copy outlives the query that fetched them.
// What a column holds, by its server type, for callers that format kinds differently.
enum class ColumnType { Number, Text, Date, DateTime, Other };

class ResultSet {
public:
    ResultSet() = default;
    // Takes the result over; rowsAffected is what the statement reported.
    ResultSet(pg_result* result, qint64 rowsAffected);

    int rowCount() const { return rows_; }
    int columnCount() const { return int(fieldNames_.size()); }
    const QStringList& fieldNames() const { return fieldNames_; }
    // The column of a field name compared without regard to case, or -1.
    int columnOf(const QString& name) const;
    ColumnType columnType(int column) const;
    qint64 rowsAffected() const { return rowsAffected_; }

    bool isNull(int row, int column) const;
    // Null for a null field; rows and columns must be in range.
    Variant value(int row, int column) const;

private:
    std::shared_ptr<const pg_result> result_;
    QStringList fieldNames_;
    std::vector<unsigned int> types_;
    int rows_ = 0;
    qint64 rowsAffected_ = 0;
};

} // namespace db
