#pragma once

#include "platform/db/variant.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace station {

class StationContext;

// The reading thread of one station run, as the station window drives it. Created
// suspended in the main thread, started once, asked to terminate, and freed by itself
// after its termination handler (OnTerminate) has run in the main thread. A thread is
// never started twice: every restart makes a new object.
class ThreadLeitura : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreadLeitura)
public:
    explicit ThreadLeitura(std::shared_ptr<StationContext> contexto);
    // Asks a running body to stop and waits for it; normally the body has already ended.
    ~ThreadLeitura() override;

    // Per-box reset of the run's fields.
    virtual void ZeraVariaveisThread() = 0;
    virtual void setUtilizaRendimento(const db::Variant& valor) = 0;
    virtual void setIdioma(double idioma) = 0;
    // Supplier of the line's automation ("Asuan", "Aplipack", "Torfresma" or another).
    virtual QString vEsteira() const = 0;
    // Closes the run's devices (main thread, before asking the thread to terminate).
    virtual void DesconectarThread() = 0;
    // Writes a text to an item of the conveyor controller (98 is the handshake item).
    virtual void EscreverItem(int numero, const QString& texto) = 0;

    // Starts the body unless it has been started already.
    void Start();
    bool Started() const { return iniciada_; }
    // Asks the body to stop; waits on the station context wake up at once.
    void Terminate() { parada_.request_stop(); }
    bool Terminated() const { return parada_.stop_requested(); }
    // Waits until the body has returned (after Terminate). Whoever deletes a run that may
    // still be going calls it first: the body must end before the object it runs in is
    // taken apart.
    void AguardarTermino();

    StationContext& contexto() const { return *contexto_; }

signals:
    // Main thread, once, after the body has returned; the object is deleted afterwards.
    void OnTerminate();

protected:
    // The thread body. It returns when the token asks it to; nothing may escape it (what
    // does is logged and ends the run).
    virtual void Execute(std::stop_token parada) = 0;

private:
    void terminou();

    std::shared_ptr<StationContext> contexto_;
    std::stop_source parada_;
    std::jthread trabalhador_;
    bool iniciada_ = false;
};

// How the window gets the reading thread of a run. The reading thread of the line
// equipment registers itself here; tests register their own. Creation may throw (for
// example when no scale is configured for the station); nothing is created then.
using FabricaThreadLeitura =
    std::function<std::unique_ptr<ThreadLeitura>(std::shared_ptr<StationContext> contexto)>;

void setFabricaThreadLeitura(FabricaThreadLeitura fabrica);
// The registered factory's thread; fails with a clear message when none is registered.
std::unique_ptr<ThreadLeitura> criarThreadLeitura(std::shared_ptr<StationContext> contexto);

} // namespace station
