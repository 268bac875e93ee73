/*
 * Gathers the figures of one shift of a line. The shift's clock times are placed on the production
 * day, one statement is run over that window, and its rows are split into the totals and the
 * rejection list. The hourly rate is worked out last, from the accepted count.
 */
#include "station/estatistica/estatistica_turno.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"

#include <algorithm>

namespace station {

EstatisticaTurno lerEstatisticaTurno(db::Connection& base, double idLinhaProducao,
                                     const Turno& turno, const QDate& dia, const QDateTime& agora) {
    EstatisticaTurno e;
    e.turno = turno;
    e.inicio = turno.inicioNoDia(dia);
    e.fim = turno.fimNoDia(dia);

    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("Q_EstatisticaTurno")));
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao);
    q.paramByName(QStringLiteral("inicio")).setAsDateTime(e.inicio);
    q.paramByName(QStringLiteral("fim")).setAsDateTime(e.fim);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // A row with a code is one entry of the list, kept in the statement's order. A row with a
        // null code carries the totals, which the continue keeps a coded row from overwriting.
        if (!q.fieldByName(QStringLiteral("codigo")).isNull()) {
            e.rejeitadasPorCodigo.emplace_back(
                q.fieldByName(QStringLiteral("codigo")).asString(),
                int(q.fieldByName(QStringLiteral("rejeitadas")).asInteger()));
            continue;
        }
        e.aceitas = int(q.fieldByName(QStringLiteral("aceitas")).asInteger());
        e.rejeitadas = int(q.fieldByName(QStringLiteral("rejeitadas")).asInteger());
        // A null average stays unset, so it can be told from an average of 0.
        if (const auto f = q.fieldByName(QStringLiteral("peso_liquido_medio")); !f.isNull())
            e.pesoLiquidoMedio = f.asFloat();
        e.pesoLiquidoTotal = q.fieldByName(QStringLiteral("peso_liquido_total")).asFloat();
        e.caixasComNominal = int(q.fieldByName(QStringLiteral("caixas_com_nominal")).asInteger());
        e.sobrepesoTotal = q.fieldByName(QStringLiteral("sobrepeso_total")).asFloat();
        if (const auto f = q.fieldByName(QStringLiteral("sobrepeso_medio")); !f.isNull())
            e.sobrepesoMedio = f.asFloat();
        e.amostras = int(q.fieldByName(QStringLiteral("amostras")).asInteger());
    }
    q.close();

    // A shift not yet begun has no hours; one still running counts the hours so far.
    const QDateTime ate = std::min(agora, e.fim);
    const double horas = e.inicio.secsTo(ate) / 3600.0;
    // 300 accepted boxes in 2.5 hours give 120; before the start the hours are negative and the
    // rate is 0.
    e.caixasPorHora = horas > 0 ? e.aceitas / horas : 0;
    return e;
}

} // namespace station
