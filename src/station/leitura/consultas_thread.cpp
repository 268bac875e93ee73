#include "station/leitura/consultas_thread.h"

#include "database/statement_catalog.h"
#include "platform/db/connection.h"

namespace station {

namespace {
void copiar(db::Query& consulta, const char* nome) {
    consulta.setDatabaseName(QString(db::kBaseSuite));
    consulta.setSql(database::statementSql(QString::fromLatin1(nome)));
}
} // namespace

ConsultasThread::ConsultasThread() {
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
    Q_Aux.setDatabaseName(QString(db::kBaseSuite));
}

} // namespace station
