/*
 * Keeps one maker per kind of equipment and calls it to build a run's line input; a kind without a
 * usable maker raises an error whose text names the equipment.
 */
#include "station/leitura/fabrica_equipamentos.h"

#include "station/leitura/entrada_linha.h"

#include <stdexcept>

namespace station {

namespace {
QString indisponivel(TipoEquipamento tipo) {
    if (tipo == TipoEquipamento::LeitorBalanca)
        return QStringLiteral("O leitor e a balança não estão disponíveis nesta instalação.");
    return QStringLiteral("A esteira %1 não está disponível nesta instalação.")
        .arg(nomeFornecedor(tipo));
}
} // namespace

FabricaEquipamentos& FabricaEquipamentos::registrar(TipoEquipamento tipo, Criador criador) {
    // A second registration for the same kind replaces the first.
    criadores_[tipo] = std::move(criador);
    return *this;
}

bool FabricaEquipamentos::conhece(TipoEquipamento tipo) const {
    const auto it = criadores_.find(tipo);
    // An empty function counts as not registered, so criar raises its own message instead of
    // std::bad_function_call.
    return it != criadores_.end() && it->second;
}

std::unique_ptr<EntradaLinha> FabricaEquipamentos::criar(TipoEquipamento tipo,
                                                         const OrigemEquipamento& origem) const {
    if (!conhece(tipo))
        throw std::runtime_error(indisponivel(tipo).toStdString());
    return criadores_.at(tipo)(origem);
}

} // namespace station
