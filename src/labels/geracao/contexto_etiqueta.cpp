/*
 * Builds the state a label run works on and gives its steps their way to the databases, the main
 * thread and the supplied services. The constructor copies the request, settles the label count
 * and finds both connections once for the run. Operator messages travel in shared fields:
 * mostrarMensagem fills them, MostrarMensagem hands over to the main thread, and
 * exibirMensagemSincronizada reads them there. They hold one message at a time.
 */
#include "labels/geracao/contexto_etiqueta.h"

#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "platform/os/trim.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>

namespace labels {

namespace {

// Raised when a step that was not supplied is first used, so runs that do not need it can still go
// through. Execute catches it and ends the run.
[[noreturn]] void passoAusente(const char* passo) {
    throw std::logic_error(std::string("A etapa de etiqueta \"") + passo +
                           "\" não está disponível nesta instalação.");
}

} // namespace

ContextoEtiqueta::ContextoEtiqueta(const TEtiqueta& etq, bool etqInterna,
                                   std::shared_ptr<const ServicosEtiqueta> servicos)
    : etiqueta(etq)
    , servicos_(std::move(servicos)) {
    // An internal run makes one pass and keeps the asked quantity aside: a request for 5 labels
    // leaves qtdEtiquetas at 1 and quantidadeEtiquetasInternas at 5.
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.Q_ParametrosAdicionais.reset();
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = platform::trim(etiqueta.dataBaseName);
    if (dataBaseNameThread.isEmpty())
        dataBaseNameThread = QStringLiteral("data_base");
    conexaoPrincipal_ = servicos_->conexaoPrincipal ? servicos_->conexaoPrincipal
                                                    : &db::connection(QString(db::kBaseSuite));
    // Names that differ at most in case share the main connection. conexaoPrincipal_ has to be set
    // first, as its alias is what gets compared.
    conexaoThread_ =
        dataBaseNameThread.compare(conexaoPrincipal_->alias(), Qt::CaseInsensitive) == 0
            ? conexaoPrincipal_
            : &db::connection(dataBaseNameThread);
}

void ContextoEtiqueta::naThreadPrincipal(const std::function<void()>& fn) const {
    if (servicos_->naThreadPrincipal) {
        servicos_->naThreadPrincipal(fn);
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call from the main thread to itself would deadlock, so fn runs directly
    // there, and also when no application object exists.
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    platform::callInThreadOf(app, fn, Qt::BlockingQueuedConnection);
}

void ContextoEtiqueta::exibirMensagemSincronizada() const {
    if (servicos_->mostrarMensagem)
        servicos_->mostrarMensagem(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
    else if (servicos_->mensagens)
        servicos_->mensagens().mensagemPadrao(mensagemSincronizada, tamanhoFonteMsg,
                                              disparaSomErro);
    else
        platform::LoggingOperatorMessages().mensagemPadrao(mensagemSincronizada, tamanhoFonteMsg,
                                                           disparaSomErro);
}

void ContextoEtiqueta::MostrarMensagem() {
    naThreadPrincipal([this] { exibirMensagemSincronizada(); });
}

void ContextoEtiqueta::mostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    MostrarMensagem();
}

void ContextoEtiqueta::DesfazerLoteEntrada(const QString& motivo) {
    // A request that created no box, shelf position or reprocessing mark has nothing to
    // take back (the station's own labels are such requests).
    if (!etiqueta.atualizaPrateleira && !etiqueta.geraLoteEntrada && etiqueta.reprocessamento != 1)
        return;
    registros().DesfazerLoteEntrada(*this, motivo);
}

ValidacaoEtiqueta& ContextoEtiqueta::validacao() const {
    if (!servicos_->validacao)
        passoAusente("validação");
    return *servicos_->validacao;
}

RegistrosCaixa& ContextoEtiqueta::registros() const {
    if (!servicos_->registros)
        passoAusente("registro da caixa");
    return *servicos_->registros;
}

ImpressaoEtiqueta& ContextoEtiqueta::impressao() const {
    if (!servicos_->impressao)
        passoAusente("impressão");
    return *servicos_->impressao;
}

} // namespace labels
