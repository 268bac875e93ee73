#pragma once

#include "station/acompanhamento/evento_estacao.h"
#include "station/ciclo/resultado_caixa.h"
#include "station/controle/corpo_leitura.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace station {

class StationContext;
class ExecucaoEstacao;

// Makes the body of a new run in the main thread (its devices are opened there). It may
// raise: `CriacaoCancelada` when the operator has been told already why the station cannot
// start, anything else to be shown.
using FabricaCorpoLeitura =
    std::function<std::unique_ptr<CorpoLeitura>(std::shared_ptr<StationContext> contexto)>;

// Runs the station: its state, the start and stop transitions, the restart timer, and the
// runs still alive (the current one and replaced ones still ending). The window and the
// headless station only wire their controls to it. Main thread only.
class ControladorEstacao final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControladorEstacao)
public:
    enum class Processo { Iniciar, Parar };

    ControladorEstacao(std::shared_ptr<StationContext> contexto, FabricaCorpoLeitura fabrica,
                       QObject* parent = nullptr);
    // Every run still alive is told to stop and joined before the controller goes.
    ~ControladorEstacao() override;

    bool executando() const { return executando_; }
    // The current run (null while stopped or after its end was handled).
    station::ExecucaoEstacao* ThreadLeitura() const { return atual_; }
    int execucoesVivas() const { return int(execucoes_.size()); }
    QTimer* TimerThread() const { return timer_; }

    // The start button (and F10): starts a new run when stopped, stops when running.
    void btnInicioClick();
    // Stops a running station as the stop button does, giving the stop's reason (a
    // signal, the window closing).
    void parar(const QString& motivo);
    void ControlarProcesso(Processo acao);
    // The restart timer: the current run ends after the turn in progress and a new run
    // starts then.
    void TimerThreadTimer();
    // The wait before a new run after a failure (restart option on): 2 s, doubled after
    // each failure without a booked box in between, at most 60 s.
    QTimer* TimerReinicio() const { return reinicio_; }
    static constexpr int kEsperaReinicioMinimaMs = 2'000;
    static constexpr int kEsperaReinicioMaximaMs = 60'000;
    // The window closes: the current run is told to stop and forgotten; ends that arrive
    // later only free their runs.
    void fechar();

signals:
    // After every change of the running state (the window's button, colours, pickers).
    void estadoAlterado(bool executando);
    // After every production-log row a run wrote for a box, in the order written.
    void caixaConcluida(const station::ResultadoCaixa& resultado);
    // A start from stopped, a stop with its reason, a restart, a device going down or
    // coming back.
    void eventoEstacao(const station::EventoEstacao& evento);

private:
    void ExecutarDepoisThread(station::ExecucaoEstacao* run);
    // Makes and starts a new run; false when its creation was cancelled (the operator was
    // told why).
    bool iniciarExecucao();
    void agendarReinicio(const QString& motivo);
    void reiniciar();
    void descartar(station::ExecucaoEstacao* run);
    void emitirEvento(EventoEstacao::Tipo tipo, const QString& texto, bool falha,
                      const QString& dispositivo = {});
    // Timer ticks and stop requests come from the event loop: what they raise is shown to
    // the operator instead of escaping.
    void protegido(const std::function<void()>& operacao);

    std::shared_ptr<StationContext> contexto_;
    FabricaCorpoLeitura fabrica_;
    QTimer* timer_;
    QTimer* reinicio_;
    int esperaReinicioMs_ = kEsperaReinicioMinimaMs;
    quint64 registradasNoReinicio_ = 0;
    // The periodic restart waits for the current run's turn to end.
    bool reinicioPendente_ = false;
    std::vector<std::unique_ptr<station::ExecucaoEstacao>> execucoes_;
    station::ExecucaoEstacao* atual_ = nullptr;
    bool executando_ = false;
    bool fechado_ = false;
    // The reason the next stop transition gives (set by whoever asks for it).
    QString motivoParada_;
    bool paradaPorFalha_ = false;
};

} // namespace station
