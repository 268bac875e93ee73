#pragma once

#include "platform/db/query.h"

namespace station {

// The reading thread's own copies of the window's queries (same statements, bound to the
// station's connection). Q_Aux is the scratch query whose statement is replaced per use.
struct ConsultasThread {
    explicit ConsultasThread(db::Connection& base);

    // The connection every one of them runs on.
    db::Connection& conexao() const { return Q_Aux.connection(); }

    db::Query Q_DetalhesProduto;
    db::Query Q_OrdemProducao;
    db::Query Q_Prioridade_OP;
    db::Query Q_OrdemProducaoDefault;
    db::Query Q_InsereLoteEntrada;
    db::Query Q_Tara;
    db::Query Q_Aux;
    db::Query Q_InsereProducao_Automatica;
    db::Query Q_Layout_Ordem;
    db::Query Q_Layout;
    db::Query Q_Balanca;
    db::Query Q_ListaBalanca;
    db::Query Q_LinhaProducao;
    db::Query Q_ValidarEtiqueta;
    db::Query Q_DestinoOP;
    db::Query Q_LoteSeparacao;
    db::Query Q_PreEtiquetaQtdAmostra;
    db::Query Q_PreEtiqueta;
    db::Query Q_BuscaOPAtiva;
    db::Query Q_InsereLoteSeparacao;
    db::Query Q_AlteraPreEtiqueta;
};

} // namespace station
