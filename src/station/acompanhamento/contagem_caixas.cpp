/*
 * Counts boxes as booked or rejected, for the calendar day and for the current shift.
 * lerContagemDia adds up the production log's rows and hands both totals to iniciarDia; from then
 * on registrar adds one result at a time and clears a total when the result's date or shift start
 * differs from the one held. Both paths sort messages through TotaisCaixas::contar and find the
 * shift with inicioDoTurno, so their counts fit together.
 */
#include "station/acompanhamento/contagem_caixas.h"

#include "database/statement_catalog.h"
#include "platform/db/query.h"
#include "station/estatistica/turnos.h"
#include "station/log_categories.h"

#include <QLoggingCategory>
#include <algorithm>
#include <stdexcept>

namespace station {

// Code "0000" is a booked box and anything else, a missing code included, a rejected one. Samples
// are a part of the rejected, so adding amostras to total() would count them twice.
void TotaisCaixas::contar(const QString& mensagem, int caixas) {
    const QString codigo = codigoDaMensagem(mensagem);
    if (codigo == QStringLiteral("0000")) {
        registradas += caixas;
        return;
    }
    rejeitadas += caixas;
    rejeitadasPorCodigo[codigo] += caixas;
    if (codigo == QStringLiteral("0020"))
        amostras += caixas;
}

ContagemCaixas::ContagemCaixas(std::vector<QTime> iniciosTurno)
    : iniciosTurno_(std::move(iniciosTurno)) {
    // inicioDoTurno searches from the end and takes back() as the day's latest start, which needs
    // ascending order.
    std::sort(iniciosTurno_.begin(), iniciosTurno_.end());
}

QDateTime ContagemCaixas::inicioDoTurno(const QDateTime& quando) const {
    if (iniciosTurno_.empty())
        return QDateTime(quando.date(), QTime(0, 0));
    // The last start at or before the time; before the first start of the day the shift
    // is the one that began with the day before's last start.
    const QTime hora = quando.time();
    // With starts at 06:00, 14:00 and 22:00, 15:30 gives 14:00 of the same day and 03:00 gives
    // 22:00 of the day before.
    for (auto it = iniciosTurno_.rbegin(); it != iniciosTurno_.rend(); ++it)
        if (*it <= hora)
            return QDateTime(quando.date(), *it);
    return QDateTime(quando.date().addDays(-1), iniciosTurno_.back());
}

void ContagemCaixas::iniciarDia(const QDate& dia, const TotaisCaixas& doDia,
                                const TotaisCaixas& doTurno, const QDateTime& agora) {
    dia_ = dia;
    doDia_ = doDia;
    doTurno_ = doTurno;
    inicioTurno_ = inicioDoTurno(agora);
}

void ContagemCaixas::registrar(const ResultadoCaixa& resultado) {
    const QDateTime quando =
        resultado.quando.isValid() ? resultado.quando : QDateTime::currentDateTime();
    // Day and shift turn over separately: at midnight the day's counts restart while a shift begun
    // at 22:00 goes on counting.
    if (quando.date() != dia_) {
        dia_ = quando.date();
        doDia_ = {};
    }
    const QDateTime turno = inicioDoTurno(quando);
    if (turno != inicioTurno_) {
        inicioTurno_ = turno;
        doTurno_ = {};
    }
    doDia_.contar(resultado.texto);
    doTurno_.contar(resultado.texto);
}

void lerContagemDia(db::Connection& base, ContagemCaixas& contagem, const QDate& dia,
                    double idLinhaProducao, const QDateTime& agora) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("ContagemDia")));
    q.paramByName(QStringLiteral("data_criacao")).setAsDate(dia);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao);
    // The same function later decides in registrar whether the shift has changed, so the next box
    // of this shift adds to these counts.
    q.paramByName(QStringLiteral("inicio_turno")).setAsDateTime(contagem.inicioDoTurno(agora));
    q.open();
    TotaisCaixas doDia;
    TotaisCaixas doTurno;
    for (q.first(); !q.eof(); q.next()) {
        const QString mensagem = q.fieldByName(QStringLiteral("mensagem")).asString();
        doDia.contar(mensagem, int(q.fieldByName(QStringLiteral("caixas")).asInteger()));
        const int turno = int(q.fieldByName(QStringLiteral("caixas_turno")).asInteger());
        // A row with no boxes in the shift is skipped, as counting it would leave a zero entry in
        // rejeitadasPorCodigo.
        if (turno > 0)
            doTurno.contar(mensagem, turno);
    }
    q.close();
    // Set only once all rows are read, so a query that raises leaves the counts as they were.
    contagem.iniciarDia(dia, doDia, doTurno, agora);
}

std::vector<QTime> iniciosTurno(const QString& turnos) {
    std::vector<Turno> daPlanta;
    try {
        daPlanta = turnosDaPlanta(turnos);
    } catch (const std::invalid_argument& e) {
        // The counts must go on: a setting that does not read gives the default shifts,
        // as the statistics report names the entry that is wrong.
        qCWarning(lcControl).noquote() << "station/shifts:" << e.what();
        daPlanta = turnosDaPlanta({});
    }
    std::vector<QTime> inicios;
    for (const Turno& turno : daPlanta)
        inicios.push_back(turno.inicio);
    return inicios;
}

} // namespace station
