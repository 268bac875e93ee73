#pragma once

#include "platform/db/connection.h"
#include "station/ciclo/resultado_caixa.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <map>
#include <vector>

namespace station {

// Boxes of one span (a day, a shift) by what became of them.
struct TotaisCaixas {
    int registradas = 0;
    int rejeitadas = 0;
    // Rejected boxes that are samples (ERROR_0020); counted among the rejected too.
    int amostras = 0;
    // Rejected boxes by error code ("0008"); rows without a code under "".
    std::map<QString, int> rejeitadasPorCodigo;

    int total() const { return registradas + rejeitadas; }
    // A production-log row's message, as the row counts.
    void contar(const QString& mensagem, int caixas = 1);
};

// The counts of a line's day and current shift, kept from the cycle's results as they
// come: the day is read from the database once (`iniciarDia`) and never again, so a box
// costs the same at the end of the day as at its start. A result of another calendar day
// starts that day's counts at zero; one past the shift's end starts the next shift.
class ContagemCaixas {
public:
    // Shifts begin at these times of day, in order (an empty list: the day is one shift).
    explicit ContagemCaixas(std::vector<QTime> iniciosTurno = {});

    // The day's counts as the production log held them when the station started; the
    // shift's are those of the rows since the shift began (`turno`).
    void iniciarDia(const QDate& dia, const TotaisCaixas& doDia, const TotaisCaixas& doTurno,
                    const QDateTime& agora);
    void registrar(const ResultadoCaixa& resultado);

    QDate dia() const { return dia_; }
    const TotaisCaixas& totaisDia() const { return doDia_; }
    const TotaisCaixas& totaisTurno() const { return doTurno_; }
    // When the current shift began.
    QDateTime inicioTurno() const { return inicioTurno_; }
    // The start of the shift that `quando` falls in.
    QDateTime inicioDoTurno(const QDateTime& quando) const;

private:
    std::vector<QTime> iniciosTurno_;
    QDate dia_;
    QDateTime inicioTurno_;
    TotaisCaixas doDia_;
    TotaisCaixas doTurno_;
};

// The day's and the shift's counts of a line (0: every line) as the production log holds
// them now: one statement over the day's rows (ContagemDia). Raises when the database does.
void lerContagemDia(db::Connection& base, ContagemCaixas& contagem, const QDate& dia,
                    double idLinhaProducao, const QDateTime& agora);

// Where the plant's shifts begin, from the shifts setting ("06:00-14:00;14:00-22:00;...",
// see turnosDaPlanta); a setting that does not read gives the default shifts.
std::vector<QTime> iniciosTurno(const QString& turnos);

} // namespace station
