#include "station/leitura/consulta_pre_etiqueta.h"

#include "platform/db/query.h"

#include <QStringList>

namespace station {

namespace {
void prepararPreEtiqueta(db::Query& Q_Aux, const QString& condicao) {
    Q_Aux.close();
    Q_Aux.setSql(QStringList{
        QStringLiteral("select pe.id_pre_etiqueta"), QStringLiteral(", pe.id_linha_producao"),
        QStringLiteral(", pe.amostra"), QStringLiteral(", pe.data_coleta_amostra"),
        QStringLiteral("from norva_pcp.pre_Etiqueta pe"), condicao}
                     .join(u'\n'));
}
} // namespace

void prepararPreEtiquetaPorNumero(db::Query& Q_Aux, const QString& numero) {
    prepararPreEtiqueta(Q_Aux, QStringLiteral("where  pe.id_pre_etiqueta    = :id_pre_etiqueta"));
    Q_Aux.paramByName(QStringLiteral("id_pre_etiqueta")).setAsString(numero);
}

void prepararPreEtiquetaPorIdAlfa(db::Query& Q_Aux, const QString& idAlfa) {
    prepararPreEtiqueta(Q_Aux, QStringLiteral("where  pe.id_alfa    = :vIdAlfanumerico"));
    Q_Aux.paramByName(QStringLiteral("vIdAlfanumerico"))
        .setAsString(idAlfa.isEmpty() ? QStringLiteral("0") : idAlfa);
}

bool abrirLinhaProducao(db::Query& Q_LinhaProducao, const CamposLeitura& campos) {
    Q_LinhaProducao.close();
    Q_LinhaProducao.paramByName(QStringLiteral("id_linha_producao"))
        .setAsInteger(campos.vLinhaProducao);
    Q_LinhaProducao.open();
    return !Q_LinhaProducao.eof();
}

} // namespace station
