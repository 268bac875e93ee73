#pragma once

#include "labels/geracao/contexto_etiqueta.h"
#include "platform/db/query.h"

namespace labels {

// A statement of a label run, on the run's own database.
class ConsultaEtiqueta : public db::Query {
public:
    ConsultaEtiqueta(const ContextoEtiqueta& contexto, const QString& sql)
        : db::Query(contexto.conexaoThread()) {
        setSql(sql);
    }
};

} // namespace labels
