#pragma once

#include "labels/preencher_zpl.h"
#include "platform/db/result_set.h"
#include "platform/db/variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace labels {

// One field of a field-list layout, with the order and kind of its record.
struct CampoLayout {
    double ordemRegistro = 0;
    bool fixo = false;
    QString tipo;
    db::Variant formato;
    db::Variant tamanho;
    QString conteudo;
    bool eliminaEspacoVazio = false;
};

// A column of a layout's data statement as the database reports it.
struct ColunaDados {
    QString nome;
    db::ColumnType tipo;
};

// Builds the statement that renders a field-list layout's fields over its data statement.
// Every constant, mask and width is a bound parameter (valores()); a column named by a
// field is quoted as an identifier, so no layout text can change what the statement does.
class MontagemRender {
public:
    explicit MontagemRender(std::vector<ColunaDados> colunas);

    // The select-list expression of one field, named "X" + record order (+ "UNICODE" for a
    // hexadecimal UTF-16LE field), or nothing for a data column of a type labels do not
    // print. Raises when the field names a column the data statement does not return.
    std::optional<QString> MontarCampoLayout(const CampoLayout& campo);

    // The render statement over `sqlDados` with the expressions made so far.
    QString comando(const QString& sqlDados) const;
    // Whether a hexadecimal UTF-16LE field was met: the label then goes out as one text.
    bool unicode() const { return unicode_; }
    // The parameters the expressions use, with their values (text or integer).
    const std::vector<std::pair<QString, db::Variant>>& valores() const { return valores_; }

private:
    QString vincular(const db::Variant& valor);
    const ColunaDados& coluna(const QString& conteudo) const;

    std::vector<ColunaDados> colunas_;
    QStringList expressoes_;
    std::vector<std::pair<QString, db::Variant>> valores_;
    bool unicode_ = false;
};

// The line a rendered column belongs to: its name up to the first "_".
QString chaveLinha(const QString& nomeColuna);
// The lines of a label file: within each row, consecutive columns with the same line key
// make one line, trimmed; every row starts a new line.
QStringList linhasDoArquivo(const std::vector<LinhaEtiqueta>& linhas);
// The label as one text: every value of every row, hexadecimal UTF-16LE columns decoded.
QString textoUnicode(const std::vector<LinhaEtiqueta>& linhas);

} // namespace labels
