/*
 * Carries one label request from start to end on a thread of its own. CriarEtq builds the run and
 * gives its caller the ExecucaoEtiqueta to wait on; Execute then calls imprimirUmaEtiqueta for the
 * requested count and reports the result as its last act. A label passes through numbering,
 * validation, stock records, printing and screen refresh in that order, and the steps talk to each
 * other through the flags in contexto_. The first reason for a failure is kept in motivoFalha_ for
 * the whole run.
 */
#include "labels/geracao/gera_etiqueta_testeira.h"

#include "database/statement_catalog.h"
#include "labels/log_categories.h"
#include "platform/db/query.h"

#include <QLoggingCategory>
#include <chrono>
#include <mutex>
#include <thread>

namespace labels {

namespace {

// Screen refreshes whose failure the run ignores.
template <class Fn> void ignorandoFalhas(Fn&& fn) {
    try {
        fn();
    } catch (...) {
    }
}

} // namespace

std::shared_ptr<ExecucaoEtiqueta>
TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                std::shared_ptr<const ServicosEtiqueta> servicos,
                                DonoEtiquetas& dono) {
    std::shared_ptr<TGeraEtiquetaTesteira> run(
        new TGeraEtiquetaTesteira(etq, etqInterna, std::move(servicos)));
    // Taken before run is moved into the thread's function, after which this pointer would be
    // empty.
    auto execucao = run->execucao_;
    // The run frees itself when Execute returns, on its own thread.
    dono.iniciar([run = std::move(run)](std::stop_token parada) mutable {
        // Passes the owner's stop request on to the flag Execute checks. The callback holds its
        // own reference to the ExecucaoEtiqueta because it outlives run, and it fires at once if
        // the stop came before the thread got here.
        std::stop_callback parar(parada, [execucao = run->execucao_] { execucao->Terminate(); });
        run->Execute();
        run.reset();
    });
    return execucao;
}

// etiqueta refers to the copy inside contexto_, so the run and its steps change the same request;
// contexto_ must stay declared before it in the class.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna,
                                             std::shared_ptr<const ServicosEtiqueta> servicos)
    : contexto_(etq, etqInterna, std::move(servicos))
    , etiqueta(contexto_.etiqueta)
    , execucao_(std::make_shared<ExecucaoEtiqueta>()) {}

void TGeraEtiquetaTesteira::Execute() {
    // Runs that print straight to a port hold the print lock for their whole length.
    std::unique_lock travaImpressao(*contexto_.servicos().SecaoCriticaImpressao, std::defer_lock);
    // A stop request does not break this wait: a run stopped here still gets the lock, then ends
    // at the loop's first check, before label 1 of 3 when three were asked for.
    if (!etiqueta.usaSpoolImpressora)
        travaImpressao.lock();
    bool todasImpressas = false;
    try {
        PrepararImpressao();
        todasImpressas = true;
        for (int i = 0; i < etiqueta.qtdEtiquetas; ++i) {
            if (execucao_->Terminated()) {
                todasImpressas = false;
                if (motivoFalha_.isEmpty())
                    motivoFalha_ =
                        QStringLiteral("Impressão interrompida antes da etiqueta %1 de %2")
                            .arg(i + 1)
                            .arg(etiqueta.qtdEtiquetas);
                break;
            }
            // The label is printed first and the result combined afterwards; with the operands
            // swapped, one failed label would keep the remaining ones from being tried.
            todasImpressas = imprimirUmaEtiqueta() && todasImpressas;
        }
    } catch (const std::exception& e) {
        todasImpressas = false;
        if (motivoFalha_.isEmpty())
            motivoFalha_ = QString::fromUtf8(e.what());
        // The step that failed has shown its message; the run just ends.
        qCWarning(lcLabelRun).noquote() << "label run for box" << etiqueta.numeroCaixa
                                        << "ended:" << QString::fromUtf8(e.what());
    } catch (...) {
        todasImpressas = false;
        if (motivoFalha_.isEmpty())
            motivoFalha_ = QStringLiteral("Falha desconhecida na geração da etiqueta");
        qCWarning(lcLabelRun).noquote()
            << "label run for box" << etiqueta.numeroCaixa << "ended by an unknown failure";
    }
    // Released before the end is announced, so a requester that wakes and starts another port run
    // does not find this one still holding the lock.
    if (travaImpressao.owns_lock())
        travaImpressao.unlock();
    if (!todasImpressas)
        qCWarning(lcLabelRun).noquote() << "label run for box" << etiqueta.numeroCaixa
                                        << "did not print every label:" << motivoFalha_;
    execucao_->marcarTerminado(todasImpressas, todasImpressas ? QString() : motivoFalha_);
}

void TGeraEtiquetaTesteira::PrepararImpressao() {
    etiqueta.iteracaoEtiquetas = 0;
    // A count of zero or less still gives one label.
    if (etiqueta.qtdEtiquetas <= 0)
        etiqueta.qtdEtiquetas = 1;
    naTela([this] { IniciarBarraStatus(); });
    naTela([this] { IniciarBarraProgressao(); });
}

bool TGeraEtiquetaTesteira::imprimirUmaEtiqueta() {
    ++etiqueta.iteracaoEtiquetas;
    // The first label keeps a number given in the request and later ones get a new one: with box
    // 123 and three labels, 123 serves the first and a number is requested for each of the other
    // two. ISENTO, in any case, is kept for all of them.
    if (etiqueta.numeroCaixa.toUpper() != QStringLiteral("ISENTO") &&
        (etiqueta.numeroCaixa.isEmpty() || etiqueta.iteracaoEtiquetas > 1))
        etiqueta.numeroCaixa = contexto_.validacao().GeraNumeroCaixaEtiqueta(contexto_);

    // Reset per label so that an earlier label's rejection or message does not count against this
    // one. Steps further down test validouEtq again because a step before them may have cleared
    // it.
    contexto_.validouEtq = true;
    contexto_.motivoFalha.clear();
    contexto_.mensagemSincronizada.clear();
    etiqueta.retornoValidacaoTesteira = true;
    if (etiqueta.validaTesteira)
        contexto_.validacao().ValidarEtiqueta(contexto_);
    if (contexto_.validouEtq && etiqueta.geraLoteEntrada) {
        etiqueta.producao = 1;
        contexto_.registros().GerarLoteEntrada(contexto_);
    }
    if (etiqueta.atualizaLoteAbate == 1)
        contexto_.registros().AtualizarLoteAbate(contexto_);
    if (contexto_.validouEtq && etiqueta.atualizaPrateleira)
        contexto_.registros().AtualizarPrateleira(contexto_);

    bool impressa = false;
    if (contexto_.validouEtq && etiqueta.imprimeTesteira) {
        // The mark goes in before printing and is taken back if either layout fails; the secondary
        // layout is tried only after the main one came out.
        if (etiqueta.seta2ViaImpressa)
            segundaVia(1, true);
        impressa = contexto_.impressao().ImprimirEtiqueta(contexto_, false);
        if (impressa)
            impressa = contexto_.impressao().ImprimirEtiqueta(contexto_, true);
        if (!impressa && etiqueta.seta2ViaImpressa)
            segundaVia(0, false);
    }
    etiqueta.retornoValidacaoTesteira = contexto_.validouEtq;

    naTela([this] {
        AvancarBarraProgressao();
        AtualizarBarraStatus();
        AtualizarRastreabilidade();
        AtualizarResumo();
        AtualizarBuscaPallet();
        AtualizarSaldoProducao();
    });

    if (contexto_.validouEtq && (contexto_.etiquetaImpressa || !etiqueta.imprimeTesteira)) {
        // The pause is the panel's time on screen: without a panel to show, the requester
        // (a reading thread waiting to take the next box) is not held up for it.
        if (etiqueta.pnlConfirmaPesagem) {
            // The pause runs on the label thread, between two short hand-overs, which leaves the
            // main thread free to paint the panel.
            contexto_.naThreadPrincipal([this] { MostrarConfirmaPesagem(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            contexto_.naThreadPrincipal([this] { OcultarConfirmaPesagem(); });
        }
    } else {
        etiqueta.retornoValidacaoTesteira = contexto_.etiquetaImpressa;
    }
    const bool saiu = contexto_.validouEtq && (impressa || !etiqueta.imprimeTesteira);
    // Just the first failure is recorded: if labels 2 and 3 of 3 fail, the run reports the reason
    // of label 2.
    if (!saiu && motivoFalha_.isEmpty()) {
        // The step's reason, else the last thing the operator was told about this label.
        motivoFalha_ = !contexto_.motivoFalha.isEmpty() ? contexto_.motivoFalha
                       : !contexto_.mensagemSincronizada.isEmpty()
                           ? contexto_.mensagemSincronizada
                           : QStringLiteral("Etiqueta não impressa");
    }
    return saiu;
}

void TGeraEtiquetaTesteira::naTela(const std::function<void()>& fn) const {
    if (etiqueta.BarraProgressao || etiqueta.BarraStatus || etiqueta.Q_Rastreabilidade ||
        etiqueta.Q_Resumo || etiqueta.Q_BuscaPallet || etiqueta.Q_SaldoProducao)
        contexto_.naThreadPrincipal(fn);
}

// Flags the box as a second copy (1, with the copy's reason) or takes the flag back (0)
// after a failed print.
void TGeraEtiquetaTesteira::segundaVia(int valor, bool registrarMotivo) {
    db::Query marca(contexto_.conexaoThread());
    marca.setSql(database::statementSql(QStringLiteral("MarcaSegundaViaCaixa")));
    marca.paramByName(QStringLiteral("segunda_via")).setAsFloat(valor);
    marca.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
    marca.execSql();
    if (!registrarMotivo)
        return;
    db::Query motivo(contexto_.conexaoThread());
    motivo.setSql(database::statementSql(QStringLiteral("InsereSegundaVia")));
    motivo.paramByName(QStringLiteral("id_lote_entrada"))
        .setAsFloat(etiqueta.idLoteEntrada.toFloat());
    motivo.paramByName(QStringLiteral("id_motivo_segunda_via"))
        .setAsFloat(etiqueta.idMotivoSegundaVia.toFloat());
    motivo.paramByName(QStringLiteral("estacao")).setAsString(etiqueta.nomeTerminal);
    motivo.execSql();
}

void TGeraEtiquetaTesteira::IniciarBarraStatus() {
    if (etiqueta.BarraStatus)
        etiqueta.BarraStatus->definirTexto(QStringLiteral("Etiquetas : 1 de ") +
                                           QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::IniciarBarraProgressao() {
    if (!etiqueta.BarraProgressao)
        return;
    // The bar moves one step per label, printed or not: four labels set a maximum of 4 and each
    // pass adds 1.
    etiqueta.BarraProgressao->definirMaximo(etiqueta.qtdEtiquetas);
    etiqueta.BarraProgressao->definirPosicao(0);
}

void TGeraEtiquetaTesteira::AvancarBarraProgressao() {
    if (etiqueta.BarraProgressao)
        etiqueta.BarraProgressao->definirPosicao(etiqueta.BarraProgressao->posicao() + 1);
}

void TGeraEtiquetaTesteira::AtualizarBarraStatus() {
    if (etiqueta.BarraStatus)
        etiqueta.BarraStatus->definirTexto(
            QStringLiteral("Etiquetas Impressas: ") + QString::number(etiqueta.iteracaoEtiquetas) +
            QStringLiteral(" de ") + QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::AtualizarRastreabilidade() {
    if (auto* q = etiqueta.Q_Rastreabilidade)
        ignorandoFalhas([q] {
            q->fechar();
            q->abrir();
        });
}

void TGeraEtiquetaTesteira::AtualizarResumo() {
    if (auto* q = etiqueta.Q_Resumo)
        ignorandoFalhas([q] {
            q->fechar();
            q->abrir();
        });
}

void TGeraEtiquetaTesteira::AtualizarBuscaPallet() {
    auto* q = etiqueta.Q_BuscaPallet;
    if (!q)
        return;
    // Close and open are guarded apart: a failed close still leads to the open, and a failed open
    // is told to the operator.
    ignorandoFalhas([q] { q->fechar(); });
    try {
        q->abrir();
    } catch (...) {
        // Already on the main thread.
        contexto_.mensagemSincronizada =
            QStringLiteral("Problemas com a impressão da Etiqueta Pallet!");
        contexto_.tamanhoFonteMsg = 20;
        contexto_.disparaSomErro = true;
        // The text also stays in mensagemSincronizada, where imprimirUmaEtiqueta picks it up as
        // the reason if the label failed without one.
        contexto_.exibirMensagemSincronizada();
    }
}

void TGeraEtiquetaTesteira::AtualizarSaldoProducao() {
    auto* q = etiqueta.Q_SaldoProducao;
    if (!q)
        return;
    ignorandoFalhas([q] {
        // Read before closing, while the current row is still there; the code is then used to
        // return to the same product.
        const QString codigo = q->codigoProdutoAtual();
        q->fechar();
        q->abrir();
        if (!codigo.isEmpty())
            q->localizar(codigo);
        // A result without rows is not left open.
        if (q->vazio())
            q->fechar();
    });
}

void TGeraEtiquetaTesteira::MostrarConfirmaPesagem() {
    if (auto* p = etiqueta.pnlConfirmaPesagem)
        ignorandoFalhas([p] { p->mostrar(); });
}

void TGeraEtiquetaTesteira::OcultarConfirmaPesagem() {
    if (auto* p = etiqueta.pnlConfirmaPesagem)
        ignorandoFalhas([p] { p->ocultar(); });
}

} // namespace labels
