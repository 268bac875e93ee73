/*
 * Gives the reading thread its own set of queries, all created on the one connection passed to the
 * constructor. The constructor then gives each query, except Q_Aux, the catalogue statement filed
 * under that query's own member name.
 */
#include "station/leitura/consultas_thread.h"

#include "database/statement_catalog.h"

namespace station {

namespace {
// The name goes through Latin-1 because it comes from a char literal; the member names are plain
// ASCII, so the catalogue key is the same text.
void copiar(db::Query& consulta, const char* nome) {
    consulta.setSql(database::statementSql(QString::fromLatin1(nome)));
}
} // namespace

ConsultasThread::ConsultasThread(db::Connection& base)
    : Q_DetalhesProduto(base)
    , Q_OrdemProducao(base)
    , Q_Prioridade_OP(base)
    , Q_OrdemProducaoDefault(base)
    , Q_InsereLoteEntrada(base)
    , Q_Tara(base)
    , Q_Aux(base)
    , Q_InsereProducao_Automatica(base)
    , Q_Layout_Ordem(base)
    , Q_Layout(base)
    , Q_Balanca(base)
    , Q_ListaBalanca(base)
    , Q_LinhaProducao(base)
    , Q_ValidarEtiqueta(base)
    , Q_DestinoOP(base)
    , Q_LoteSeparacao(base)
    , Q_PreEtiquetaQtdAmostra(base)
    , Q_PreEtiqueta(base)
    , Q_BuscaOPAtiva(base)
    , Q_InsereLoteSeparacao(base)
    , Q_AlteraPreEtiqueta(base) {
// The # operator makes the key out of the member's name, so Q_Tara asks for "Q_Tara". Renaming a
// member therefore changes the statement looked up, and the catalogue has to follow.
#define STATION_COPIAR(q) copiar(q, #q)
    STATION_COPIAR(Q_DetalhesProduto);
    STATION_COPIAR(Q_OrdemProducao);
    STATION_COPIAR(Q_Prioridade_OP);
    STATION_COPIAR(Q_OrdemProducaoDefault);
    STATION_COPIAR(Q_InsereLoteEntrada);
    STATION_COPIAR(Q_Tara);
    STATION_COPIAR(Q_InsereProducao_Automatica);
    STATION_COPIAR(Q_Layout_Ordem);
    STATION_COPIAR(Q_Layout);
    STATION_COPIAR(Q_Balanca);
    STATION_COPIAR(Q_ListaBalanca);
    STATION_COPIAR(Q_LinhaProducao);
    STATION_COPIAR(Q_ValidarEtiqueta);
    STATION_COPIAR(Q_DestinoOP);
    STATION_COPIAR(Q_LoteSeparacao);
    STATION_COPIAR(Q_PreEtiquetaQtdAmostra);
    STATION_COPIAR(Q_PreEtiqueta);
    STATION_COPIAR(Q_BuscaOPAtiva);
    STATION_COPIAR(Q_InsereLoteSeparacao);
    STATION_COPIAR(Q_AlteraPreEtiqueta);
#undef STATION_COPIAR
}

} // namespace station
