#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace labels {

// One result row of a layout's data statement: column names as the database reports them,
// in select-list order, with their values as text.
using LinhaEtiqueta = std::vector<std::pair<QString, QString>>;

// Fills one copy of a ZPL template with one row. Column by column, on the text as filled
// so far: when "<<NAME>>" occurs with the column's exact letter case, every occurrence in
// any letter case becomes the value; when "<<UNICODE NAME>>" occurs likewise, every
// occurrence becomes the characters of the value read as hexadecimal UTF-16LE. Anything
// else is left as it is; nothing is escaped.
QString preencherModelo(const QString& modelo, const LinhaEtiqueta& linha);

} // namespace labels
