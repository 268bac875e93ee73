#pragma once

#include "labels/parametros_etiqueta.h"
#include "labels/preencher_zpl.h"
#include "platform/db/connection.h"

#include <QString>
#include <functional>
#include <vector>

namespace labels {

// A field-list label as the database renders it for one request.
struct RenderListaCampos {
    // The rendered rows; none when the render statement returned none.
    std::vector<LinhaEtiqueta> linhas;
    // A hexadecimal UTF-16LE field was met: the label goes out as one text.
    bool unicode = false;
    // The data statement's parameters with their values ("NOME = valor" and a carriage
    // return each) and how many there are, for the operator when no row came.
    QString parametrosInformados;
    int quantidadeParametros = 0;
};

// The values offered to a data statement, for the names it uses.
using ParametrosDoComando =
    std::function<std::vector<TParametrosEtiqueta>(const std::function<bool(const QString&)>&)>;

// Runs the layout's data statement `sqlDados` for its columns, builds the render
// statement from the layout's fields (telling `montado` whether it is in Unicode mode) and
// runs it with the same values. Raises what the database or the field rules raise.
RenderListaCampos renderizarListaCampos(db::Connection& base, const QString& sqlDados,
                                        double idLayout, const ParametrosDoComando& parametros,
                                        const std::function<void(bool unicode)>& montado = {});

} // namespace labels
