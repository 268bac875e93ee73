/*
 * Writes the database rows of a label's box and takes them back when a step fails.
 * GerarLoteEntrada draws the box id and keeps it in idLoteEntradaGerado; AtualizarLoteAbate and
 * DesfazerLoteEntrada work with that id, so they depend on it having run first. The helpers that
 * insert or update open no transaction and rely on the caller's. A failure while booking the box
 * or its lots ends in an exception, a failed shelf allocation in a false result; both first ask
 * the context to undo the box, with a reason that begins with a step code.
 */
#include "labels/caixa/registros_caixa_banco.h"

#include "database/statement_catalog.h"
#include "labels/consulta_etiqueta.h"
#include "labels/log_categories.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/format_settings.h"
#include "rules/numero_caixa.h"

#include <QLoggingCategory>

namespace labels {

namespace {

QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

db::Connection& conexao(const ContextoEtiqueta& c) {
    return c.conexaoThread();
}

// Parameter helpers. Numbers are typed as numbers even when null, texts as texts; an
// empty text is null, as the suite's database has always stored it.
void numero(db::Param& p, const db::Variant& valor) {
    // The value is set before the clear so that the parameter gets its numeric type first; a null
    // passes through as 0.0 and is then cleared.
    p.setAsFloat(valor.isNull() ? 0.0 : valor.toFloat());
    if (valor.isNull())
        p.clear();
}

// For columns where zero means "none": 0 is stored as null, 12.5 as 12.5. Use numero() where a
// zero has to be kept.
void numeroNuloSeZero(db::Param& p, double valor) {
    numero(p, valor == 0 ? db::Variant() : db::Variant(valor));
}

void numeroNuloSeZero(db::Param& p, const db::Variant& valor) {
    numero(p, valor.isNull() || valor.toFloat() == 0 ? db::Variant() : valor);
}

void texto(db::Param& p, const QString& valor) {
    p.setAsString(valor);
    if (valor.isEmpty())
        p.clear();
}

void dataHora(db::Param& p, const QDateTime& valor) {
    p.setAsDateTime(valor.isValid() ? valor : QDateTime());
    if (!valor.isValid())
        p.clear();
}

// Null and invalid dates both end as a null parameter, so a value that does not convert to a date
// is not written as one.
void data(db::Param& p, const db::Variant& valor) {
    p.setAsDate(valor.isNull() ? QDate() : valor.toDate());
    if (valor.isNull() || !valor.toDate().isValid())
        p.clear();
}

QString mensagemProblema(const std::exception& e) {
    return S("Problemas ao gerar Etiqueta Testeira! ") + QStringLiteral("\r") +
           QString::fromUtf8(e.what());
}

// A box record that failed: the operator is told, the box is taken back under `motivo`
// (its reason code) and the label run ends.
[[noreturn]] void falhaRegistro(ContextoEtiqueta& c, const std::exception& erro,
                                const QString& motivo) {
    // Call this from a catch block outside the transaction's scope: by then unwinding has
    // destroyed the transaction, so neither the message nor the undo runs inside it. The stored
    // reason is the code followed by the whole message, such as "05-Problemas ao gerar...".
    const QString mensagem = mensagemProblema(erro);
    c.mostrarMensagem(mensagem, 12, true);
    c.DesfazerLoteEntrada(motivo + mensagem);
    throw FalhaRegistroCaixa(mensagem.toStdString());
}

// The helper chosen for each parameter decides what an absent value becomes. A plain setAsFloat
// stores zero as zero, numero() lets a null through, numeroNuloSeZero() turns zero into null, and
// texto() turns an empty text into null. Keep that choice when adding or moving a column, or rows
// with no value change meaning.
void inserirCaixa(const ContextoEtiqueta& c, double id) {
    const TEtiqueta& e = c.etiqueta;
    ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("InsereLoteEntradaEtiqueta")));
    const auto p = [&q](const char* nome) -> db::Param& { return q.paramByName(S(nome)); };
    p("id_lote_entrada").setAsFloat(id);
    texto(p("numero_caixa"), e.numeroCaixa);
    dataHora(p("data_producao"), e.dataProducao);
    p("sequencial_produto").setAsFloat(e.sequencialProduto);
    p("peso").setAsFloat(e.pesoLiquido);
    p("tipo_movimento").setAsFloat(e.tipoMovimento);
    texto(p("especie_movimento"), e.especieMovimento);
    p("id_parametro_lote").setAsFloat(e.idParametroLote);
    dataHora(p("data_validade"), e.dataValidade);
    p("quantidade").setAsFloat(e.qtdPC);
    numero(p("tipo_embalagem"), e.tipoEmbalagem);
    p("tara_total").setAsFloat(e.tara);
    p("reimpressao").setAsFloat(e.reimpressao);
    p("producao").setAsFloat(e.producao);
    p("reprocessamento").setAsFloat(e.reprocessamento);
    p("tara_embalagem").setAsFloat(e.taraEmbalagem);
    p("tara_caixa").setAsFloat(e.taraCaixa);
    numero(p("id_tabela_pcp"), e.idTabelaPcp);
    numero(p("id_idioma"), e.idIdioma);
    numero(p("id_item_tabela_pcp"), e.idItemTabelaPcp);
    dataHora(p("data_impressa"), e.dataImpressa);
    data(p("data_abate"), e.dataAbate);
    numero(p("id_lote_anterior"), e.idLoteAnteriorRep);
    data(p("data_congelamento"), e.dataCongelamento);
    texto(p("sexo"), e.sexo.toString());
    // Trimmed before the empty test in texto(), so a code made of blanks is stored as null.
    texto(p("codigo_sif"), e.codigoSif.trimmed());
    numero(p("id_local_producao"), e.idLocalProducao);
    p("id_linha_producao").setAsFloat(e.idLinhaProducao);
    numero(p("id_ordem_venda"), e.idOrdemVenda);
    numero(p("id_pallet"), e.idPallet);
    texto(p("nome_terminal"), e.nomeTerminal);
    numeroNuloSeZero(p("peso_padrao_real"), e.pesoPadraoReal);
    numeroNuloSeZero(p("id_processo"), e.idProcesso);
    texto(p("agruparprocesso"), e.agruparProcesso);
    // The flag is stored as a number, 1 or 0.
    p("utiliza_processo_producao").setAsFloat(e.utilizaProcessoProducao ? 1 : 0);
    p("qtde_vara").setAsFloat(e.qtdeVara);
    numeroNuloSeZero(p("id_recipiente_industrial"), e.idRecipienteIndustrial);
    p("tara_total_vara").setAsFloat(e.taraTotalVara);
    p("peso_recipiente").setAsFloat(e.pesoRecipiente);
    numeroNuloSeZero(p("id_recepcao_origem"), e.idRecepcaoOrigem);
    numeroNuloSeZero(p("id_rastreio_origem"), e.idRastreioOrigem);
    q.execSql();
}

// The box that this one replaces is cancelled and booked out.
void reprocessarCaixaAnterior(const ContextoEtiqueta& c) {
    // Runs inside GerarLoteEntrada's transaction, so the replaced box changes state only if the
    // new one is committed as well.
    ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("ReprocessaCaixaAnterior")));
    numero(q.paramByName(QStringLiteral("id_lote_anterior")), c.etiqueta.idLoteAnteriorRep);
    q.execSql();
}

void vincularEtiquetasInternas(const ContextoEtiqueta& c, double id) {
    // No list means the label has no internal labels, which is not an error; an empty list
    // likewise executes nothing.
    if (!c.etiqueta.Q_EtiquetaInterna)
        return;
    ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("VinculaEtiquetaInterna")));
    // One statement object serves the whole list; both parameters are set again before each
    // execution, giving one link per internal label.
    for (const db::Variant& interna : *c.etiqueta.Q_EtiquetaInterna) {
        q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(id);
        numero(q.paramByName(QStringLiteral("id_etiqueta_interna")), interna);
        q.execSql();
    }
}

void registrarProducaoAutomatica(const ContextoEtiqueta& c, double id) {
    const TEtiqueta& e = c.etiqueta;
    // The key is read by a query of its own, ahead of the insert that uses it, and both run in the
    // transaction GerarLoteEntrada opened.
    ConsultaEtiqueta chave(c, database::statementSql(QStringLiteral("ProximaProducaoAutomatica")));
    chave.open();
    const double idProducao = chave.fieldByName(QStringLiteral("id_producao_automatica")).asFloat();

    ConsultaEtiqueta q(c,
                       database::statementSql(QStringLiteral("InsereProducaoAutomaticaEtiqueta")));
    q.paramByName(QStringLiteral("id_producao_automatica")).setAsFloat(idProducao);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(e.idLinhaProducao);
    q.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(e.PreEtiquetaID);
    q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(id);
    dataHora(q.paramByName(QStringLiteral("data_producao")), e.dataProducao);
    texto(q.paramByName(QStringLiteral("string_plc")), stringPlcEtiqueta(e));
    // This column also takes the text of a successful booking, so a filled mensagem_erro does not
    // by itself mean a failure.
    q.paramByName(QStringLiteral("mensagem_erro"))
        .setAsString(S("Gerado Lote Entrada (Saída de Produção)"));
    numero(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
    q.execSql();
}

} // namespace

// The weight is multiplied by 1000 to get grams: reading "ABC", 7 pieces and 2.25 give
// "ABC%07%2250g".
QString stringPlcEtiqueta(const TEtiqueta& e) {
    return e.PreEtiquetasLeitura + u'%' +
           rules::formatarComMascara(e.PreEtiquetaQtdePecas, QStringLiteral("00")) + u'%' +
           platform::floatToStr(e.pesoLiquido * 1000) + u'g';
}

void RegistrosCaixaBanco::GerarLoteEntrada(ContextoEtiqueta& c) {
    // A label that did not pass validation gets no box, and the id of an earlier one is left as it
    // was.
    if (!c.validouEtq)
        return;
    TEtiqueta& e = c.etiqueta;
    // A box of an earlier label of this run is not this label's to undo.
    e.idLoteEntradaGerado = db::Variant();
    try {
        // Box, reprocessing, internal links and production row share this transaction: if the last
        // of them fails, none remains.
        db::Transaction transacao(conexao(c));
        // The number is requested through the main connection, while the rows are written through
        // the thread's connection.
        const double id = library::ProximoSequencial(c.conexaoPrincipal(),
                                                     QStringLiteral("norva_pcp.sq_lote_entrada"));
        // Stored before the insert, so the undo has an id to look for whichever later step fails.
        // If drawing the number fails, the field keeps the null set above.
        e.idLoteEntradaGerado = id;
        inserirCaixa(c, id);
        if (e.reprocessamento == 1)
            reprocessarCaixaAnterior(c);
        vincularEtiquetasInternas(c, id);
        if (e.geraProducaoAutomatica)
            registrarProducaoAutomatica(c, id);
        transacao.commit();
    } catch (const std::exception& erro) {
        // The rollback has already removed the rows here, so an undo that looks for this id finds
        // no box to delete.
        falhaRegistro(c, erro, QStringLiteral("05-"));
    }
}

void RegistrosCaixaBanco::AtualizarLoteAbate(ContextoEtiqueta& c) {
    if (!c.validouEtq)
        return;
    // The lots belong to the first box that links them: later labels find no list.
    const ListaLoteAbate lista = std::move(c.etiqueta.listaLoteAbate);
    // The list is taken before any database work, so a failed attempt does not leave it for the
    // next label either.
    c.etiqueta.listaLoteAbate.reset();
    if (!lista)
        return;
    try {
        // One transaction for the whole list: if the third lot fails, the first two links are not
        // kept.
        db::Transaction transacao(conexao(c));
        ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("VinculaLoteAbate")));
        for (const TLoteAbate& lote : *lista) {
            numero(q.paramByName(QStringLiteral("QUANTIDADE_PECA")), lote.quantidadePeca);
            q.paramByName(QStringLiteral("ID_LOTE_ENTRADA_LOTE_ABATE"))
                .setAsFloat(library::ProximoSequencial(
                    c.conexaoPrincipal(), QStringLiteral("NORVA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE")));
            numero(q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")),
                   c.etiqueta.idLoteEntradaGerado);
            numero(q.paramByName(QStringLiteral("ID_LOTE_ABATE")), lote.idLoteAbate);
            q.execSql();
        }
        transacao.commit();
    } catch (const std::exception& erro) {
        falhaRegistro(c, erro, QStringLiteral("06-"));
    }
}

// Unlike the two steps above, a failed allocation is not shown to the operator here and does not
// throw FalhaRegistroCaixa; the caller must check the result. The error text is copied out of the
// catch block so that the undo runs after the exception has been handled.
bool RegistrosCaixaBanco::AtualizarPrateleira(ContextoEtiqueta& c) {
    QString erroTexto;
    try {
        db::Transaction transacao(conexao(c));
        ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("EnderecaPrateleira")));
        q.paramByName(QStringLiteral("tipo_prateleira")).setAsString(c.etiqueta.tipoPrateleira);
        q.paramByName(QStringLiteral("sequencial_produto"))
            .setAsFloat(c.etiqueta.sequencialProduto);
        texto(q.paramByName(QStringLiteral("numero_caixa")), c.etiqueta.numeroCaixa);
        q.execSql();
        transacao.commit();
        return true;
    } catch (const std::exception& erro) {
        erroTexto = QString::fromUtf8(erro.what());
    }
    qCWarning(lcLabelBox).noquote() << "shelf position not allocated:" << erroTexto;
    // The box was committed by GerarLoteEntrada in an earlier transaction, so ending this one does
    // not remove it; it takes an explicit undo.
    c.DesfazerLoteEntrada(QStringLiteral("01-") + erroTexto);
    return false;
}

// Takes back what the label's flags say was booked, in one transaction. Errors are not caught
// here: they reach the caller and nothing of the undo is committed.
void RegistrosCaixaBanco::DesfazerLoteEntrada(ContextoEtiqueta& c, const QString& motivo) {
    const TEtiqueta& e = c.etiqueta;
    db::Transaction transacao(conexao(c));
    // The shelf is released by box id while the box row still exists, ahead of the delete below.
    if (e.atualizaPrateleira) {
        ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("LiberaPrateleiraCaixa")));
        numero(q.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
        q.execSql();
    }
    bool caixaRemovida = false;
    if (e.geraLoteEntrada) {
        // The delete trigger records the reason while the flag is set; a failure rolls
        // the flag back with the transaction.
        ConsultaEtiqueta marca(
            c, database::statementSql(QStringLiteral("MarcaCancelamentoImpressao")));
        // Order matters: set the reason, delete, then clear the flag, so that the flag covers this
        // delete and no later one.
        marca.paramByName(QStringLiteral("motivo")).setAsString(motivo);
        marca.execSql();
        ConsultaEtiqueta exclui(c, database::statementSql(QStringLiteral("ExcluiLoteEntrada")));
        numero(exclui.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
        exclui.execSql();
        // Tells a committed box from one that was rolled back. After a failed GerarLoteEntrada the
        // delete hits 0 rows and the reprocessing is left alone; after a failed shelf allocation
        // it hits the committed row and the reprocessing is undone.
        caixaRemovida = exclui.rowsAffected() > 0;
        ConsultaEtiqueta desmarca(
            c, database::statementSql(QStringLiteral("DesmarcaCancelamentoImpressao")));
        desmarca.execSql();
    }
    // Only a box that existed carried out its reprocessing: undoing one that never ran
    // would reopen the replaced box and delete somebody else's ledger entry.
    if (e.reprocessamento == 1 && caixaRemovida) {
        ConsultaEtiqueta q(c, database::statementSql(QStringLiteral("DesfazReprocesso")));
        numero(q.paramByName(QStringLiteral("id_lote_anterior")), e.idLoteAnteriorRep);
        q.execSql();
    }
    transacao.commit();
}

} // namespace labels
