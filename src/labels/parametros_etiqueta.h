#pragma once

#include "platform/db/connection.h"
#include "platform/db/variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace labels {

// The station's printer resolution code ("1" 203 dpi, "2" 300 dpi, "3" 600 dpi): its scale
// parameters' in the current company, "1" when it has none.
QString resolucaoImpressoraEstacao(db::Connection& base);

// The dots per millimetre of a resolution code; 8 for a code that names none.
int pontosPorMilimetro(const QString& resolucao);

// The data type codes a label parameter is bound with.
enum TipoDadosParametro : int {
    ftString = 1,
    ftInteger = 3,
    ftFloat = 6,
    ftDateTime = 11,
};

// One named value offered to a layout's data statement.
struct TParametrosEtiqueta {
    QString nome;
    db::Variant valor;
    int tipoDados = ftString;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// The values offered to a template layout's data statement, and the printing of that
// layout. Owns its elements.
class TParametrosEtiquetaList {
public:
    // Sends one filled label (text, destination), raising on failure.
    using EnviarImpressoraFn = std::function<void(const QString& texto, const QString& destino)>;

    TParametrosEtiquetaList(db::Connection& base, EnviarImpressoraFn enviar);

    int Add(std::unique_ptr<TParametrosEtiqueta> valor);
    int Add(const QString& nome, const db::Variant& valor, int tipoDados);
    PParametrosEtiqueta Get(int indice) const { return itens_.at(size_t(indice)).get(); }
    int Count() const { return int(itens_.size()); }
    // The first element whose name equals ParamName, ignoring letter case; null if none.
    PParametrosEtiqueta GetParam(const QString& ParamName) const;

    // Fills the template layout `idLayout` once per row of its data statement (or of
    // `sqlFixa` when given) and sends each label to `portaImpressora`; `resolucao` ("1" 203
    // dpi, "2" 300, "3" 600) overrides the station's. True after the last row; every
    // problem raises with the text the operator is shown, and so does a call that would
    // send no label: another resolution code, a statement without rows, a filled label
    // that is blank.
    bool ImprimirLayout(const QString& portaImpressora, const QString& sqlFixa,
                        const QString& resolucao, double idLayout);
    // The labels ImprimirLayout would send, filled the same way and with the same
    // failures, but neither sent nor stamped as used (a preview).
    std::vector<QString> MontarLayout(const QString& sqlFixa, const QString& resolucao,
                                      double idLayout);

private:
    // Fills the layout row by row and hands each filled label to `etiquetaPronta`.
    void preencherLayout(const QString& sqlFixa, const QString& resolucao, double idLayout,
                         const std::function<void(const QString& etiqueta)>& etiquetaPronta);

    db::Connection& base_;
    EnviarImpressoraFn enviar_;
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

} // namespace labels
