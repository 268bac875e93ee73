#pragma once

#include <QString>
#include <optional>

namespace rules {

// One box as the line equipment gave it, cut into its fields once, where it comes in.
//
// The station text is the plant's fixed-width record of a box: product code (positions
// 1-9), pre-label (10-19), temperature (20), line type (21), one free position, pieces
// (23-24), one free position, then the gross weight in grams followed by "g". Equipment
// that sends that text has it cut here; equipment that gives the values apart has them set
// directly and the text written once from them, for the production log and the controller.
struct LeituraCaixa {
    // The text the production log keeps (string_plc); empty when no box was read.
    QString texto;
    // Index (from 0) in `texto` of its first character outside printable ASCII. Equipment
    // writes printable ASCII only: such a character is noise.
    std::optional<qsizetype> ruido;
    // The product code's number; nothing when its field is blank or not a number.
    std::optional<double> produto;
    // The pre-label, temperature, line type and pieces fields as they were read.
    QString preEtiqueta;
    QString temperatura;
    QString tipoLinha;
    QString pecas;
    // The weight field as read (without its "g") and its value in grams; nothing when it
    // is not a number.
    QString peso;
    std::optional<double> gramas;

    bool vazia() const { return texto.isEmpty(); }
};

// A station text cut into its fields. Positions past the end give empty fields; a blank
// number field reads as 0, as the plant's conversions read it.
LeituraCaixa lerTextoEstacao(const QString& texto);

// A reader's pre-label packet (the first 25 positions of the station text) with the
// scale's weight in grams: the weight is appended to the text as the station writes it.
LeituraCaixa lerPacoteComPeso(const QString& pacote, double gramas);

// The values of a controller that sends them apart: product code, pre-label (written in
// ten positions, zero-filled on the left), temperature, line type, the three positions
// 22-24 (the last two are the pieces) and the gross weight in grams.
struct ValoresCaixa {
    qint64 produto = 0;
    QString preEtiqueta;
    QString temperatura;
    QString tipoLinha;
    QString posicoes22a24;
    double gramas = 0;
};
LeituraCaixa comporLeitura(const ValoresCaixa& valores);

} // namespace rules
