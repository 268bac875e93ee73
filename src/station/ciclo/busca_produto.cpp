/*
 * Finds the production order for a scanned product, loads the product's details and derives from
 * them what the cycle needs to judge the box: weight and piece limits, validity date, tare and
 * whether remaining pieces are controlled. BuscaProduto drives the sequence: the order comes
 * first, because its key and item are parameters of the detail query, and the detail row then
 * feeds the limits, the dates, the tare and the piece control. Results travel through the shared
 * queries in q_ and the box state in caixa_, while a rejection is reported only by filling
 * campos.vERRO. The caller must therefore test vERRO before it uses any of these values.
 */
#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/batch.h"
#include "platform/db/connection.h"
#include "platform/os/format_settings.h"
#include "platform/os/trim.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/log_categories.h"

#include <QLoggingCategory>
#include <memory>
#include <vector>

namespace station {

namespace {
// The delete and the inserts in buscarOrdemEntreCandidatas must use this same key, or candidates
// of an earlier box would stay in the list.
constexpr int kChaveCandidatas = 9;

QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// Dates are day counts here, so adding days is plain addition: 45000 plus 30 days gives 45030.
double diasParaData(double pData, double dias) {
    return pData + dias;
}
} // namespace

// Expects FCodigoProduto, Operacao, Origem and v_origem to be set for the current box; verificar
// fills them before it calls this. On an error it returns early and leaves limits and tare
// uncalculated, which is harmless only because verificar tests vERRO before it compares pieces or
// weight.
void CicloProducao::BuscaProduto(const QString& codigo, CamposLeitura& campos) {
    if (codigo.isEmpty() || codigo == u"0")
        return;
    // For operation RE this returns at once, so the order read below is whatever Q_OrdemProducao
    // already holds.
    BuscaOrdemProducao(codigo, campos);

    db::Query& detalhes = q_.Q_DetalhesProduto;
    detalhes.close();
    // valorCampo gives Null for a closed or empty query, so having no order and having order 0
    // both end in ERROR_0006.
    const db::Variant ordem = valorCampo(q_.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP"));
    if (ordem.isNull() || ordem.toFloat() == 0) {
        detalhes.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setAsFloat(0);
        campos.vERRO = erros::ERROR_0006;
        return;
    }
    // These two parameters outlive the look-up: gravarCaixa reads ORDEM_PRODUCAO and
    // ID_ITEM_TABELA_PCP back from this query to fill the entry lot. Changing them between here
    // and the booking would book the box on another order.
    detalhes.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setAsFloat(ordem.toFloat());
    detalhes.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP"))
        .setAsFloat(valorCampo(q_.Q_OrdemProducao, QStringLiteral("ID_ITEM_TABELA_PCP")).toFloat());
    detalhes.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo);
    detalhes.paramByName(QStringLiteral("ORIGEM")).setAsString(caixa_.Origem);
    campos.numero_op = platform::floatToStr(ordem.toFloat());
    campos.vERRO.clear();
    detalhes.open();
    const auto detalhe = [&](const char* nome) { return valorCampo(detalhes, S(nome)); };

    db::Query item(q_.conexao());
    item.setSql(database::statementSql(QStringLiteral("SituacaoItemTabelaPcp")));
    item.paramByName(QStringLiteral("id_item_tabela_pcp"))
        .setAsInteger(detalhe("id_item_tabela_pcp").toInteger());
    item.open();
    // An item in situation C rejects the box even though an order was found for it.
    if (valorCampo(item, QStringLiteral("situacao")).toString() == u"C") {
        campos.vERRO = erros::ERROR_0016;
        return;
    }
    caixa_.vIdProcesso = valorCampo(item, QStringLiteral("id_processo")).toFloat();

    // Used for the error label, and for the entry lot when no language was set through setIdioma.
    caixa_.idioma_padrao = detalhe("id_idioma").toFloat();
    // Null becomes an empty string rather than 0, so that numeroObrigatorio raises in gravarCaixa
    // instead of booking the box with sequence 0.
    const db::Variant sequencial = detalhe("sequencial_produto");
    caixa_.FSequencialProduto =
        sequencial.isNull() ? QString() : platform::floatToStr(sequencial.toFloat());

    if (detalhes.active() && !detalhes.eof()) {
        if (caixa_.Operacao != u"RE" && caixa_.v_origem != u"T" &&
            !detalhe("id_parametro_lote").isNull()) {
            caixa_.parametro_lote = detalhe("id_parametro_lote").toFloat();
            caixa_.operacao_lote = detalhe("operacao_lote").toString();
            caixa_.numero_lote = detalhe("numero_lote").toString();
        }
        // Each limit falls back on its own when it is not positive. With a gross weight of 20 and
        // no limits the range is 14 to 34; with only a maximum of 25 it is 14 to 25. verificar
        // compares the range with the weight after the tare has been taken off.
        const double pesoBruto = detalhe("peso_bruto").toFloat();
        const double limiteMaximo = detalhe("limite_maximo_peso").toFloat();
        const double limiteMinimo = detalhe("limite_minimo_peso").toFloat();
        caixa_.peso_maximo = limiteMaximo > 0 ? limiteMaximo : pesoBruto * 1.7;
        caixa_.peso_minimo = limiteMinimo > 0 ? limiteMinimo : pesoBruto * 0.7;
        caixa_.peca_minima = detalhe("qtd_minima_pecas").toFloat();
        caixa_.peca_maxima = detalhe("qtd_maxima_pecas").toFloat();

        CalculaDatasProducao(campos);

        // The first source that applies decides the validity. Operation RE or origin T counts the
        // detail's days from p_data even if the item has a date of its own; otherwise the item's
        // date wins, then the detail's days if positive, and last the days in the product table.
        const double dias = detalhe("dias_validade").toFloat();
        const db::Variant validadeItem = detalhe("data_validade");
        double validade;
        if (caixa_.Operacao == u"RE" || caixa_.Origem == u"T")
            validade = diasParaData(caixa_.p_data, dias);
        else if (!validadeItem.isNull())
            validade = platform::toDayCount(validadeItem.toDateTime());
        else if (dias > 0)
            validade = diasParaData(caixa_.p_data, dias);
        else
            validade = diasParaData(
                caixa_.p_data,
                library::BuscaValorCampo(q_.conexao(), QStringLiteral("norva_ven.produto"),
                                         QStringLiteral("dias_validade"),
                                         QStringLiteral("codigo_produto"), codigo)
                    .toFloat());
        caixa_.data_Validade = platform::fromDayCount(validade);
        caixa_.sexo = detalhe("sexo").toString();
    }

    // Called even when the detail query returned no row, because it first clears the tare fields
    // and so keeps the previous box's tare out of this one.
    CalculaTara();
    verificarControlePecas();
}

// The slaughter destination asks for the remaining-pieces control; a failing look-up
// leaves the control off.
void CicloProducao::verificarControlePecas() {
    // Switched off first, so that each early return below leaves it off and verificar skips the
    // remaining-pieces check.
    caixa_.utilizaControlePC = false;
    const db::Query& detalhes = q_.Q_DetalhesProduto;
    if (valorCampo(detalhes, QStringLiteral("OPERACAO")).toString() != u"P")
        return;
    try {
        db::Query destino(q_.conexao());
        const db::Variant ordemVenda = valorCampo(detalhes, QStringLiteral("ID_ORDEM_VENDA"));
        // Without a sales order the destination comes from the internal-market statement, which
        // takes no parameter here.
        if (ordemVenda.isNull()) {
            destino.setSql(database::statementSql(QStringLiteral("DestinoAbateMercadoInterno")));
        } else {
            destino.setSql(database::statementSql(QStringLiteral("DestinoAbateOrdemVenda")));
            destino.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(ordemVenda.toFloat());
        }
        destino.open();
        if (destino.eof())
            return;
        // The destination must ask for the control and the line must not have disabled it.
        caixa_.utilizaControlePC =
            destino.fieldByName(QStringLiteral("UTILIZA_CONTROLE_PECA")).asInteger() == 1 &&
            valorCampo(q_.Q_LinhaProducao, QStringLiteral("DESATIVAR_CONTROLE_PC_PRODUZ"))
                    .toInteger() == 0;
    } catch (const std::exception& e) {
        qCInfo(lcCycle) << "piece control of the destination not read:" << e.what();
        caixa_.utilizaControlePC = false;
    }
}

// Works on an open query and leaves it on its first row. Rows with a Null order are skipped: three
// rows of which one is Null give one delete, two inserts and one open in the batch. With no rows
// the list is just emptied before the order is read.
void CicloProducao::buscarOrdemEntreCandidatas(db::Query& origem) {
    // The candidate orders replace the session's list and the order is read from it in
    // one round trip: the list is the session's own, so nothing else runs in between.
    db::Batch lote(q_.conexao());
    // The statements only run at lote.run(), so each Query must live until then; holding them by
    // pointer keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<db::Query>> lista;
    lista.push_back(std::make_unique<db::Query>(q_.conexao()));
    library::prepararApagaClausulaIn(*lista.back(), kChaveCandidatas);
    lote.execSql(*lista.back());
    for (origem.first(); !origem.eof(); origem.next()) {
        const db::Variant ordem = origem.fieldByName(QStringLiteral("id_tabela_pcp")).value();
        if (ordem.isNull())
            continue;
        lista.push_back(std::make_unique<db::Query>(q_.conexao()));
        library::prepararInsereClausulaIn(*lista.back(), kChaveCandidatas,
                                          db::Variant(ordem.toFloat()));
        lote.execSql(*lista.back());
    }
    origem.first();
    db::Query& ordem = q_.Q_OrdemProducao;
    ordem.close();
    ordem.paramByName(QStringLiteral("codigo_produto")).setAsString(caixa_.FCodigoProduto);
    // Queued last so that it reads the list after the inserts; its rows can only be used once the
    // batch has run.
    lote.open(ordem);
    lote.run();
    ordem.first();
}

// Tries the line's default order first and the priority orders second; either result becomes the
// candidate list from which Q_OrdemProducao is read. Operation RE skips the search and leaves the
// queries as they were.
void CicloProducao::BuscaOrdemProducao(const QString& codigo, CamposLeitura& campos) {
    if (caixa_.Operacao == u"RE")
        return;
    db::Query& prioridade = q_.Q_Prioridade_OP;
    db::Query& padrao = q_.Q_OrdemProducaoDefault;
    prioridade.close();
    padrao.close();

    // Must come before the parameters below, which are filled from janela_. Passing true reopens
    // the company's parameters, so changed settings are picked up at this box.
    lerJanela(true);
    const double agora = this->agora();
    padrao.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(janela_.codigo_empresa);
    padrao.paramByName(QStringLiteral("codigo_produto"))
        .setAsString(!caixa_.FCodigoProduto.isEmpty() && !codigo.isEmpty() ? codigo
                                                                           : QStringLiteral("0"));
    padrao.paramByName(QStringLiteral("data"))
        .setAsDate(diaProducao(agora, janela_.hora_inicio_dia, janela_.hora_transacao));
    padrao.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(campos.vLinhaProducao);
    padrao.paramByName(QStringLiteral("id_processo")).setAsFloat(janela_.id_processo);
    padrao.open();
    padrao.first();

    const bool temPadrao =
        !valorCampo(padrao, QStringLiteral("id_tabela_pcp")).isNull() &&
        valorCampo(q_.Q_LinhaProducao, QStringLiteral("tipo_processo")).toString() != u"I";
    if (temPadrao) {
        caixa_.generica = valorCampo(padrao, QStringLiteral("generica")).toFloat();
        buscarOrdemEntreCandidatas(padrao);
    } else {
        prioridade.paramByName(QStringLiteral("id_linha_producao"))
            .setAsFloat(campos.vLinhaProducao);
        prioridade.paramByName(QStringLiteral("codigo_produto")).setAsString(caixa_.FCodigoProduto);
        prioridade.paramByName(QStringLiteral("id_processo")).setAsFloat(janela_.id_processo);
        prioridade.open();
        prioridade.first();
        if (!valorCampo(prioridade, QStringLiteral("id_tabela_pcp")).isNull())
            caixa_.generica = valorCampo(prioridade, QStringLiteral("generica")).toFloat();
        else
            BuscaPrioridadeOP(campos);
        // BuscaPrioridadeOP reopens this same query, so the candidates come from the first search
        // or from its retry, whichever found a row.
        buscarOrdemEntreCandidatas(prioridade);
    }
    if (valorCampo(q_.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP")).toFloat() == 0)
        campos.vERRO = erros::ERROR_0006;
}

// Repeats the priority search with the product code trimmed, after the code as read found nothing.
// On success it also opens the details for the item found; BuscaProduto closes them and opens them
// again once the order is settled.
void CicloProducao::BuscaPrioridadeOP(CamposLeitura& campos) {
    db::Query& prioridade = q_.Q_Prioridade_OP;
    const QString codigo = platform::trim(caixa_.FCodigoProduto);
    prioridade.close();
    prioridade.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(campos.vLinhaProducao);
    prioridade.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo);
    prioridade.paramByName(QStringLiteral("id_processo")).setAsFloat(janela_.id_processo);
    prioridade.open();
    prioridade.first();
    if (valorCampo(prioridade, QStringLiteral("id_tabela_pcp")).isNull())
        return;
    caixa_.generica = valorCampo(prioridade, QStringLiteral("generica")).toFloat();
    db::Query& detalhes = q_.Q_DetalhesProduto;
    detalhes.close();
    // The order still held from an earlier box, if any.
    detalhes.paramByName(QStringLiteral("ORDEM_PRODUCAO"))
        .setAsFloat(valorCampo(q_.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP")).toFloat());
    detalhes.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP"))
        .setAsFloat(valorCampo(prioridade, QStringLiteral("ID_ITEM_TABELA_PCP")).toFloat());
    detalhes.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo);
    detalhes.paramByName(QStringLiteral("ORIGEM")).setAsString(caixa_.Origem);
    detalhes.open();
}

// Builds p_tara, which verificar subtracts from the weight read. It needs the details open,
// Q_OrdemProducao positioned and janela_ filled; with the details closed every tare stays 0.
void CicloProducao::CalculaTara() {
    caixa_.p_pesoCarretilha = 0;
    caixa_.p_pesoGancheira = 0;
    caixa_.peso_embalagem_externa = 0;
    caixa_.tara_embalagem = 0;
    caixa_.peso_embalagem_agregado = 0;
    caixa_.taraAgregada = 0;
    caixa_.p_tara = 0;
    db::Query& tara = q_.Q_Tara;
    tara.close();
    const db::Query& detalhes = q_.Q_DetalhesProduto;
    if (!detalhes.active())
        return;

    db::Param& pecas = tara.paramByName(QStringLiteral("p_qtd_pc"));
    if (!caixa_.FPecas.isEmpty() && caixa_.FPecas != u"0")
        pecas.setAsFloat(numeroCampo(caixa_.FPecas));
    else if (pecas.isNull())
        pecas.setAsFloat(0);
    tara.paramByName(QStringLiteral("codigo_produto"))
        .setAsString(valorCampo(detalhes, QStringLiteral("CODIGO_PRODUTO")).toString());
    tara.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP"))
        .setAsFloat(valorCampo(q_.Q_OrdemProducao, QStringLiteral("id_item_tabela_pcp")).toFloat());
    tara.open();
    const auto campo = [&](const char* nome) { return valorCampo(tara, S(nome)).toFloat(); };

    caixa_.vUtilizaEmbalagemPlastica = campo("utiliza_embalagem_plastica");
    caixa_.peso_embalagem_externa = campo("PESO_EMBALAGEM");
    caixa_.tara_embalagem = campo("tara_embalagem");
    double deducao = 0;
    // With plastic packaging in use, the external packaging's weight is replaced by the plastic's.
    // For a total tare of 1.2, external 0.8 and plastic 0.1, the deduction is 0.7 and the tare
    // 0.5.
    if (caixa_.vUtilizaEmbalagemPlastica == 1) {
        caixa_.peso_embalagem_agregado = campo("peso_embalagem_plastica");
        caixa_.taraAgregada = caixa_.peso_embalagem_externa;
        deducao = caixa_.peso_embalagem_externa - caixa_.peso_embalagem_agregado;
    }
    // A positive tara_embalagem_prg takes the place of TARA_TOTAL; the plastic deduction applies
    // to either.
    const double taraPrograma = campo("tara_embalagem_prg");
    const double taraBase = taraPrograma > 0 ? taraPrograma : campo("TARA_TOTAL");
    caixa_.p_tara = arredondarPeso(taraBase - deducao);

    // Only classification CCO adds these weights. The product's own value wins if positive,
    // otherwise the company's parameter is used, and the gancheira counts only if the product uses
    // one. A tare of 0.5 with a carretilha of 2.5 and no gancheira becomes 3.0.
    if (valorCampo(detalhes, QStringLiteral("tipo_classificacao")).toString() == u"CCO") {
        const double carretilhaProduto =
            valorCampo(detalhes, QStringLiteral("tara_carretilha")).toFloat();
        caixa_.p_pesoCarretilha =
            carretilhaProduto > 0 ? carretilhaProduto : janela_.tara_carretilha;
        if (valorCampo(detalhes, QStringLiteral("utiliza_gancheira")).toFloat() == 1) {
            const double gancheiraProduto =
                valorCampo(detalhes, QStringLiteral("tara_gancheira")).toFloat();
            caixa_.p_pesoGancheira =
                gancheiraProduto > 0 ? gancheiraProduto : janela_.tara_gancheira;
        }
    }
    caixa_.p_tara =
        arredondarPeso(caixa_.p_tara + caixa_.p_pesoCarretilha + caixa_.p_pesoGancheira);
}

} // namespace station
