#pragma once

#include "platform/db/variant.h"

#include <QString>

namespace db {
class Query;
} // namespace db

namespace station {

struct ConsultasThread;

// The columns of one production-log row that vary. A null variant stores null; texts
// of numbers and dates are accepted as the statement converts them (an empty text is
// null).
struct LinhaProducaoAutomatica {
    db::Variant id_linha_producao;
    db::Variant id_pre_etiqueta;
    db::Variant id_lote_entrada;
    db::Variant data_producao;
    db::Variant string_plc;
    db::Variant mensagem_erro;
    db::Variant id_tabela_pcp;
};

// string_plc and mensagem_erro hold at most this many characters.
inline constexpr qsizetype kTamanhoTextoProducaoAutomatica = 4000;

// A text as the production log can keep it: control characters written as "\xNN" (the
// server refuses NUL in a text) and cut to `tamanho` characters. The row of a reading full
// of noise is written all the same.
QString textoParaColuna(const QString& texto, qsizetype tamanho);

// Takes a new key from norva_pcp.sq_producao_automatica on Q_Aux and inserts the row with
// Q_InsereProducao_Automatica; returns the key.
double gravarProducaoAutomatica(ConsultasThread& consultas, const LinhaProducaoAutomatica& linha);

// The two halves of gravarProducaoAutomatica, for a caller that sends them with other
// statements: the query that draws the key (ProximaProducaoAutomatica, on `query`), and
// Q_InsereProducao_Automatica bound for the row under that key, not yet sent.
void prepararChaveProducaoAutomatica(db::Query& query);
double chaveProducaoAutomatica(const db::Query& query);
void prepararProducaoAutomatica(ConsultasThread& consultas, double chave,
                                const LinhaProducaoAutomatica& linha);

} // namespace station
