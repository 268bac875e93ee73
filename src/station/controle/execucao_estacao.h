#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>

namespace station {

class CorpoLeitura;
class StationContext;

// The reading thread of one station run. It owns its body and joins the thread running it
// before the body goes, so a body may use its own members until it returns, whenever it is
// told to stop. Created in the main thread, started once, asked to terminate; when the body
// has returned, OnTerminate is delivered in the main thread and the owner (the station's
// run controller) destroys the run. A run is never started twice: every restart makes a
// new one.
class ExecucaoEstacao final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExecucaoEstacao)
public:
    ExecucaoEstacao(std::shared_ptr<StationContext> contexto, std::unique_ptr<CorpoLeitura> corpo);
    // Asks a body still running to stop and waits for it.
    ~ExecucaoEstacao() override;

    CorpoLeitura& corpo() const { return *corpo_; }
    StationContext& contexto() const { return *contexto_; }

    // Starts the body unless it has been started already.
    void Start();
    bool Started() const { return iniciada_; }
    // Asks the body to stop now: waits for a box end at once and a turn in progress closes
    // its own waits early (its box still gets its row).
    void Terminate();
    // Asks the body to stop once the turn in progress (if any) has ended: nothing of that
    // turn is cut short. The boxes already received are still handled.
    void TerminarEntreTurnos() { parada_.request_stop(); }
    bool Terminated() const { return parada_.stop_requested(); }
    // True once the body has returned.
    bool Terminou() const { return terminou_.load(std::memory_order_acquire); }
    // Waits until the body has returned (after Terminate). The body's calls to the main
    // thread that have not begun are given up from then on (an operator message is logged
    // instead of shown), so that neither waits for the other.
    void AguardarTermino();

signals:
    // Main thread, once, after the body has returned.
    void OnTerminate();

private:
    void executar(std::stop_token parada);
    void falhou(const QString& motivo);

    std::shared_ptr<StationContext> contexto_;
    std::unique_ptr<CorpoLeitura> corpo_;
    std::stop_source parada_;
    std::stop_source abandono_;
    std::atomic<bool> terminou_{false};
    bool iniciada_ = false;
    // Last, so that it is joined before anything the body uses is destroyed.
    std::jthread trabalhador_;
};

} // namespace station
