#pragma once

#include <QDateTime>
#include <QString>

namespace station {

// What became of one box's label.
enum class EtiquetaCaixa {
    // None was asked for (a rejected box on a line without error labels, a run stopped
    // before the error label).
    Nenhuma,
    // The booked box's label came out.
    Impressa,
    // The booked box's label did not come out: the booking was taken back (ERROR_9992).
    Falhou,
    // The rejected box's error label was asked for and came out.
    ErroImpressa,
    // The rejected box's error label was asked for and did not come out.
    ErroFalhou,
};

// What became of one box: the one production-log row the station wrote for it, with what
// the cycle knew of the box. Published after each box's turn; the journal, the day's
// counts and the window's panel read it.
struct ResultadoCaixa {
    // Booked ("Gerado Lote Entrada") or rejected with an error code.
    bool registrada = false;
    // The four digits of the error code ("0008"); "0000" for a booked box; empty for a
    // message that carries no code.
    QString codigo;
    // The production-log row's message as written: "Gerado Lote Entrada" or the error text.
    QString texto;
    // The pre-label read from the box, as digits without leading zeros; empty when none
    // was read.
    QString preEtiqueta;
    // The product code of the reading; empty when none was read.
    QString produto;
    // Net weight in kilograms once the tare was taken off; the weight read before that
    // when the box was rejected earlier; 0 when none was read.
    double pesoLiquido = 0;
    // The box number of a booked box (also of one whose label then failed); else empty.
    QString numeroCaixa;
    EtiquetaCaixa etiqueta = EtiquetaCaixa::Nenhuma;
    // The production line of the box's pre-label, the station's line when none was found.
    double idLinhaProducao = 0;
    // When the row was written (this computer's clock).
    QDateTime quando;
};

// The code of a production-log message: characters 7 to 10 of the trimmed text when it
// holds "ERROR", "0000" for the booking's message, empty otherwise.
QString codigoDaMensagem(const QString& mensagem);

// A sample box: the cycle took it off the line on purpose (ERROR_0020).
inline bool caixaDeAmostra(const ResultadoCaixa& r) {
    return r.codigo == QStringLiteral("0020");
}

} // namespace station
