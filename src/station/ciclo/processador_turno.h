#pragma once

#include "platform/db/variant.h"
#include "station/ciclo/resultado_caixa.h"

#include <QString>

namespace station {

struct CamposLeitura;

// What one turn came to, for the frame of the cycle: it answers a "Torfresma" controller
// ("200: Transação OK" or "400: " + the error) and posts the window's refresh.
// A box booked whose label then failed has both: the frame answers "200" for the booking
// and "400: " + the label error for the rejection that follows.
struct ResultadoTurno {
    // The box was booked (entry lot and "Gerado Lote Entrada" row).
    bool aceita = false;
    // The box's error text when the turn ended through the rejection (the final vERRO).
    QString erro;
    // What became of the box, as its production-log row says; `quando` and the line are
    // completed by the frame when the processor leaves them empty.
    ResultadoCaixa caixa;
};

// The checks and recording of one box: the seam between the frame of the cycle (waiting,
// turns, failure handler, exit) and the production rules. The frame resets the reading
// fields, takes a reading, logs it and posts the synchronisation (checks 1 and 2); this
// runs the rest of the turn on the reading thread.
class ProcessadorTurno {
public:
    virtual ~ProcessadorTurno() = default;

    // The processor's part of the per-box reset.
    virtual void ZeraVariaveis() = 0;
    // Set by the start transition before the run starts.
    virtual void setUtilizaRendimento(const db::Variant& valor) = 0;
    virtual void setIdioma(double idioma) = 0;

    // Called when campos.FRetorno or campos.vERRO is not empty: the checks from check 3
    // on (when a reading is present), then the recording of an accepted box or the
    // rejection of the box with campos.vERRO. Unexpected failures raise; the frame's
    // failure handler records them.
    virtual ResultadoTurno processar(CamposLeitura& campos) = 0;
};

} // namespace station
