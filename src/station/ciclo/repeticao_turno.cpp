/*
 * Supports a second try of a turn: one part recognises the database failures that permit it, the
 * other copies the turn's starting values and puts them back.
 */
#include "station/ciclo/repeticao_turno.h"

#include "platform/db/error.h"

namespace station {

bool conflitoEntreEstacoes(const std::exception& falha) {
    // The pointer cast yields null for other exception types, which then count as no conflict.
    const auto* erro = dynamic_cast<const db::Error*>(&falha);
    return erro && (erro->sqlState() == u"40P01" || erro->sqlState() == u"40001");
}

InicioTurno::InicioTurno(const CamposLeitura& campos, const ContextoProducao& caixa)
    : vERRO_(campos.vERRO)
    , vLinhaProducao_(campos.vLinhaProducao)
    , vImprimiEtiquetaErro_(campos.vImprimiEtiquetaErro)
    , Peso_Gravar_(campos.Peso_Gravar)
    , numero_op_(campos.numero_op)
    , vIdLoteEntrada_(campos.vIdLoteEntrada)
    , data_producao_(campos.data_producao)
    , caixa_(caixa) {}

// Must mirror the constructor's list: a field missing here would carry the first try's value into
// the second.
void InicioTurno::restaurar(CamposLeitura& campos, ContextoProducao& caixa) const {
    campos.vERRO = vERRO_;
    campos.vLinhaProducao = vLinhaProducao_;
    campos.vImprimiEtiquetaErro = vImprimiEtiquetaErro_;
    campos.Peso_Gravar = Peso_Gravar_;
    campos.numero_op = numero_op_;
    campos.vIdLoteEntrada = vIdLoteEntrada_;
    campos.data_producao = data_producao_;
    caixa = caixa_;
}

} // namespace station
