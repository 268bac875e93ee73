/*
 * Keeps the session and settings and picks the operator message sink.
 */
#include "library/servicos.h"

namespace library {

Servicos::Servicos(db::Connection& conexao, StationSettings configuracao)
    : conexao_(conexao)
    , configuracao_(std::move(configuracao)) {}

platform::OperatorMessages& Servicos::mensagens() const {
    // Acquire pairs with the exchange's release, making the sink's prior setup visible to this
    // thread.
    platform::OperatorMessages* sink = mensagens_.load(std::memory_order_acquire);
    return sink ? *sink : registro_;
}

platform::OperatorMessages* Servicos::definirMensagens(platform::OperatorMessages* sink) {
    return mensagens_.exchange(sink, std::memory_order_acq_rel);
}

} // namespace library
