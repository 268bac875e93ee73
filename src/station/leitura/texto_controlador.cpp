/*
 * Takes the next usable message from a reception queue, sleeping between arrivals and dropping
 * empty or repeated texts as it goes.
 */
#include "station/leitura/texto_controlador.h"

#include "platform/os/trim.h"
#include "station/log_categories.h"

#include <QLoggingCategory>

namespace station {

std::optional<MensagemRecebida> tomarMensagem(StationContext& contexto, std::stop_token parada,
                                              std::deque<MensagemRecebida> Recepcao::*fila,
                                              bool compararComAnterior) {
    for (;;) {
        if (!contexto.aguardarRecepcao(parada,
                                       [fila](const Recepcao& r) { return !(r.*fila).empty(); }))
            return std::nullopt;
        // Compared and taken under the one lock, so a message is judged and taken at once.
        auto tomado = contexto.comRecepcao([&](Recepcao& r) -> std::optional<MensagemRecebida> {
            auto& f = r.*fila;
            // The wait and this step lock separately, so the queue is checked again before front
            // is used.
            if (f.empty())
                return std::nullopt;
            MensagemRecebida m = std::move(f.front());
            // Removed before it is judged, so a rejected message cannot come back on the next turn
            // of the loop.
            f.pop_front();
            m.texto = platform::trim(m.texto);
            if (m.texto.isEmpty())
                return std::nullopt;
            if (compararComAnterior) {
                // Only the last text taken counts: A, A, B, A yields A, B, A.
                if (m.texto == r.vControleValor) {
                    qCInfo(lcControllerText).noquote()
                        << "message identical to the last one taken, ignored:" << m.texto.left(80);
                    return std::nullopt;
                }
                r.vControleValor = m.texto;
            }
            return m;
        });
        // Nothing taken means the message was rejected or gone, so the loop waits again.
        if (tomado)
            return tomado;
    }
}

} // namespace station
