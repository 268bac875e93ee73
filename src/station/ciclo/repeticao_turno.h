#pragma once

#include "station/ciclo/contexto_producao.h"
#include "station/leitura/campos_leitura.h"

#include <exception>

namespace station {

// Stations that share lots and orders can meet in the database: the server then ends
// one transaction with a deadlock or a serialization failure and rolls it back whole.
// Nothing of the turn was kept, so the turn may run once more as it came.
bool conflitoEntreEstacoes(const std::exception& falha);

// What the checks of a turn change in the reading fields and the box, taken before the
// first try and put back before the second.
class InicioTurno {
public:
    InicioTurno(const CamposLeitura& campos, const ContextoProducao& caixa);
    void restaurar(CamposLeitura& campos, ContextoProducao& caixa) const;

private:
    QString vERRO_;
    qint32 vLinhaProducao_;
    qint32 vImprimiEtiquetaErro_;
    double Peso_Gravar_;
    QString numero_op_;
    double vIdLoteEntrada_;
    db::Variant data_producao_;
    ContextoProducao caixa_;
};

} // namespace station
