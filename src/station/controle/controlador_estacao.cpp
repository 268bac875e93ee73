#include "station/controle/controlador_estacao.h"

#include "library/database_functions.h"
#include "library/settings.h"
#include "platform/messages/operator_messages.h"
#include "station/controle/thread_leitura.h"
#include "station/leitura/entrada_linha.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QTimer>
#include <algorithm>

namespace station {

namespace {
const QString kAsuan = QStringLiteral("Asuan");
}

ControladorEstacao::ControladorEstacao(std::shared_ptr<StationContext> contexto,
                                       FabricaCorpoLeitura fabrica, QObject* parent)
    : QObject(parent)
    , contexto_(std::move(contexto))
    , fabrica_(std::move(fabrica))
    , timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("TimerThread"));
    timer_->setInterval(library::settings().restartIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { protegido([this] { TimerThreadTimer(); }); });
    connect(contexto_.get(), &StationContext::paradaSolicitada, this,
            [this] { protegido([this] { ControlarProcesso(Processo::Parar); }); });
}

void ControladorEstacao::protegido(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& e) {
        platform::operatorMessages().falhaNaoTratada(QString::fromUtf8(e.what()));
    }
}

ControladorEstacao::~ControladorEstacao() {
    for (const auto& run : execucoes_)
        run->Terminate();
    for (const auto& run : execucoes_)
        run->AguardarTermino();
    execucoes_.clear();
}

void ControladorEstacao::btnInicioClick() {
    if (executando_) {
        contexto_->vReiniciaThread = false;
        ControlarProcesso(Processo::Parar);
        return;
    }
    std::unique_ptr<CorpoLeitura> corpo;
    try {
        corpo = fabrica_(contexto_);
    } catch (const CriacaoCancelada&) {
        // The operator was told why; the station stays stopped.
        return;
    }
    auto run = std::make_unique<station::ThreadLeitura>(contexto_, std::move(corpo));
    station::ThreadLeitura* novo = run.get();
    connect(novo, &station::ThreadLeitura::OnTerminate, this,
            [this, novo] { protegido([this, novo] { ExecutarDepoisThread(novo); }); });
    station::ThreadLeitura* anterior = atual_;
    execucoes_.push_back(std::move(run));
    atual_ = novo;
    try {
        ControlarProcesso(Processo::Iniciar);
    } catch (...) {
        if (!novo->Started()) {
            atual_ = anterior;
            execucoes_.pop_back();
        }
        throw;
    }
}

void ControladorEstacao::ControlarProcesso(Processo acao) {
    StationContext& ctx = *contexto_;
    station::ThreadLeitura* run = atual_;
    if (acao == Processo::Iniciar) {
        const bool iniciarRun = run && !run->Started();
        // Read before anything changes, so that a failure leaves the station stopped.
        db::Variant rendimento;
        if (iniciarRun) {
            rendimento = library::ValorConfiguracao(QStringLiteral("utiliza_rendimento"));
            if (rendimento.isNull())
                rendimento = db::Variant(0);
        }
        ctx.vErroThread = false;
        ctx.vReiniciaThread = ctx.reiniciarAutomaticamente.load();
        ctx.definirProgresso(QStringLiteral("Aguardando a pesagem..."));
        executando_ = true;
        emit estadoAlterado(true);
        timer_->start();
        if (iniciarRun) {
            run->corpo().ZeraVariaveisThread();
            run->corpo().setUtilizaRendimento(rendimento);
            run->corpo().setIdioma(0);
            run->Start();
        }
        return;
    }

    ctx.definirProgresso(QStringLiteral("Parado"));
    executando_ = false;
    emit estadoAlterado(false);
    timer_->stop();
    ctx.modelos().desconectarSsClientAutomatizacao();
    if (run) {
        if (run->corpo().vEsteira() == kAsuan)
            run->corpo().EscreverItem(98, QStringLiteral("0"));
        // A run that already ended (or was told to) has closed its devices.
        if (!run->Terminated()) {
            run->corpo().DesconectarThread();
            run->Terminate();
        }
        ctx.Monitoragem(QStringLiteral("Finalizando Processo"));
    }
}

void ControladorEstacao::TimerThreadTimer() {
    btnInicioClick();
    btnInicioClick();
}

void ControladorEstacao::fechar() {
    if (atual_ && !atual_->Terminated())
        atual_->Terminate();
    atual_ = nullptr;
    fechado_ = true;
    timer_->stop();
}

void ControladorEstacao::ExecutarDepoisThread(station::ThreadLeitura* run) {
    // A run replaced by a restart ends after its successor has started: it must not show
    // "Parado" over, stop, restart or forget the run going on now.
    if (!fechado_ && run == atual_) {
        contexto_->definirProgresso(QStringLiteral("Parado"));
        if (contexto_->vErroThread)
            ControlarProcesso(Processo::Parar);
        if (contexto_->vReiniciaThread && run->Terminated())
            ControlarProcesso(Processo::Iniciar);
        atual_ = nullptr;
    }
    // Not from inside the run's own signal.
    QMetaObject::invokeMethod(
        this, [this, run] { descartar(run); }, Qt::QueuedConnection);
}

void ControladorEstacao::descartar(station::ThreadLeitura* run) {
    const auto it = std::find_if(execucoes_.begin(), execucoes_.end(),
                                 [run](const auto& r) { return r.get() == run; });
    if (it != execucoes_.end())
        execucoes_.erase(it);
}

} // namespace station
