/*
 * Translates between supplier names and equipment kinds through one table searched in both
 * directions, so a new supplier needs a single row to work both ways.
 */
#include "station/leitura/tipo_equipamento.h"

#include <array>
#include <utility>

namespace station {

namespace {
const std::array<std::pair<TipoEquipamento, const char16_t*>, 3> kFornecedores{{
    {TipoEquipamento::Aplipack, u"Aplipack"},
    {TipoEquipamento::Torfresma, u"Torfresma"},
    {TipoEquipamento::Asuan, u"Asuan"},
}};
} // namespace

TipoEquipamento tipoEquipamento(const QString& fornecedor) {
    for (const auto& [tipo, nome] : kFornecedores)
        if (fornecedor == QStringView(nome))
            return tipo;
    // An empty name, or one in another letter case, ends here too.
    return TipoEquipamento::LeitorBalanca;
}

QString nomeFornecedor(TipoEquipamento tipo) {
    for (const auto& [outro, nome] : kFornecedores)
        if (outro == tipo)
            return QString::fromUtf16(nome);
    return {};
}

} // namespace station
