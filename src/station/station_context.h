#pragma once

#include "devices/estado_dispositivo.h"
#include "library/servicos.h"
#include "platform/db/query.h"
#include "platform/db/variant.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>

namespace station {

class ModelosDispositivos;

// One whole message of a line controller or reader, with the connection it came on (0 when
// the source has only one), so that its answer goes back where it came from.
struct MensagemRecebida {
    QString texto;
    quint64 conexao = 0;
};

// What the line equipment last delivered, one text per source. The device handlers of the
// main thread overwrite a field; the reading thread reads, compares and clears them. The
// controllers' messages and the reader's packets are also queued whole, in order of arrival:
// a box that arrives while the previous one is still being handled waits its turn instead
// of overwriting it.
struct Recepcao {
    QString vRetornoComPortLeitor;
    QString vRetornoComPortBalanca;
    QString vRetornossClientBalanca;
    QString vRetornoBalancaIP;
    QString vRetornossClientAutomatizacao;
    QString vRetornossServerAutomatizacao;
    QString vControleValor;
    std::deque<MensagemRecebida> filaLeitor;
    std::deque<MensagemRecebida> filaClientAutomatizacao;
    std::deque<MensagemRecebida> filaServerAutomatizacao;
    // A line that delivers faster than the station books is not normal; past this many
    // waiting messages the oldest goes (logged) rather than memory without end.
    static constexpr std::size_t MaxFila = 256;
    // Counts every write by a device handler, so a waiter can tell "something new arrived"
    // from "the same text is still there".
    quint64 escritas = 0;
};

// The window's queries that the reading thread also reads while the station runs.
struct ConsultasJanela {
    explicit ConsultasJanela(db::Connection& base);

    db::Query Q_Empresa;
    db::Query Q_ValidaTodasLinhasAplipack;
    db::Query Q_Processo;
    db::Query Q_Parametros;
    db::Query Q_ParametrosProducao;
    db::Query Q_ParametrosPLC;
};

// The current row of Q_Empresa as the station uses it.
struct LinhaAtual {
    bool existe = false;
    double id_linha_producao = 0;
    double codigo_empresa = 0;
    QString descricao;
    QString fornecedor_esteira_automat;
    db::Variant imprime_etiqueta_erro;
    db::Variant timeout_pesagem;
};

// Everything the reading thread needs from the station window, without a widget: the
// reception fields, the window's queries, the station name, the run flags, the monitor
// log, the progress text and the requests it makes of the window. It lives in the main
// thread; the calls marked "any thread" may come from the reading thread. The window owns
// it through a shared pointer that a running thread also holds, so a thread that outlives
// its window never touches freed memory.
class StationContext final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationContext)
public:
    using Relogio = std::chrono::steady_clock;

    // Everything the station works with comes from `servicos`, which outlives the context.
    explicit StationContext(library::Servicos& servicos);
    ~StationContext() override;

    library::Servicos& servicos() const { return servicos_; }
    db::Connection& conexao() const { return servicos_.conexao(); }
    // Where this context's run tells its operator what it cannot solve alone: the services'
    // sink, unless the context was given one of its own (a commissioning check keeps what
    // its devices would say for its table, and nothing of the other runs).
    platform::OperatorMessages& mensagens() const {
        platform::OperatorMessages* propria = mensagens_.load(std::memory_order_acquire);
        return propria ? *propria : servicos_.mensagens();
    }
    // Not owned; it must outlive its use. nullptr gives the services' sink back.
    void definirMensagens(platform::OperatorMessages* sink) {
        mensagens_.store(sink, std::memory_order_release);
    }

    // --- Reception fields (any thread) ------------------------------------------------
    // Device handlers: each replaces the field's previous value and wakes the waiters.
    void DataPacketLeitorPacket(const QString& pacote);
    void DataPacketBalancaPacket(const QString& pacote);
    void ssClientAutomatizacaoRead(const QString& texto);
    void ssClientBalancaRead(const QString& texto);
    void ssServerAutomatizacaoClientRead(const QString& texto, quint64 conexao);
    void ssServerAutomatizacaoClientRead(const QString& texto) {
        ssServerAutomatizacaoClientRead(texto, 0);
    }
    // Socket errors are not failures of the station: the reading thread notices missing
    // data by its own time-outs. They only reach the developer log.
    void ssClientAutomatizacaoError(const QString& erro);
    void ssClientBalancaError(const QString& erro);
    void ssServerAutomatizacaoClientError(const QString& erro);

    QString ler(QString Recepcao::*campo) const;
    void escrever(QString Recepcao::*campo, const QString& valor);
    void limpar(QString Recepcao::*campo) { escrever(campo, QString()); }
    // Runs f on the fields under their lock: to read, compare and clear in one step.
    template <class F> decltype(auto) comRecepcao(F&& f) {
        std::lock_guard lock(recepcaoMutex_);
        return std::forward<F>(f)(recepcao_);
    }
    // Wakes every waiter so that it checks its condition again (a turn told to end early).
    void acordarEsperas();
    // Blocks without polling until pronto(fields) holds (true) or a stop is requested on
    // the token (false). pronto runs under the lock.
    bool aguardarRecepcao(std::stop_token parada,
                          const std::function<bool(const Recepcao&)>& pronto);
    // The same, also giving up at the deadline (false).
    bool aguardarRecepcaoAte(std::stop_token parada, Relogio::time_point prazo,
                             const std::function<bool(const Recepcao&)>& pronto);

    // --- Liveness (set in the main thread before a run starts) ----------------------
    // A service manager's watchdog: the reading thread calls `sinal` at every turn and at
    // least every `intervalo` while it waits, so that only a thread that is stuck goes
    // silent. Without one the waits block until woken.
    void definirSinalDeVida(std::function<void()> sinal, std::chrono::milliseconds intervalo);
    void sinalDeVida() const {
        if (sinalDeVida_)
            sinalDeVida_();
    }

    // --- The window's queries ----------------------------------------------------------
    // The window moves and reopens them only while the station is stopped; the thread
    // reads (and reopens Q_Parametros) only while it runs. The lock makes the rare overlap
    // of a finishing thread safe as well.
    template <class F> decltype(auto) comConsultas(F&& f) {
        std::lock_guard lock(consultasMutex_);
        return std::forward<F>(f)(consultas_);
    }
    LinhaAtual linhaAtual();

    // --- Device templates (main thread) -----------------------------------------------
    // The run's ports, packet splitters and sockets are copied from these; their handlers
    // write into this context.
    ModelosDispositivos& modelos() const { return *modelos_; }

    // --- Station name, flags (any thread) ----------------------------------------------
    QString nomeEstacao() const;
    void setNomeEstacao(const QString& nome);

    // Boxes booked since the context was made (any thread).
    void caixaRegistrada() { caixasRegistradas_.fetch_add(1, std::memory_order_relaxed); }
    quint64 caixasRegistradas() const { return caixasRegistradas_.load(std::memory_order_relaxed); }
    // The text of the failure that ended the last run (any thread); what the window and
    // the log show until the next start.
    void registrarMotivoFalha(const QString& motivo);
    QString motivoFalha() const;

    std::atomic<bool> vErroThread{false};
    std::atomic<bool> vReiniciaThread{false};
    // The states of the check boxes cbReiniciaThread and cbMonitorar.
    std::atomic<bool> reiniciarAutomaticamente{false};
    std::atomic<bool> monitorando{false};

    // --- Monitor log (any thread, never waits) ----------------------------------------
    // One line "dd/mm/yyyy hh:mm:ss:zzz: <texto>" while monitoring is on, stamped when the
    // step happened.
    void Monitoragem(const QString& texto);
    // Empties the log (a reading thread does so when its main loop starts).
    void limparMonitoragem();

    // --- Requests to the window (any thread, never wait) ------------------------------
    void definirProgresso(const QString& texto);
    QString progresso() const;
    void solicitarAtualizacao();
    // Asks the window to stop the station as its stop button does.
    void solicitarParada();
    // A device of the run was taken, went down or came back.
    void informarDispositivo(const devices::EstadoDispositivo& estado);

signals:
    void linhaMonitorada(const QString& linha);
    void monitoragemLimpa();
    void progressoAlterado(const QString& texto);
    void atualizacaoSolicitada();
    void paradaSolicitada();
    void dispositivoAlterado(const devices::EstadoDispositivo& estado);

private:
    // Runs f now when called on the context's thread, else queues it there.
    void noThreadPrincipal(std::function<void()> f);
    void escreverPorDispositivo(QString Recepcao::*campo, const QString& valor,
                                std::deque<MensagemRecebida> Recepcao::*fila = nullptr,
                                quint64 conexao = 0);

    library::Servicos& servicos_;
    std::atomic<platform::OperatorMessages*> mensagens_{nullptr};
    mutable std::mutex recepcaoMutex_;
    std::condition_variable_any recepcaoMudou_;
    Recepcao recepcao_;

    ModelosDispositivos* modelos_;

    std::recursive_mutex consultasMutex_;
    ConsultasJanela consultas_;

    std::atomic<quint64> caixasRegistradas_{0};

    std::function<void()> sinalDeVida_;
    std::chrono::milliseconds intervaloSinal_{0};

    mutable std::mutex estadoMutex_;
    QString nomeEstacao_;
    QString motivoFalha_;
    QString progresso_;
};

// "dd/mm/yyyy hh:mm:ss:zzz: <texto>"
QString linhaMonitoragem(const QDateTime& quando, const QString& texto);

} // namespace station
