/*
 * Writes a production-log row in two steps: a key is drawn by one query, then the insert is bound
 * under that key and sent. gravarProducaoAutomatica runs both at once, while the separate halves
 * leave the sending to the caller. No transaction is opened or committed here.
 */
#include "station/ciclo/producao_automatica.h"

#include "database/statement_catalog.h"
#include "station/leitura/consultas_thread.h"

namespace station {

// Escaping comes before the cut, so the limit counts the escaped text: a tab takes four
// characters, "\x09". `tamanho` must be at least 1.
QString textoParaColuna(const QString& texto, qsizetype tamanho) {
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto) {
        // The server stores no NUL in a text, and a control character is better seen
        // than guessed at in the production log.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            limpo += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            limpo += c;
    }
    if (limpo.size() <= tamanho)
        return limpo;
    qsizetype corte = tamanho;
    // A cut between the two halves of a surrogate pair would leave an invalid character, so the
    // pair is dropped whole and the text ends one short, at 3999 for a limit of 4000.
    if (limpo.at(corte - 1).isHighSurrogate())
        --corte;
    return limpo.left(corte);
}

namespace {
db::Variant textoDaLinha(const db::Variant& valor) {
    // Null is passed on untouched, since toString would turn it into a text.
    if (valor.isNull())
        return valor;
    return db::Variant(textoParaColuna(valor.toString(), kTamanhoTextoProducaoAutomatica));
}
} // namespace

void prepararChaveProducaoAutomatica(db::Query& query) {
    query.close();
    query.setSql(database::statementSql(QStringLiteral("ProximaProducaoAutomatica")));
}

// The query must have been opened by the caller and still be on its row.
double chaveProducaoAutomatica(const db::Query& query) {
    return query.fieldByName(QStringLiteral("id_producao_automatica")).asFloat();
}

// The values stay bound on the one shared insert, so send it before preparing another row. Every
// field of `linha` is bound each time, nulls included, so nothing carries over from the previous
// row.
void prepararProducaoAutomatica(ConsultasThread& consultas, double chave,
                                const LinhaProducaoAutomatica& linha) {
    db::Query& q = consultas.Q_InsereProducao_Automatica;
    q.close();
    q.paramByName(QStringLiteral("id_producao_automatica")).setAsFloat(chave);
    q.paramByName(QStringLiteral("id_linha_producao")).setValue(linha.id_linha_producao);
    q.paramByName(QStringLiteral("id_pre_etiqueta")).setValue(linha.id_pre_etiqueta);
    q.paramByName(QStringLiteral("id_lote_entrada")).setValue(linha.id_lote_entrada);
    q.paramByName(QStringLiteral("data_producao")).setValue(linha.data_producao);
    q.paramByName(QStringLiteral("string_plc")).setValue(textoDaLinha(linha.string_plc));
    q.paramByName(QStringLiteral("mensagem_erro")).setValue(textoDaLinha(linha.mensagem_erro));
    q.paramByName(QStringLiteral("id_tabela_pcp")).setValue(linha.id_tabela_pcp);
}

double gravarProducaoAutomatica(ConsultasThread& consultas, const LinhaProducaoAutomatica& linha) {
    db::Query& aux = consultas.Q_Aux;
    prepararChaveProducaoAutomatica(aux);
    aux.open();
    const double chave = chaveProducaoAutomatica(aux);
    // The key is copied out first, then the shared Q_Aux is released for its next user.
    aux.close();
    prepararProducaoAutomatica(consultas, chave, linha);
    consultas.Q_InsereProducao_Automatica.execSql();
    return chave;
}

} // namespace station
