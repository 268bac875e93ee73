/*
 * Numbers a label's box and runs the label's checks against the database. ValidarEtiqueta builds
 * one Verificacao per call, and executar takes it through the checks in a set order. They share
 * the context's validouEtq flag: each check tests it before working, and a failure clears it, so
 * the later ones fall through. Nothing here sets the flag to true, so it must already be true on
 * entry for the checks to run. Statement failures are handled check by check: some are logged and
 * ignored, some refuse the label, and those of the received balance reach the caller.
 */
#include "labels/validacao/validacao_etiqueta_banco.h"

#include "database/statement_catalog.h"
#include "labels/consulta_etiqueta.h"
#include "labels/log_categories.h"
#include "labels/validacao/formato_numero.h"
#include "labels/validacao/rastreio_origem.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"
#include "platform/os/trim.h"
#include "rules/numero_caixa.h"

#include <QLoggingCategory>

namespace labels {

namespace {

const QString CR = QStringLiteral("\r");

QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// A number parameter from a variant: Null stays null (typed as a number).
void numeroOuNulo(db::Param& param, const db::Variant& valor) {
    // setAsFloat runs even for Null because it is what types the parameter; the 0.0 is a
    // placeholder that the clear below removes. Clearing first would leave 0 as a real value.
    param.setAsFloat(valor.isNull() ? 0.0 : valor.toFloat());
    if (valor.isNull())
        param.clear();
}

// Part of the checks whose statement failure is ignored.
template <class Fn> void ignorandoFalhas(const char* verificacao, Fn&& fn) {
    // The caller's variables keep whatever they held when fn threw. Callers therefore preset their
    // result to the outcome that lets the label pass, and a failed query refuses nothing.
    try {
        fn();
    } catch (const std::exception& e) {
        qCInfo(lcLabelValidation) << verificacao << "not checked:" << e.what();
    }
}

// A shared look-up whose failure counts as "not found".
db::Variant buscaOuNulo(db::Connection& base, const QString& tabela, const QString& campo,
                        const QString& chave, const db::Variant& valor) {
    // A failed statement and an absent row look the same to the caller. For the order and the lot
    // in ordemLoteProduto, both refuse the label.
    try {
        return library::BuscaValorCampo(base, tabela, campo, chave, valor);
    } catch (const std::exception& e) {
        qCInfo(lcLabelValidation) << "look-up of" << campo << "failed:" << e.what();
        return {};
    }
}

// One validation of one label: every check runs only while the label is still valid, so
// the first failure is the one message the operator sees.
class Verificacao {
public:
    Verificacao(ContextoEtiqueta& contexto, double agora)
        : c_(contexto)
        , e_(contexto.etiqueta)
        , agora_(platform::fromDayCount(agora)) {}

    // The order of the calls decides which message the operator gets when several checks would
    // fail. Origin T swaps the order, item, language and weight group for the factory code check;
    // other origins skip that group when the screen operation is RE or RP. The piece check before
    // it and the five checks after it are called in every case and decide for themselves whether
    // they apply.
    void executar() {
        pecasRastreaveis();
        if (e_.origemProcessoLinha == u"T") {
            // GeraNumeroCaixaEtiqueta can fill codigoFabricaCodBar on the same context, so a code
            // it found earlier satisfies this check.
            if (valida() && e_.imprimeCodigoFabricaCodBar && e_.codigoFabricaCodBar.isEmpty())
                falhar(S("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas "
                         "de Produção! Linha código => ") +
                           platform::floatToStr(e_.idLinhaProducao),
                       20);
        } else if (e_.operacaoProcessoTela != u"RE" && e_.operacaoProcessoTela != u"RP") {
            ordemLoteProduto();
            situacaoItem();
            ordemGenerica();
            idiomaEPeso();
        }
        diasFuturosEstoque();
        validade();
        ordemIniciada();
        parametroRendimento();
        saldoRecebido();
    }

private:
    bool valida() const { return c_.validouEtq; }

    // Returns normally instead of throwing, so a check must either end after calling it or test
    // valida() again before going on, as idiomaEPeso does between its two parts.
    void falhar(const QString& texto, int fonte) {
        c_.validouEtq = false;
        c_.mostrarMensagem(texto, fonte, true);
    }

    // 1: the pieces still traceable to the raw material that entered the order item.
    void pecasRastreaveis() {
        if (!valida() || !e_.validaPcPrdRastreabilidade)
            return;
        db::Variant restante;
        try {
            db::Query q(c_.conexaoThread());
            q.setSql(database::statementSql(QStringLiteral("Q_ValidarEtiqueta")));
            numeroOuNulo(q.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")), e_.idItemTabelaPcp);
            q.paramByName(QStringLiteral("CODIGO_PRODUTO"))
                .setAsString(platform::trim(e_.codigoProduto));
            q.open();
            restante = q.fieldByName(QStringLiteral("QUANTIDADE_PC_RESTANTE")).value();
        } catch (const std::exception& e) {
            qCWarning(lcLabelValidation) << "remaining pieces not read:" << e.what();
            // The flag is cleared directly, not through falhar, so this refusal shows no message
            // from here and leaves its cause in the log.
            c_.validouEtq = false;
            return;
        }
        // A null remainder counts as 0 and refuses a positive piece count, but the message then
        // leaves the number blank instead of printing 0. With 12 pieces left, a box of 12 passes
        // and a box of 13 is refused.
        const double pecas = restante.isNull() ? 0.0 : restante.toFloat();
        if (pecas < e_.qtdPC)
            falhar(S("Rastreabilidade Ativada para esta OP!") + CR + CR +
                       S("Quantidade de Peças informada (") + QString::number(e_.qtdPC) +
                       S(") ultrapassou a quantidade restante possível(") +
                       (restante.isNull() ? QString() : platform::floatToStr(pecas)) +
                       S(") em Relação a Matéria Prima que Entrou na Produção!"),
                   18);
    }

    // 4 to 11: order, lot, product, pieces, tare, weight and the piece limits.
    void ordemLoteProduto() {
        if (!valida())
            return;
        // Both look-ups read back the key column itself, so they only establish that the row
        // exists. They run before the chain below, which means the lot is queried even when the
        // order is missing.
        const db::Variant ordem = buscaOuNulo(
            c_.conexaoPrincipal(), QStringLiteral("NORVA_PCP.TABELA_PCP"),
            QStringLiteral("ID_TABELA_PCP"), QStringLiteral("ID_TABELA_PCP"), e_.idTabelaPcp);
        const db::Variant lote =
            buscaOuNulo(c_.conexaoPrincipal(), QStringLiteral("NORVA_PCP.PARAMETRO_LOTE"),
                        QStringLiteral("Numero_Lote"), QStringLiteral("Numero_Lote"),
                        db::Variant(e_.numeroLote));
        // A single else-if chain, so at most one message is shown and the position of a test is
        // its priority: a piece count of 0 is reported as missing before the minimum is looked at.
        // Both piece limits are inclusive; with a minimum of 10 and a maximum of 20, boxes of 10
        // and 20 pass while 9 and 21 are refused.
        if (ordem.isNull())
            falhar(S("Ordem de Produção não informada!") + CR + S("É necessário Informar!"), 24);
        else if (lote.isNull())
            falhar(S("Informe o Lote!"), 35);
        else if (platform::trim(e_.codigoProduto).isEmpty())
            falhar(S("Informe o Produto!"), 35);
        else if (e_.qtdPC == 0)
            falhar(S("Informe a Quantidade de Peças!"), 35);
        else if (e_.validaTara && !(e_.tara >= 0))
            falhar(S("Tara inválida, não pode ser negativa!"), 30);
        else if (e_.validaPeso && e_.pesoLiquido == 0)
            falhar(S("Peso inválido!") + CR + S("Peso 0(zerado)!"), 30);
        else if (e_.validaQtdMinima && e_.qtdPC < e_.qtdPcMinima)
            falhar(S("Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR +
                       S("( Mínimo: ") + QString::number(e_.qtdPcMinima) + S(" )"),
                   20);
        else if (e_.validaQtdMaxima && e_.qtdPcMaxima < e_.qtdPC)
            falhar(S("Quantidade superior à quantidade máxima permitida para cada caixa! ( "
                     "Máximo: ") +
                       QString::number(e_.qtdPcMaxima) + S(" )"),
                   20);
    }

    // 12: an item paused, concluded or already produced by hand takes no boxes.
    void situacaoItem() {
        if (!valida())
            return;
        QString situacao;
        double produzida = 0;
        try {
            ConsultaEtiqueta q(c_, database::statementSql(QStringLiteral("SituacaoItemEtiqueta")));
            numeroOuNulo(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e_.idItemTabelaPcp);
            q.paramByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.open();
            // No row leaves the label valid. A failed statement does the opposite and refuses it,
            // with the error's own text as the message.
            if (q.eof())
                return;
            situacao = q.fieldByName(QStringLiteral("situacao")).asString();
            produzida = q.fieldByName(QStringLiteral("quantidade_produzida")).asFloat();
        } catch (const std::exception& e) {
            falhar(QString::fromUtf8(e.what()), 12);
            return;
        }
        // The item's state is tested before the manual quantity, so a paused item that also has
        // manual production reports the pause.
        if (situacao == u"P")
            falhar(S("Item em Pausa!"), 35);
        else if (situacao == u"C")
            falhar(S("Item já concluído!"), 35);
        else if (produzida > 0)
            falhar(S("Operação não permitida! Já existe lançamento de produção manual para este "
                     "produto ") +
                       e_.codigoProduto + S(" e OP ") + e_.idTabelaPcp.toString() + S(" !"),
                   18);
    }

    // 13: a generic order's item is concluded by the box that takes it past its planned
    // quantity and tolerance; the label itself stays valid.
    void ordemGenerica() {
        if (!valida() || !e_.OrdemProducaoGenerica)
            return;
        // The update that concludes the item is inside the guarded block too, so its failure is
        // logged and the label still goes on.
        ignorandoFalhas("generic order", [this] {
            ConsultaEtiqueta q(c_, database::statementSql(QStringLiteral("ProducaoOrdemGenerica")));
            numeroOuNulo(q.paramByName(QStringLiteral("id_tabela_pcp")), e_.idTabelaPcp);
            numeroOuNulo(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e_.idItemTabelaPcp);
            q.paramByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.open();
            // Only an item in state A can be concluded here; one in another state is left as it
            // is.
            if (q.eof() || q.fieldByName(QStringLiteral("situacao")).asString() != u"A")
                return;
            // Adds this box to what the query reports: its net weight, or one box when the
            // product's unit is U. With a quantidade_tolerancia of 100 and a stored weight of 95,
            // a box of 6 gives 101 and concludes the item, while a box of 5 gives exactly 100 and
            // does not.
            const double total =
                e_.unidadeMedidaProduto != u"U"
                    ? q.fieldByName(QStringLiteral("peso")).asFloat() + e_.pesoLiquido
                    : q.fieldByName(QStringLiteral("caixas")).asFloat() + 1;
            if (!(q.fieldByName(QStringLiteral("quantidade_tolerancia")).asFloat() < total))
                return;
            ConsultaEtiqueta conclui(
                c_, database::statementSql(QStringLiteral("ConcluiItemOrdemGenerica")));
            numeroOuNulo(conclui.paramByName(QStringLiteral("id_item_tabela_pcp")),
                         e_.idItemTabelaPcp);
            conclui.paramByName(QStringLiteral("sequencial_produto"))
                .setAsFloat(e_.sequencialProduto);
            conclui.execSql();
        });
    }

    // 14: the product's description in the label's language, then the weight range.
    void idiomaEPeso() {
        if (valida() && e_.validaIdiomaProduto) {
            // The language id is bound, not written into the condition.
            db::Variant descricao;
            try {
                db::Query q(c_.conexaoPrincipal());
                q.setSql(database::statementSql(QStringLiteral("DescricaoProdutoIdioma")));
                q.paramByName(QStringLiteral("sequencial_produto"))
                    .setAsFloat(e_.sequencialProduto);
                numeroOuNulo(q.paramByName(QStringLiteral("id_idioma")), e_.idIdioma);
                q.open();
                if (!q.eof())
                    descricao = q.field(0).value();
            } catch (const std::exception& e) {
                qCInfo(lcLabelValidation) << "product language not read:" << e.what();
            }
            // A failed query, a missing row and a null description all leave descricao null, so
            // each of them refuses the label. This check does not use ignorandoFalhas, where a
            // failure would let the label pass.
            if (descricao.isNull())
                falhar(S("Idioma não cadastrado para o produto selecionado!"), 20);
        }
        // Both limits are inclusive: with a range of 10 to 12, weights of 10 and 12 pass and
        // 12.001 is refused. valida() is tested again because the language part above may just
        // have failed.
        if (valida() && e_.validaPesoMinimoMaximo &&
            (!(e_.pesoLiquido <= e_.pesoMaximo) || e_.pesoLiquido < e_.pesoMinimo))
            falhar(S("Peso inválido!") + CR + S("Deve estar entre ") +
                       formatarDecimais(e_.pesoMinimo, 3) + S(" Kg e ") +
                       formatarDecimais(e_.pesoMaximo, 3) + S(" Kg"),
                   23);
    }

    // 15: a production date further ahead than the materials parameter allows.
    void diasFuturosEstoque() {
        if (!valida() || !e_.validarDataValidade)
            return;
        // Starts invalid and stays so when the product has no row or the query fails; the
        // comparison below then does not apply.
        QDate limite;
        ignorandoFalhas("future stock days", [&] {
            ConsultaEtiqueta q(c_, database::statementSql(QStringLiteral("DiasFuturosEstoque")));
            q.paramByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.open();
            if (q.eof())
                return;
            const double dias = q.fieldByName(QStringLiteral("dias_futuros_estoque")).asFloat();
            // The time of day is dropped after the addition, so the limit covers a whole day: on 3
            // March at 18:00 with 2 days allowed, it is 5 March.
            limite = platform::fromDayCount(platform::toDayCount(agora_) + dias).date();
        });
        // Production on the limit day itself passes; only a later date is refused. An unset
        // production date is not checked.
        if (limite.isValid() && e_.dataProducao.isValid() && limite < e_.dataProducao.date())
            falhar(S("Data de Produção(") + platform::dateToStr(e_.dataProducao.date()) +
                       S(") inválida!!") + CR +
                       S("A maior data possível setada nos parâmetros de Materiais (parâmetro "
                         "\"Dias Futuro Estoque\") é ") +
                       platform::dateToStr(limite) + S(".") + CR +
                       S("Altere o parâmetro ou modifique a data de produção na Ordem de "
                         "Produção."),
                   20);
    }

    // 16: the expiry may not lie before now; an unset one always does.
    void validade() {
        if (!valida())
            return;
        // Compared with the time of day included: an expiry of today at 00:00 is already past at
        // 10:00.
        if (!e_.dataValidade.isValid() || e_.dataValidade < agora_) {
            // An unset expiry is shown as day zero of the day count, so that the message still has
            // a date to print.
            const QDate data = e_.dataValidade.isValid() ? e_.dataValidade.date()
                                                         : platform::fromDayCount(0).date();
            falhar(S("Data de Validade(") + platform::dateToStr(data) + S(") inválida!!"), 20);
        }
    }

    // 17: on deboning lines with yield control, the order must have been started.
    void ordemIniciada() {
        // Only RE is exempt here. RP skips the order checks in executar but is still tested for a
        // started order.
        if (!valida() || !e_.utilizaRendimento || e_.origemProcessoLinha != u"D" ||
            e_.operacaoProcessoTela == u"RE")
            return;
        bool iniciada = true;
        ignorandoFalhas("order started", [&] {
            ConsultaEtiqueta q(c_, database::statementSql(QStringLiteral("SituacaoOrdemProducao")));
            numeroOuNulo(q.paramByName(QStringLiteral("id_tabela_pcp")), e_.idTabelaPcp);
            q.open();
            iniciada = q.fieldByName(QStringLiteral("situacao")).asString() == u"Iniciada";
        });
        if (!iniciada)
            falhar(S("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25);
    }

    // 18: with yield control, the product's family must name a raw material.
    void parametroRendimento() {
        if (!valida() || !e_.utilizaRendimento || e_.origemProcessoLinha != u"D" ||
            e_.producao != 1)
            return;
        bool possui = true;
        // Only the presence of a row counts, not its contents. A failed query leaves possui true,
        // so the label passes.
        ignorandoFalhas("yield parameter", [&] {
            ConsultaEtiqueta q(
                c_, database::statementSql(QStringLiteral("ParametroRendimentoProduto")));
            q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e_.sequencialProduto);
            q.open();
            possui = !q.eof();
        });
        if (!possui)
            falhar(S("Rendimento ativado!!!") + CR + S("Produto ") +
                       platform::trim(e_.codigoProduto) +
                       S(" não possui \"parâmetro de rendimento\" cadastrado.") + CR +
                       S("Processo abortado!"),
                   25);
    }

    // 19: the box may not weigh more than is left of the received item it comes from.
    void saldoRecebido() {
        if (!valida() || e_.idRastreioOrigem.isNull())
            return;
        TRastreioOrigem rastreio;
        // Not wrapped in ignorandoFalhas: a database error here leaves executar and reaches the
        // caller of ValidarEtiqueta with the flag still true.
        CarregarRastreioOrigem(c_.conexaoPrincipal(), rastreio, e_.idRastreioOrigem.toFloat());
        // An item that was not found has an empty unit, so it passes although its balance is 0;
        // received items in units other than KG are not compared either. With 500 received and 480
        // produced, a box of 20 passes and one of 20.5 is refused.
        if (e_.pesoLiquido > rastreio.saldoProduzir && rastreio.unidadeMedida.toUpper() == u"KG")
            falhar(S("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: ") +
                       formatarDecimais(rastreio.pesoRecepcionado, 2) +
                       S(" Kg, Quantidade Produzida ") +
                       formatarDecimais(rastreio.pesoProduzido, 2) +
                       S(" Kg. Ordem de Recebimento ") +
                       platform::floatToStr(rastreio.idOrdemRecebimento) + S(" de ") +
                       platform::dateToStr(rastreio.dataRecebimento.date()) + S(" ID. Rastreio: ") +
                       platform::floatToStr(rastreio.idRastreioOrigem),
                   18);
    }

    // Both references are borrowed, so the context must outlive this object. e_ is the label
    // inside c_, and a change made through one is seen through the other.
    ContextoEtiqueta& c_;
    TEtiqueta& e_;
    // Read once at construction, so the future-days and expiry checks measure from the same
    // instant.
    QDateTime agora_;
};

} // namespace

ValidacaoEtiquetaBanco::ValidacaoEtiquetaBanco(std::function<double()> relogio)
    : relogio_(std::move(relogio)) {}

QString ValidacaoEtiquetaBanco::GeraNumeroCaixaEtiqueta(ContextoEtiqueta& contexto) {
    rules::RegraNumeroCaixa regra;
    // The rule holds plain addresses of the context's connections and owns neither; it is used
    // only during this call.
    regra.conexao = &contexto.conexaoThread();
    regra.conexaoPrincipal = &contexto.conexaoPrincipal();
    regra.semParametrosUsaMascaraPadrao = true;
    const rules::NumeroCaixaGerado gerado =
        rules::gerarNumeroCaixa(contexto.etiqueta.idLinhaProducao, regra);
    // Without a code from the rule, the label keeps the one it already had.
    if (gerado.codigoFabrica)
        contexto.etiqueta.codigoFabricaCodBar = *gerado.codigoFabrica;
    return gerado.numero;
}

void ValidacaoEtiquetaBanco::ValidarEtiqueta(ContextoEtiqueta& contexto) {
    // The database clock is queried only when no relogio was given. That happens before the first
    // check, so its failure reaches the caller with nothing validated.
    Verificacao(contexto,
                relogio_ ? relogio_() : library::DataHoraServidor(contexto.conexaoPrincipal()))
        .executar();
}

} // namespace labels
