#pragma once

#include "station/leitura/campos_leitura.h"

#include <QString>

namespace db {
class Query;
}

namespace station {

// The pre-label look-up of the line inputs on the thread's scratch query: by number
// ("where  pe.id_pre_etiqueta    = :id_pre_etiqueta") or by alphanumeric identifier
// ("where  pe.id_alfa    = :vIdAlfanumerico").
void prepararPreEtiquetaPorNumero(db::Query& Q_Aux, const QString& numero);
void prepararPreEtiquetaPorIdAlfa(db::Query& Q_Aux, const QString& idAlfa);

// Opens Q_LinhaProducao for campos.vLinhaProducao; false when the line is not among the
// user's active automated lines.
bool abrirLinhaProducao(db::Query& Q_LinhaProducao, const CamposLeitura& campos);

// What the cycle needs of the pre-label row on Q_Aux and the line row on Q_LinhaProducao,
// both current, so that it does not look them up again.
CamposLeitura::PreEtiquetaEncontrada preEtiquetaEncontrada(const db::Query& Q_Aux,
                                                           const db::Query& Q_LinhaProducao);

} // namespace station
