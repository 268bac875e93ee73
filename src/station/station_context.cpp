/*
 * Brings line data from the device handlers to the reading thread and takes that thread's notices
 * back to the main thread. Inbound, a handler stores its text, and for some sources queues it,
 * under recepcaoMutex_ and then signals recepcaoMudou_, on which the waits sleep until their
 * condition accepts the fields. Outbound, each notice becomes a signal emitted on the context's
 * own thread through noThreadPrincipal. The reception fields, the queries and the status texts
 * have a mutex each, and no function here takes two of them together.
 */
#include "station/station_context.h"

#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/connection.h"
#include "platform/os/thread_handoff.h"
#include "platform/os/trim.h"
#include "station/log_categories.h"
#include "station/modelos_dispositivos.h"

#include <QLoggingCategory>
#include <QThread>

namespace station {

namespace {
// Sets only the SQL text and opens nothing, which is why linhaAtual has to check active() before
// it reads.
void prepararConsulta(db::Query& consulta, const char* nome) {
    consulta.setSql(database::statementSql(QString::fromLatin1(nome)));
}
} // namespace

ConsultasJanela::ConsultasJanela(db::Connection& base)
    : Q_Empresa(base)
    , Q_ValidaTodasLinhasAplipack(base)
    , Q_Processo(base)
    , Q_Parametros(base)
    , Q_ParametrosProducao(base)
    , Q_ParametrosPLC(base) {}

// The milliseconds follow a colon and are padded to three digits: 42 ms after 14:07:09 gives
// "14:07:09:042: " before the text.
QString linhaMonitoragem(const QDateTime& quando, const QString& texto) {
    return quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz")) + QStringLiteral(": ") +
           texto;
}

// modelos_ is built before consultas_ and the status texts, in the order of declaration, so its
// constructor may keep the reference to this context but must not use those members yet.
StationContext::StationContext(library::Servicos& servicos)
    : servicos_(servicos)
    , modelos_(new ModelosDispositivos(*this, this))
    , consultas_(servicos.conexao()) {
    prepararConsulta(consultas_.Q_Empresa, "Q_Empresa");
    prepararConsulta(consultas_.Q_ValidaTodasLinhasAplipack, "Q_ValidaTodasLinhasAplipack");
    prepararConsulta(consultas_.Q_Processo, "Q_Processo");
    prepararConsulta(consultas_.Q_Parametros, "Q_Parametros");
    prepararConsulta(consultas_.Q_ParametrosProducao, "Q_ParametrosProducao");
    prepararConsulta(consultas_.Q_ParametrosPLC, "Q_ParametrosPLC");
}

StationContext::~StationContext() = default;

// --- Reception fields ------------------------------------------------------------------

void StationContext::DataPacketLeitorPacket(const QString& pacote) {
    escreverPorDispositivo(&Recepcao::vRetornoComPortLeitor, platform::trim(pacote),
                           &Recepcao::filaLeitor);
}

// The scale has no queue: a packet that comes before the last one was read replaces it, so the
// reader sees the latest weight.
void StationContext::DataPacketBalancaPacket(const QString& pacote) {
    escreverPorDispositivo(&Recepcao::vRetornoComPortBalanca, platform::trim(pacote));
}

void StationContext::ssClientAutomatizacaoRead(const QString& texto) {
    escreverPorDispositivo(&Recepcao::vRetornossClientAutomatizacao, platform::trim(texto),
                           &Recepcao::filaClientAutomatizacao);
}

void StationContext::ssClientBalancaRead(const QString& texto) {
    escreverPorDispositivo(&Recepcao::vRetornossClientBalanca, texto);
}

// The text is stored untrimmed, unlike the client socket's, and the connection number travels with
// the queued message, not with the field.
void StationContext::ssServerAutomatizacaoClientRead(const QString& texto, quint64 conexao) {
    escreverPorDispositivo(&Recepcao::vRetornossServerAutomatizacao, texto,
                           &Recepcao::filaServerAutomatizacao, conexao);
}

// Changes no field and wakes nobody, so a wait in progress goes on until data, a stop or its
// deadline ends it.
void StationContext::ssClientAutomatizacaoError(const QString& erro) {
    qCDebug(lcStationDevices).noquote() << "automation client socket:" << erro;
}

void StationContext::ssClientBalancaError(const QString& erro) {
    qCDebug(lcStationDevices).noquote() << "scale client socket:" << erro;
}

void StationContext::ssServerAutomatizacaoClientError(const QString& erro) {
    qCDebug(lcStationDevices).noquote() << "automation server socket:" << erro;
}

// The field takes every value, blank ones too, while the queue takes only text with content. A
// delivery of two spaces from the server socket sets the field and raises escritas by one, but
// queues nothing.
void StationContext::escreverPorDispositivo(QString Recepcao::*campo, const QString& valor,
                                            std::deque<MensagemRecebida> Recepcao::*fila,
                                            quint64 conexao) {
    bool cheia = false;
    {
        std::lock_guard lock(recepcaoMutex_);
        recepcao_.*campo = valor;
        ++recepcao_.escritas;
        if (fila && !platform::trim(valor).isEmpty()) {
            auto& f = recepcao_.*fila;
            f.push_back(MensagemRecebida{valor, conexao});
            // Each call adds one message, so one removal restores the limit: the 257th makes the
            // size 257 and dropping the oldest brings it back to 256.
            if (f.size() > Recepcao::MaxFila) {
                f.pop_front();
                cheia = true;
            }
        }
    }
    // Logged after the lock is released, so that a slow log does not hold up the reading thread.
    if (cheia)
        qCWarning(lcStationDevices)
            << "reception queue full: the oldest waiting message was dropped";
    recepcaoMudou_.notify_all();
}

// The caller must set whatever its waiters test before calling, because they look at it on this
// wake-up.
void StationContext::acordarEsperas() {
    {
        // Taken so that a waiter between its check and its sleep cannot miss the wake-up.
        std::lock_guard lock(recepcaoMutex_);
    }
    recepcaoMudou_.notify_all();
}

// Returns a copy. A handler may write between this call and a later limpar, so reading and
// clearing as one step needs comRecepcao.
QString StationContext::ler(QString Recepcao::*campo) const {
    std::lock_guard lock(recepcaoMutex_);
    return recepcao_.*campo;
}

// Leaves escritas and the queues as they are: clearing a field does not count as a delivery and
// does not discard waiting messages.
void StationContext::escrever(QString Recepcao::*campo, const QString& valor) {
    {
        std::lock_guard lock(recepcaoMutex_);
        recepcao_.*campo = valor;
    }
    recepcaoMudou_.notify_all();
}

bool StationContext::aguardarRecepcao(std::stop_token parada,
                                      const std::function<bool(const Recepcao&)>& pronto) {
    return aguardarRecepcaoAte(parada, Relogio::time_point::max(), pronto);
}

// A condition that holds gives true even after a stop request, so messages already queued can
// still be taken. pronto must not call ler, escrever or comRecepcao, since the mutex is held and
// not recursive.
bool StationContext::aguardarRecepcaoAte(std::stop_token parada, Relogio::time_point prazo,
                                         const std::function<bool(const Recepcao&)>& pronto) {
    std::unique_lock lock(recepcaoMutex_);
    const auto condicao = [&] { return pronto(recepcao_); };
    if (!sinalDeVida_) {
        if (prazo == Relogio::time_point::max())
            return recepcaoMudou_.wait(lock, parada, condicao);
        return recepcaoMudou_.wait_until(lock, parada, prazo, condicao);
    }
    // With a watchdog the wait is cut into slices, each ended by a sign of life.
    for (;;) {
        const Relogio::time_point agora = Relogio::now();
        // With 25 s left and an interval of 10 s the slices end at 10, 20 and 25 s, with a sign of
        // life after the first two. Without a deadline each slice is a full interval.
        const Relogio::time_point fatia =
            prazo - agora > intervaloSinal_ ? agora + intervaloSinal_ : prazo;
        if (recepcaoMudou_.wait_until(lock, parada, fatia, condicao))
            return true;
        if (parada.stop_requested() || Relogio::now() >= prazo)
            return false;
        // The callback runs unlocked so that handlers can deliver meanwhile. Nothing is missed, as
        // the next wait tests the condition before it sleeps.
        lock.unlock();
        sinalDeVida_();
        lock.lock();
    }
}

void StationContext::definirSinalDeVida(std::function<void()> sinal,
                                        std::chrono::milliseconds intervalo) {
    // An interval of zero would make each slice end at once and the wait spin, so it turns the
    // sign of life off.
    if (intervalo.count() <= 0)
        sinal = nullptr;
    sinalDeVida_ = std::move(sinal);
    intervaloSinal_ = intervalo;
}

// --- Queries -----------------------------------------------------------------------------

LinhaAtual StationContext::linhaAtual() {
    // Copies the row out under the queries' lock, so the caller can use it after the query has
    // moved or closed.
    return comConsultas([](ConsultasJanela& c) {
        LinhaAtual linha;
        const db::Query& q = c.Q_Empresa;
        // A closed or empty query gives existe false with both numbers 0. Callers must test
        // existe, because 0 is also the id of the pseudo-line for all lines.
        if (!q.active() || q.eof())
            return linha;
        linha.existe = true;
        linha.id_linha_producao = q.fieldByName(QStringLiteral("id_linha_producao")).asFloat();
        linha.codigo_empresa = q.fieldByName(QStringLiteral("codigo_empresa")).asFloat();
        linha.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
        linha.fornecedor_esteira_automat =
            q.fieldByName(QStringLiteral("fornecedor_esteira_automat")).asString();
        linha.imprime_etiqueta_erro =
            q.fieldByName(QStringLiteral("imprime_etiqueta_erro")).value();
        linha.timeout_pesagem = q.fieldByName(QStringLiteral("timeout_pesagem")).value();
        return linha;
    });
}

// --- Station name ------------------------------------------------------------------------

QString StationContext::nomeEstacao() const {
    std::lock_guard lock(estadoMutex_);
    return nomeEstacao_;
}

void StationContext::setNomeEstacao(const QString& nome) {
    std::lock_guard lock(estadoMutex_);
    nomeEstacao_ = nome;
}

void StationContext::registrarMotivoFalha(const QString& motivo) {
    std::lock_guard lock(estadoMutex_);
    motivoFalha_ = motivo;
}

QString StationContext::motivoFalha() const {
    std::lock_guard lock(estadoMutex_);
    return motivoFalha_;
}

// --- Monitor log and requests to the window ---------------------------------------------

void StationContext::noThreadPrincipal(std::function<void()> f) {
    // Calls queued from one thread keep their order, but a direct call on the main thread can
    // overtake calls the reading thread queued earlier.
    if (QThread::currentThread() == thread())
        f();
    else
        platform::callInThreadOf(this, std::move(f), Qt::QueuedConnection);
}

void StationContext::Monitoragem(const QString& texto) {
    if (!monitorando.load())
        return;
    const QString linha = linhaMonitoragem(QDateTime::currentDateTime(), texto);
    noThreadPrincipal([this, linha] { emit linhaMonitorada(linha); });
}

void StationContext::limparMonitoragem() {
    noThreadPrincipal([this] { emit monitoragemLimpa(); });
}

void StationContext::definirProgresso(const QString& texto) {
    // The text is stored when the call runs on the main thread, so a reading thread that asks for
    // progresso() straight away may still get the old one.
    noThreadPrincipal([this, texto] {
        {
            std::lock_guard lock(estadoMutex_);
            progresso_ = texto;
        }
        // Emitted after the lock is released: a slot that calls progresso() would otherwise block
        // on the same mutex.
        emit progressoAlterado(texto);
    });
}

QString StationContext::progresso() const {
    std::lock_guard lock(estadoMutex_);
    return progresso_;
}

void StationContext::solicitarAtualizacao() {
    noThreadPrincipal([this] { emit atualizacaoSolicitada(); });
}

// From another thread this returns before the window has heard of the request, so the caller must
// keep working until its stop token is set.
void StationContext::solicitarParada() {
    noThreadPrincipal([this] { emit paradaSolicitada(); });
}

void StationContext::informarDispositivo(const devices::EstadoDispositivo& estado) {
    noThreadPrincipal([this, estado] { emit dispositivoAlterado(estado); });
}

} // namespace station
