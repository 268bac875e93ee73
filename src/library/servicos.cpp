#include "library/servicos.h"

namespace library {

Servicos::Servicos(db::Connection& conexao, const StationSettings& configuracao)
    : conexao_(conexao)
    , configuracao_(configuracao) {}

} // namespace library
