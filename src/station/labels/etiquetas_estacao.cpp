/*
 * Fills the requests for the station's box and error labels, runs them and reports how they ended.
 * A request is put together from the window's queries, the reading thread's own queries and the
 * data of the current box, and then goes through executar, which blocks until the label run is
 * over. The reason for a failure is kept in motivoFalha_, which both entry points clear before
 * they start. Their ways of reporting differ: a failed box label is written into the box's error
 * text, while a failed error label is only logged and reflected in the return value.
 */
#include "station/labels/etiquetas_estacao.h"

#include "labels/geracao/gera_etiqueta_testeira.h"
#include "library/database_functions.h"
#include "platform/os/format_settings.h"
#include "platform/os/trim.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/contexto_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/log_categories.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <cmath>

namespace station {

namespace {

// Half away from zero to the gram, as the printed tare has always been rounded.
double arredondar3(double valor) {
    return std::round(valor * 1000.0) / 1000.0;
}

// The request's value of an optional column of the box's detail row: unassigned when the
// statement has no such column.
db::Variant colunaOpcional(const db::Query& q, const QString& nome) {
    return valorCampo(q, nome);
}

// An open query without a current row counts as not open, since there is nothing to read from it.
bool aberta(const db::Query& q) {
    return q.active() && !q.eof();
}

// The company parameters, printer and process the label takes from the window.
struct DadosJanela {
    bool imprimeEmpresa = false;
    QString sif;
    db::Variant reprocessamento;
    db::Variant reclassificacao;
    bool informarLayoutReprocesso = false;
    QString portaImpressora;
    double idProcesso = 0;
    QString agruparProcesso;
    bool possuiProcessoIrmao = false;
};

// Copies the values out inside one comConsultas call, so that the request is filled from plain
// members afterwards and not from the window's queries.
DadosJanela lerJanela(StationContext& contexto) {
    DadosJanela d;
    contexto.comConsultas([&](ConsultasJanela& c) {
        d.imprimeEmpresa =
            valorCampo(c.Q_Parametros, QStringLiteral("imprime_empresa")).toFloat() == 1;
        d.sif = valorCampo(c.Q_Parametros, QStringLiteral("sif")).toString();
        d.reprocessamento = valorCampo(c.Q_Parametros, QStringLiteral("reprocessamento"));
        d.reclassificacao = valorCampo(c.Q_Parametros, QStringLiteral("reclassificacao"));
        d.informarLayoutReprocesso =
            valorCampo(c.Q_Parametros, QStringLiteral("informar_layout_reprocesso")).toFloat() == 1;
        d.portaImpressora =
            valorCampo(c.Q_ParametrosProducao, QStringLiteral("porta_impressora_1")).toString();
        d.idProcesso = valorCampo(c.Q_Processo, QStringLiteral("id_processo")).toFloat();
        d.agruparProcesso = valorCampo(c.Q_Processo, QStringLiteral("agrupar")).toString();
        // The flags above must equal 1, but this value must be greater than 1: a 1 leaves the
        // member false.
        d.possuiProcessoIrmao =
            valorCampo(c.Q_Processo, QStringLiteral("possui_processo_irmao")).toFloat() > 1;
    });
    return d;
}

} // namespace

// The context and the queries are kept by reference, so both must outlive this object; the
// services are shared.
EtiquetasEstacao::EtiquetasEstacao(StationContext& contexto, ConsultasThread& consultas,
                                   std::shared_ptr<const labels::ServicosEtiqueta> servicos)
    : contexto_(contexto)
    , q_(consultas)
    , servicos_(std::move(servicos)) {}

// Leaves caixa and campos as they are, but is not free of side effects: BuscaLayout closes and
// reopens the layout queries on the way. The product's data comes from the current row of
// Q_DetalhesProduto, so that query must already stand on the box's product.
labels::TEtiqueta EtiquetasEstacao::etiquetaDaCaixa(int qtd, const QString& numeroCaixa,
                                                    const ContextoProducao& caixa,
                                                    const CamposLeitura& campos) {
    const DadosJanela janela = lerJanela(contexto_);
    const db::Query& detalhe = q_.Q_DetalhesProduto;
    auto d = [&](const char* nome) { return valorCampo(detalhe, QString::fromUtf8(nome)); };

    labels::TEtiqueta e;
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = qtd;
    e.numeroCaixa = numeroCaixa;
    e.usaSpoolImpressora = false;
    e.atualizaPrateleira = false;
    e.imprimeCodigoFabricaCodBar = janela.imprimeEmpresa;
    e.codigoFabricaCodBar =
        valorCampo(q_.Q_LinhaProducao, QStringLiteral("codigo_fabrica")).toString();
    e.dataProducao = campos.data_producao.toDateTime();
    e.dataImpressa = platform::fromDayCount(caixa.p_data);
    e.OrdemProducaoGenerica = caixa.generica == 0;
    e.utilizaRendimento = caixa.utiliza_rendimento.toFloat() == 1;
    e.origemProcessoLinha = caixa.v_origem;
    e.operacaoProcessoTela = caixa.Operacao;
    // A lot number that cannot be read as a number is sent as 0 and does not stop the label.
    e.numeroLote = platform::strToFloat(caixa.numero_lote).value_or(0);
    // The weight, quantity and tare checks are switched off in this request, here and further
    // down; the limits are still filled in, as values the run can use.
    e.validaPeso = false;
    e.pesoLiquido = campos.Peso_Gravar;
    e.pesoPadraoReal = caixa.vPesoPadraoReal;
    // Peso_Gravar is the net weight by now, so the aggregated tare is added back: 20.000 and 1.250
    // give 21.250.
    e.pesoBruto = campos.Peso_Gravar + caixa.taraAgregada;
    e.qtdPcMinima = int(d("qtd_minima_pecas").toInteger());
    e.qtdPcMaxima = int(d("qtd_maxima_pecas").toInteger());
    e.unidadeMedidaProduto = d("tipo_unidade_medida").toString();
    // A language of 0 means that the box has none of its own.
    e.idIdioma = caixa.idioma != 0 ? caixa.idioma : caixa.idioma_padrao;
    e.idLayoutImpressao = BuscaLayout(caixa);
    e.portaImpressora = janela.portaImpressora;
    e.validaPesoMinimoMaximo = false;
    e.validaQtdMinima = false;
    e.validaQtdMaxima = false;
    e.validaTara = false;
    e.pesoMinimo = caixa.peso_minimo;
    e.pesoMaximo = caixa.peso_maximo;
    e.codigoSif = janela.sif;
    e.idParametroLote = caixa.parametro_lote;
    e.tipoEmbalagem = 1;
    e.tipoMovimento = caixa.tipo_movimento;
    // The movement type set above is replaced only when the matching parameter is not null, so a
    // company that left the parameter unset keeps the type of the box. The species depends on the
    // lot operation alone.
    if (caixa.operacao_lote == u"RP") {
        e.especieMovimento = QStringLiteral("REP");
        if (!janela.reprocessamento.isNull())
            e.tipoMovimento = janela.reprocessamento.toFloat();
    } else if (caixa.operacao_lote == u"RC") {
        e.especieMovimento = QStringLiteral("RCL");
        if (!janela.reclassificacao.isNull())
            e.tipoMovimento = janela.reclassificacao.toFloat();
    } else {
        e.especieMovimento = caixa.v_especieMovimento;
    }
    // Every operand and every partial result is rounded to the gram, and the order matters for the
    // printed figure. With a p_tara of 1.0004, a taraAgregada of 0.0004 and the rest 0, the steps
    // give 1.000, while a single rounding at the end would give 1.001.
    e.tara = arredondar3(arredondar3(arredondar3(arredondar3(arredondar3(caixa.p_tara) -
                                                             arredondar3(caixa.p_pesoCarretilha)) -
                                                 arredondar3(caixa.p_pesoGancheira)) -
                                     arredondar3(caixa.peso_embalagem_agregado)) +
                         arredondar3(caixa.taraAgregada));
    e.taraEmbalagem = caixa.tara_embalagem;
    e.taraCaixa = caixa.peso_embalagem_externa;
    e.idLinhaProducao = campos.vLinhaProducao;
    e.idLoteAnteriorRep = db::Variant();

    // Dates and sex of a plain box (not a reprocess line, not a "T" origin).
    const bool caixaSimples = caixa.Operacao != u"RE" && caixa.Origem != u"T";
    e.dataValidade = caixa.data_Validade.toDateTime();
    // For other boxes the slaughter date, freezing date and sex keep the request's initial values;
    // the expiry date is set for both kinds.
    if (caixaSimples) {
        e.dataAbate = d("data_abate");
        const double diasCongelamento = d("dias_congelamento").toFloat();
        // The days are counted from the printed date, not from the production date: a p_data of
        // 45000 and 2 days give day 45002. Without a positive number of days no freezing date is
        // set.
        if (diasCongelamento > 0)
            e.dataCongelamento = platform::fromDayCount(caixa.p_data + diasCongelamento);
        e.sexo = d("sexo");
    }

    // These ids are passed on as variants, so an absent one is not turned into an id of 0.
    e.idOrdemVenda = colunaOpcional(detalhe, QStringLiteral("id_ordem_venda"));
    e.idTabelaPcp = colunaOpcional(detalhe, QStringLiteral("id_tabela_pcp"));
    e.idItemTabelaPcp = colunaOpcional(detalhe, QStringLiteral("id_item_tabela_pcp"));
    e.sequencialProduto = d("sequencial_produto").toFloat();
    e.codigoProduto = d("codigo_produto").toString();
    e.qtdPC = 0;
    e.validaPcPrdRastreabilidade = caixa.utilizaControlePC;
    e.nomeTerminal = contexto_.nomeEstacao();
    e.idProcesso = janela.idProcesso;
    e.agruparProcesso = janela.agruparProcesso;
    e.utilizaProcessoProducao = janela.possuiProcessoIrmao;
    return e;
}

// Needs no booking data. The layout is read from the current row of Q_LinhaProducao, so that query
// must still stand on the line of the rejected box.
labels::TEtiqueta EtiquetasEstacao::etiquetaDeErro(int qtd, double idioma,
                                                   const QString& NumeroCaixa) {
    const DadosJanela janela = lerJanela(contexto_);
    labels::TEtiqueta e;
    e.imprimeTesteira = true;
    e.atualizaLoteAbate = 0;
    e.portaImpressora = platform::trim(janela.portaImpressora);
    e.idLayoutImpressao =
        valorCampo(q_.Q_LinhaProducao, QStringLiteral("id_layout_pre_etq_erro")).toFloat();
    e.codigoEmpresa = library::EmpresaAtual(contexto_.conexao());
    // A caller without a language passes 0, and language id 14 is used.
    e.idIdioma = idioma != 0 ? idioma : 14.0;
    e.qtdEtiquetas = qtd;
    e.usaSpoolImpressora = true;
    e.numeroCaixa = NumeroCaixa;
    e.dataBaseName = QStringLiteral("data_base");
    e.nomeTerminal = contexto_.nomeEstacao();
    e.idLayoutImpressaoSecundaria = 0;
    return e;
}

// Both queries are closed first, so parameters are set on closed statements and no row of the
// previous box can be read. The query that gives the answer is left open until the next call.
double EtiquetasEstacao::BuscaLayout(const ContextoProducao& caixa) {
    db::Query& ordem = q_.Q_Layout_Ordem;
    db::Query& material = q_.Q_Layout;
    ordem.close();
    material.close();
    const db::Query& detalhe = q_.Q_DetalhesProduto;
    const bool detalheAberto = aberta(detalhe);
    // An "RE" operation skips the order's layout altogether and goes straight to the material's.
    if (caixa.Operacao != u"RE") {
        bool reprocesso = false;
        contexto_.comConsultas([&](ConsultasJanela& c) {
            reprocesso = valorCampo(c.Q_Parametros, QStringLiteral("informar_layout_reprocesso"))
                                 .toFloat() == 1 &&
                         caixa.Operacao == u"RP";
        });
        // "S" needs both the window's parameter at 1 and the operation "RP"; every other case
        // sends "N".
        ordem.paramByName(QStringLiteral("layout_reprocesso"))
            .setAsString(reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
        if (detalheAberto) {
            ordem.paramByName(QStringLiteral("codigo_produto"))
                .setAsString(valorCampo(detalhe, QStringLiteral("codigo_produto")).toString());
            ordem.paramByName(QStringLiteral("id_tabela_pcp"))
                .setAsFloat(valorCampo(detalhe, QStringLiteral("id_tabela_pcp")).toFloat());
        } else {
            // Without a product row the parameters are set to null, so that values bound for the
            // previous box are not used again.
            ordem.paramByName(QStringLiteral("codigo_produto")).clear();
            ordem.paramByName(QStringLiteral("id_tabela_pcp")).clear();
        }
        ordem.open();
        // The first row found settles the layout, whatever id it holds; the material is asked only
        // when the order gives no row.
        if (!ordem.eof())
            return valorCampo(ordem, QStringLiteral("id_layout_exp")).toFloat();
    }
    if (detalheAberto)
        material.paramByName(QStringLiteral("codigo_produto"))
            .setAsString(valorCampo(detalhe, QStringLiteral("codigo_produto")).toString());
    else
        material.paramByName(QStringLiteral("codigo_produto")).clear();
    material.open();
    // An inactive layout is treated like a missing one and ends in 0.
    if (!material.eof() && valorCampo(material, QStringLiteral("ativo")).toFloat() != 0)
        return valorCampo(material, QStringLiteral("id_layout_exp")).toFloat();
    return 0;
}

// Exceptions are not caught here; both callers do that, each with its own way of reporting.
bool EtiquetasEstacao::executar(const labels::TEtiqueta& etiqueta) {
    contexto_.Monitoragem(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)"));
    auto execucao = labels::TGeraEtiquetaTesteira::CriarEtq(etiqueta, false, servicos_, dono_);
    // Marks the return of CriarEtq, not the end of printing, which is waited for on the next line.
    contexto_.Monitoragem(QStringLiteral("Fim TGeraEtiquetaTesteira.CriarEtq(etq)"));
    execucao->aguardar();
    // The reason and the result are read after the wait, because the run may still change them
    // while it is going.
    motivoFalha_ = execucao->motivoFalha();
    return execucao->todasImpressas();
}

// Failures are reported through campos.vERRO and not by an exception. On success the field is left
// untouched, so the caller must look at it after the call.
void EtiquetasEstacao::RotinaImpressao(int qtd, const QString& numeroCaixa,
                                       const ContextoProducao& caixa, CamposLeitura& campos) {
    motivoFalha_.clear();
    // A box without a product code gets no label and counts as no failure: vERRO stays as it was.
    if (platform::trim(caixa.FCodigoProduto).isEmpty())
        return;
    try {
        // The request is filled inside the try, so a database error at that stage is handled like
        // a label that failed to print.
        if (executar(etiquetaDaCaixa(qtd, numeroCaixa, caixa, campos)))
            return;
        qCWarning(lcLabelRequests).noquote()
            << "the label of box" << numeroCaixa << "did not come out:" << motivoFalha_;
    } catch (const std::exception& e) {
        // The exception may have come before executar stored a reason, so its text is kept as the
        // reason instead.
        motivoFalha_ = QString::fromUtf8(e.what());
        qCWarning(lcLabelRequests).noquote()
            << "the label of box" << numeroCaixa << "failed:" << motivoFalha_;
    }
    // The row and the controller's answer say why, after the code's own text.
    campos.vERRO = motivoFalha_.isEmpty()
                       ? erros::ERROR_9992
                       : erros::ERROR_9992 + QStringLiteral(" - ") + motivoFalha_;
}

// The result tells whether the run ended, not whether the label came out: a label that was not
// printed is logged and still gives true, and an exception gives false.
bool EtiquetasEstacao::ImpressaoErro(int qtd, double idioma, const QString& NumeroCaixa) {
    motivoFalha_.clear();
    try {
        if (!executar(etiquetaDeErro(qtd, idioma, NumeroCaixa)))
            qCWarning(lcLabelRequests).noquote()
                << "the error label of row" << NumeroCaixa << "did not come out:" << motivoFalha_;
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcLabelRequests).noquote()
            << "the error label of row" << NumeroCaixa << "failed:" << QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace station
