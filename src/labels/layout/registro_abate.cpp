#include "labels/layout/registro_abate.h"

#include "platform/db/query.h"

namespace labels {

namespace {

const QString kRegistro = QStringLiteral("  from norva_pec.registro_abate r\n"
                                         " where substr(r.cracha, 1, 4) = substr(:cracha, 1, 4)\n"
                                         "   and r.data_abate = :data_abate\n"
                                         "   and r.codigo_empresa = :codigo_empresa");

} // namespace

void MarcarRegistroAbate(const TEtiqueta& etiqueta, const QString& databaseName) {
    db::Query q(databaseName);
    if (etiqueta.seta2ViaImpressa) {
        // One statement: the second-copy mark on registrations already printed, else the
        // printed mark.
        q.setSql(
            QStringLiteral("with segunda as (\n"
                           "  update norva_pec.registro_abate s\n"
                           "     set segunda_via = 1, usuario_segunda_via = trim(session_user)\n"
                           "   where s.id_registro_abate in (select r.id_registro_abate\n%1\n"
                           "                                   and coalesce(r.imprimiu, 0) = 1)\n"
                           "  returning 1)\n"
                           "update norva_pec.registro_abate p set imprimiu = 1\n"
                           " where p.id_registro_abate in (select r.id_registro_abate\n%1)\n"
                           "   and not exists (select 1 from segunda)")
                .arg(kRegistro));
    } else {
        q.setSql(QStringLiteral("update norva_pec.registro_abate p set imprimiu = 1\n"
                                " where p.id_registro_abate in (select r.id_registro_abate\n%1)")
                     .arg(kRegistro));
    }
    q.paramByName(QStringLiteral("cracha")).setAsString(etiqueta.cracha);
    db::Param& data = q.paramByName(QStringLiteral("data_abate"));
    data.setAsDate(etiqueta.dataAbate.toDate());
    if (etiqueta.dataAbate.isNull())
        data.clear();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(etiqueta.codigoEmpresa.toFloat());
    q.execSql();
}

} // namespace labels
