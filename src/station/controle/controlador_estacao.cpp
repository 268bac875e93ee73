#include "station/controle/controlador_estacao.h"

#include "library/database_functions.h"
#include "library/settings.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "station/controle/execucao_estacao.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/tipo_equipamento.h"
#include "station/log_categories.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace station {

namespace {}

ControladorEstacao::ControladorEstacao(std::shared_ptr<StationContext> contexto,
                                       FabricaCorpoLeitura fabrica, QObject* parent)
    : QObject(parent)
    , contexto_(std::move(contexto))
    , fabrica_(std::move(fabrica))
    , timer_(new QTimer(this))
    , reinicio_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("TimerThread"));
    reinicio_->setObjectName(QStringLiteral("ReinicioAposFalha"));
    reinicio_->setSingleShot(true);
    connect(reinicio_, &QTimer::timeout, this, [this] { protegido([this] { reiniciar(); }); });
    timer_->setInterval(contexto_->servicos().configuracao().restartIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { protegido([this] { TimerThreadTimer(); }); });
    connect(contexto_.get(), &StationContext::paradaSolicitada, this, [this] {
        protegido([this] {
            if (motivoParada_.isEmpty()) {
                motivoParada_ = contexto_->motivoFalha();
                paradaPorFalha_ = !motivoParada_.isEmpty();
            }
            ControlarProcesso(Processo::Parar);
        });
    });
    connect(contexto_.get(), &StationContext::dispositivoAlterado, this,
            [this](const devices::EstadoDispositivo& estado) {
                // A device found up at the start is no event; one missing at the start is.
                if (estado.primeiro && estado.aberto)
                    return;
                emitirEvento(estado.aberto ? EventoEstacao::Tipo::DispositivoVoltou
                                           : EventoEstacao::Tipo::DispositivoCaiu,
                             estado.motivo, !estado.aberto, estado.descricao);
            });
}

void ControladorEstacao::emitirEvento(EventoEstacao::Tipo tipo, const QString& texto, bool falha,
                                      const QString& dispositivo) {
    EventoEstacao evento;
    evento.tipo = tipo;
    evento.falha = falha;
    evento.texto = texto;
    evento.dispositivo = dispositivo;
    evento.quando = QDateTime::currentDateTime();
    emit eventoEstacao(evento);
}

void ControladorEstacao::protegido(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& e) {
        contexto_->mensagens().falhaNaoTratada(QString::fromUtf8(e.what()));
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
        parar(kParadoPeloOperador);
        return;
    }
    iniciarExecucao();
}

void ControladorEstacao::parar(const QString& motivo) {
    if (!executando_)
        return;
    contexto_->vReiniciaThread = false;
    // A reason set by whoever began this stop (the restart timer) stands.
    if (motivoParada_.isEmpty())
        motivoParada_ = motivo;
    ControlarProcesso(Processo::Parar);
}

bool ControladorEstacao::iniciarExecucao() {
    std::unique_ptr<CorpoLeitura> corpo;
    try {
        corpo = fabrica_(contexto_);
    } catch (const CriacaoCancelada&) {
        // The operator was told why; the station stays stopped.
        return false;
    }
    // The run outlives neither the controller (which joins it) nor this object's thread;
    // a row published after the controller went is dropped with its queued call.
    corpo->definirPublicacaoCaixa([this](const ResultadoCaixa& resultado) {
        platform::callInThreadOf(
            this, [this, resultado] { emit caixaConcluida(resultado); }, Qt::QueuedConnection);
    });
    auto run = std::make_unique<station::ExecucaoEstacao>(contexto_, std::move(corpo));
    station::ExecucaoEstacao* novo = run.get();
    connect(novo, &station::ExecucaoEstacao::OnTerminate, this,
            [this, novo] { protegido([this, novo] { ExecutarDepoisThread(novo); }); });
    station::ExecucaoEstacao* anterior = atual_;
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
    return true;
}

void ControladorEstacao::ControlarProcesso(Processo acao) {
    StationContext& ctx = *contexto_;
    station::ExecucaoEstacao* run = atual_;
    if (acao == Processo::Iniciar) {
        const bool iniciarRun = run && !run->Started();
        // Read before anything changes, so that a failure leaves the station stopped.
        db::Variant rendimento;
        if (iniciarRun) {
            rendimento =
                library::ValorConfiguracao(ctx.conexao(), QStringLiteral("utiliza_rendimento"));
            if (rendimento.isNull())
                rendimento = db::Variant(0);
        }
        ctx.vErroThread = false;
        ctx.vReiniciaThread = ctx.reiniciarAutomaticamente.load();
        ctx.definirProgresso(QStringLiteral("Aguardando a pesagem..."));
        const bool partida = !executando_;
        executando_ = true;
        emit estadoAlterado(true);
        if (partida)
            emitirEvento(EventoEstacao::Tipo::Inicio, QString(), false);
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
    const bool parada = executando_;
    executando_ = false;
    reinicioPendente_ = false;
    reinicio_->stop();
    emit estadoAlterado(false);
    const QString motivo = std::exchange(motivoParada_, QString());
    if (parada)
        emitirEvento(EventoEstacao::Tipo::Parada,
                     motivo.isEmpty() ? QStringLiteral("parada") : motivo,
                     std::exchange(paradaPorFalha_, false));
    timer_->stop();
    ctx.modelos().desconectarSsClientAutomatizacao();
    if (run) {
        if (tipoEquipamento(run->corpo().vEsteira()) == TipoEquipamento::Asuan)
            run->corpo().EscreverItem(98, QStringLiteral("0"));
        // The turn in progress ends first (its waits cut short, its box recorded and
        // answered); the run closes its devices when it returns.
        if (!run->Terminou()) {
            run->corpo().DesconectarThread();
            run->Terminate();
        }
        ctx.Monitoragem(QStringLiteral("Finalizando Processo"));
    }
}

void ControladorEstacao::TimerThreadTimer() {
    if (!executando_ || !atual_ || atual_->Terminou()) {
        motivoParada_ = kReinicioPeriodico;
        btnInicioClick();
        btnInicioClick();
        return;
    }
    // The periodic restart never cuts a box short: the run ends after its turn and the
    // next one starts when it has (ExecutarDepoisThread).
    reinicioPendente_ = true;
    atual_->TerminarEntreTurnos();
}

void ControladorEstacao::agendarReinicio(const QString& motivo) {
    // A run that booked boxes since the last failure was healthy: back to the shortest
    // wait. Repeated failures wait longer, up to a minute.
    const quint64 registradas = contexto_->caixasRegistradas();
    if (registradas != registradasNoReinicio_)
        esperaReinicioMs_ = kEsperaReinicioMinimaMs;
    registradasNoReinicio_ = registradas;
    const int espera = esperaReinicioMs_;
    esperaReinicioMs_ = std::min(esperaReinicioMs_ * 2, kEsperaReinicioMaximaMs);
    const QString texto = QStringLiteral("Reiniciando em %1 s: %2").arg(espera / 1000).arg(motivo);
    qCWarning(lcControl).noquote() << texto;
    emitirEvento(EventoEstacao::Tipo::Reinicio, texto, true);
    contexto_->definirProgresso(texto);
    contexto_->Monitoragem(texto);
    reinicio_->start(espera);
}

void ControladorEstacao::reiniciar() {
    if (!executando_ || atual_ || fechado_)
        return;
    try {
        if (iniciarExecucao())
            return;
        agendarReinicio(QStringLiteral("a estação não pôde ser criada"));
    } catch (const std::exception& e) {
        agendarReinicio(QString::fromUtf8(e.what()));
    }
}

void ControladorEstacao::fechar() {
    if (atual_ && !atual_->Terminated())
        atual_->Terminate();
    atual_ = nullptr;
    fechado_ = true;
    timer_->stop();
    reinicio_->stop();
}

void ControladorEstacao::ExecutarDepoisThread(station::ExecucaoEstacao* run) {
    // A run replaced by a restart ends after its successor has started: it must not show
    // "Parado" over, stop, restart or forget the run going on now.
    if (!fechado_ && run == atual_) {
        const bool falhou = contexto_->vErroThread.load();
        const bool reiniciarPorTempo = reinicioPendente_ && !falhou;
        reinicioPendente_ = false;
        if (reiniciarPorTempo) {
            // Straight into the next run: the controller's connections wait for it.
            atual_ = nullptr;
            contexto_->Monitoragem(QStringLiteral("Finalizando Processo"));
            emitirEvento(EventoEstacao::Tipo::Reinicio, kReinicioPeriodico, false);
            reiniciar();
        } else if (falhou && executando_ && contexto_->vReiniciaThread) {
            // The station goes on: a new run after a short wait, the button still on
            // "running" so that the operator's stop cancels the wait.
            atual_ = nullptr;
            timer_->stop();
            agendarReinicio(contexto_->motivoFalha());
        } else if (falhou) {
            const QString motivo = contexto_->motivoFalha();
            if (executando_) {
                motivoParada_ = motivo.isEmpty() ? QStringLiteral("falha") : motivo;
                paradaPorFalha_ = true;
                ControlarProcesso(Processo::Parar);
            }
            contexto_->definirProgresso(motivo.isEmpty() ? QStringLiteral("Parado")
                                                         : QStringLiteral("Parado: ") + motivo);
            atual_ = nullptr;
        } else {
            contexto_->definirProgresso(QStringLiteral("Parado"));
            atual_ = nullptr;
        }
    }
    // Not from inside the run's own signal.
    QMetaObject::invokeMethod(
        this, [this, run] { descartar(run); }, Qt::QueuedConnection);
}

void ControladorEstacao::descartar(station::ExecucaoEstacao* run) {
    const auto it = std::find_if(execucoes_.begin(), execucoes_.end(),
                                 [run](const auto& r) { return r.get() == run; });
    if (it != execucoes_.end())
        execucoes_.erase(it);
}

} // namespace station
