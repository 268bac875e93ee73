#include "station/controle/execucao_estacao.h"

#include "platform/os/thread_handoff.h"
#include "station/controle/corpo_leitura.h"
#include "station/log_categories.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <exception>

namespace station {

ExecucaoEstacao::ExecucaoEstacao(std::shared_ptr<StationContext> contexto,
                                 std::unique_ptr<CorpoLeitura> corpo)
    : contexto_(std::move(contexto))
    , corpo_(std::move(corpo)) {}

ExecucaoEstacao::~ExecucaoEstacao() {
    Terminate();
    AguardarTermino();
}

void ExecucaoEstacao::AguardarTermino() {
    if (!trabalhador_.joinable() || trabalhador_.get_id() == std::this_thread::get_id())
        return;
    // The joiner is usually the main thread, which the body may be waiting for (an
    // operator message): the body's calls to it that have not begun are given up, so the
    // body finishes without them and the main thread only waits.
    abandono_.request_stop();
    trabalhador_.join();
}

void ExecucaoEstacao::Terminate() {
    corpo_->InterromperTurno();
    parada_.request_stop();
}

void ExecucaoEstacao::Start() {
    if (iniciada_)
        return;
    iniciada_ = true;
    trabalhador_ = std::jthread([this, token = parada_.get_token()] { executar(token); });
}

void ExecucaoEstacao::executar(std::stop_token parada) {
    const platform::AbandonHandoffsOn abandono(abandono_.get_token());
    try {
        corpo_->Execute(parada);
    } catch (const std::exception& e) {
        falhou(QString::fromUtf8(e.what()));
    } catch (...) {
        falhou(QStringLiteral("falha desconhecida"));
    }
    // A body that ends by itself counts as terminated from now on.
    parada_.request_stop();
    terminou_.store(true, std::memory_order_release);
    platform::callInThreadOf(
        this, [this] { emit OnTerminate(); }, Qt::QueuedConnection);
}

void ExecucaoEstacao::falhou(const QString& motivo) {
    // The body records its own failures; this is the last resort for what escaped it. The
    // operator sees it in the monitor log, and the restart option decides as after any
    // failure.
    qCCritical(lcRun).noquote() << "reading thread ended by:" << motivo;
    contexto_->vErroThread = true;
    contexto_->vReiniciaThread = contexto_->reiniciarAutomaticamente.load();
    contexto_->registrarMotivoFalha(motivo);
    contexto_->Monitoragem(QStringLiteral("Processo encerrado por falha: ") + motivo);
}

} // namespace station
