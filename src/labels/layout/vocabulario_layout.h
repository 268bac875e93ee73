#pragma once

#include "labels/parametros_etiqueta.h"
#include "labels/registro/etiqueta.h"

#include <QString>
#include <functional>
#include <vector>

namespace labels {

class ContextoEtiqueta;

// The two kinds of label layout, which are offered slightly different parameters.
enum class EstradaLayout {
    Modelo,      // ZPL template layouts, filled by ImprimirLayout
    ListaCampos, // field-list layouts, rendered into a label file
};

// A date without its time, bound only on the field-list road.
inline constexpr int ftDate = 9;

// The label's values under the fixed parameter names a layout's data statement may use,
// in the vocabulary's order, for the names `nomeado` accepts (values that need a look-up
// are looked up only then).
std::vector<TParametrosEtiqueta>
parametrosDoLayout(const ContextoEtiqueta& contexto, EstradaLayout estrada,
                   const std::function<bool(const QString& nome)>& nomeado);
// The same for a request outside a label run (a preview).
std::vector<TParametrosEtiqueta>
parametrosDoLayout(db::Connection& base, const TEtiqueta& etq, int quantidadeEtiquetasInternas,
                   EstradaLayout estrada, const std::function<bool(const QString& nome)>& nomeado);

} // namespace labels
