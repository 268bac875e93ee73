#pragma once

#include "rules/leitura_caixa.h"

#include <QString>
#include <stdexcept>
#include <stop_token>

namespace station {

struct CamposLeitura;

// Raised by the creation of a run's line input when the operator has already been told
// why the station cannot start (no scale configured for the station, for instance): the
// run is not created and nothing more is shown.
class CriacaoCancelada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One kind of line equipment as the reading thread sees it: it waits for the next box and
// reduces what the equipment says about it to the station reading. Built in the main
// thread while the run is created (its devices are opened there), then used by the
// reading thread; the status calls run in the main thread.
class EntradaLinha {
public:
    virtual ~EntradaLinha() = default;

    // Reading thread. Empties campos.vERRO first; returns the box as the equipment gave
    // it, cut into its fields, or an empty reading when there is no new box or a stop was
    // requested while waiting (every wait ends well under a second after the stop). May
    // set campos.vERRO (the reading may then hold the equipment's raw text or the
    // placeholder). Failures that are not the equipment's (database errors) raise.
    virtual rules::LeituraCaixa LeituraEquipamento(std::stop_token parada,
                                                   CamposLeitura& campos) = 0;

    // Main thread, queued by the cycle without waiting: the cycle starts waiting for a box
    // (and after each box), and a reading has arrived.
    virtual void Aguardando() = 0;
    virtual void Sincronizar() = 0;

    // Main thread: closes the equipment's devices or connection (never twice).
    virtual void Desconectar() = 0;
    // Main thread: the run ends and another follows (a restart). Closes like Desconectar,
    // except that connections the line controller made to the station may be left open
    // for the next run, so that a box in flight is not lost with them.
    virtual void Suspender() { Desconectar(); }
    // Reading thread: answers the line controller about the box just handled ("Torfresma"
    // lines); other lines ignore it.
    virtual void ResponderControlador(const QString& resposta) { (void)resposta; }
    // Main thread: writes a value to an item of the conveyor controller (98 is the
    // station-ready item); lines without such a controller ignore it.
    virtual void EscreverItem(int numero, const QString& texto) {
        (void)numero;
        (void)texto;
    }
};

} // namespace station
