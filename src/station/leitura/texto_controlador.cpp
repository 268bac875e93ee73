#include "station/leitura/texto_controlador.h"

#include "platform/os/trim.h"

namespace station {

namespace {
bool textoNovo(const Recepcao& r, QString Recepcao::*campo) {
    const QString texto = platform::trim(r.*campo);
    return !texto.isEmpty() && texto != r.vControleValor;
}
} // namespace

std::optional<QString> tomarTextoControlador(StationContext& contexto, std::stop_token parada,
                                             QString Recepcao::*campo) {
    for (;;) {
        if (!contexto.aguardarRecepcao(parada,
                                       [campo](const Recepcao& r) { return textoNovo(r, campo); }))
            return std::nullopt;
        // Compared and taken under the one lock, so a text replaced in between is judged
        // afresh rather than taken half-checked.
        auto tomado = contexto.comRecepcao([campo](Recepcao& r) -> std::optional<QString> {
            if (!textoNovo(r, campo))
                return std::nullopt;
            r.vControleValor = platform::trim(r.*campo);
            return r.vControleValor;
        });
        if (tomado)
            return tomado;
    }
}

} // namespace station
