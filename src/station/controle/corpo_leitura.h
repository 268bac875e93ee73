#pragma once

#include "platform/db/variant.h"
#include "station/ciclo/resultado_caixa.h"

#include <QString>
#include <functional>
#include <stop_token>

namespace station {

// The body of one station run: what the reading thread does, and what the station's start
// and stop transitions ask of it. Made in the main thread (devices opened there), run on
// the reading thread by its `ExecucaoEstacao`, which owns it and outlives every use of it.
class CorpoLeitura {
public:
    virtual ~CorpoLeitura() = default;

    // Main thread, before the run starts (the start transition).
    virtual void ZeraVariaveisThread() = 0;
    virtual void setUtilizaRendimento(const db::Variant& valor) = 0;
    virtual void setIdioma(double idioma) = 0;
    // Supplier of the line's automation ("Asuan", "Aplipack", "Torfresma" or another).
    virtual QString vEsteira() const = 0;
    // Main thread: the stop transition, before the stop request: the run must end now. Its
    // devices close when it returns, after the turn in progress has recorded its box.
    virtual void DesconectarThread() = 0;
    // Main thread: writes a text to an item of the conveyor controller (98 is the
    // station-ready item); other lines ignore it.
    virtual void EscreverItem(int numero, const QString& texto) = 0;

    // Any thread: the run must end now rather than after the turn in progress (the
    // operator's stop, the window closing, the process ending): a wait inside the turn
    // closes at once with what it has, and the turn still records its box.
    virtual void InterromperTurno() {}

    // The reading thread. Returns when the token asks it to or when a failure ended the
    // run; what escapes it is recorded by the run as a failure of the station.
    virtual void Execute(std::stop_token parada) = 0;

    // Main thread, before the run starts: hears of every production-log row the run writes
    // for a box, on the reading thread, once the row is committed.
    using PublicacaoCaixa = std::function<void(const ResultadoCaixa&)>;
    void definirPublicacaoCaixa(PublicacaoCaixa publicacao) { publicacao_ = std::move(publicacao); }

protected:
    void publicarCaixa(const ResultadoCaixa& resultado) const {
        if (publicacao_)
            publicacao_(resultado);
    }

private:
    PublicacaoCaixa publicacao_;
};

} // namespace station
