/*
 * Runs statements on one PostgreSQL session per alias, either borrowed from the host or logged in
 * here, and recovers when that session dies. execute() takes the lock, has ensureUsableSession()
 * open or renew the session, finds or creates the prepared statement, sends it and reads the reply
 * up to a deadline. The state decides ownership: a LoggedIn handle is finished here, an Attached
 * one is only flagged as broken and later reset in place. The private helpers expect the lock to
 * be held; it is recursive, so they may call public methods that lock again. Connections come from
 * a registry that lives as long as the process.
 */
#include "platform/db/connection.h"

#include "platform/db/error.h"
#include "platform/db/pq_support.h"
#include "platform/db/query.h"
#include "platform/db/value_codec.h"
#include "platform/log_categories.h"

#include <QLoggingCategory>
#include <chrono>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <poll.h>

namespace db {

namespace {
// Shared by all connections, so names do not collide even when two Connection objects are attached
// to the same handle.
std::atomic<quint64> nextStatementNumber{1};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;
using Clock = std::chrono::steady_clock;

// The server settings a host gives its session and that a renewed session must get back.
// "role" is what SET ROLE changes.
constexpr const char* kSharedSessionSettings[] = {"role", "DateStyle", "IntervalStyle", "TimeZone",
                                                  "norva.pkg_norva__empresa"};

// Reads every result of the statement sent last. The first failed result wins, as the
// server stops the statement there. Returns nullopt-like empty pointer with timedOut set
// when the deadline passed before the server finished.
ResultPtr collectResults(PGconn* handle, Clock::time_point deadline, bool& timedOut) {
    // Reads until PQgetResult returns null, which libpq requires before it accepts the next
    // command. After a time-out the statement is still pending on the handle, and a second call
    // goes on reading it.
    timedOut = false;
    ResultPtr kept;
    for (;;) {
        while (PQisBusy(handle)) {
            if (!waitReadable(handle, deadline)) {
                timedOut = true;
                return kept;
            }
            if (!PQconsumeInput(handle))
                break; // the connection broke; PQgetResult hands the error over
        }
        ResultPtr r(PQgetResult(handle));
        if (!r)
            return kept;
        // The first result stays unless a later one fails, and a kept failure is not replaced.
        if (!kept || (succeeded(kept.get()) && !succeeded(r.get())))
            kept = std::move(r);
    }
}

// libpq keywords of a login of our own. The time-outs come first so that a connection
// string in "SERVER NAME" may still set its own.
std::vector<std::pair<QByteArray, QByteArray>> loginKeywords(const Connection& c,
                                                             const ConnectionOptions& o) {
    // The order decides which value wins: a connection string in dbname overrides the keywords
    // before it and is overridden by those after it. A connect_timeout=3 in the string beats the
    // option's 10, while a USER NAME line beats a user in the string.
    std::vector<std::pair<QByteArray, QByteArray>> out;
    out.emplace_back("connect_timeout", QByteArray::number(o.connectTimeoutSeconds));
    out.emplace_back("keepalives", "1");
    out.emplace_back("keepalives_idle", QByteArray::number(o.keepaliveIdleSeconds));
    out.emplace_back("keepalives_interval", QByteArray::number(o.keepaliveIntervalSeconds));
    out.emplace_back("keepalives_count", QByteArray::number(o.keepaliveCount));
    out.emplace_back("tcp_user_timeout", QByteArray::number(o.tcpUserTimeoutMs));
    // The driver parameters that mean something to libpq; the rest belong to the original
    // driver and are carried without effect.
    const QString server = c.paramValue(QStringLiteral("SERVER NAME"));
    // An empty or absent parameter adds no keyword, so that libpq falls back on its own defaults;
    // user and password are treated alike.
    if (!server.isEmpty())
        out.emplace_back("dbname", server.toUtf8());
    const QString user = c.paramValue(QStringLiteral("USER NAME"));
    if (!user.isEmpty())
        out.emplace_back("user", user.toUtf8());
    const QString password = c.paramValue(QStringLiteral("PASSWORD"));
    if (!password.isEmpty())
        out.emplace_back("password", password.toUtf8());
    out.emplace_back("application_name", "producao_automatizada");
    return out;
}
} // namespace

Connection::Connection(QString alias)
    : alias_(std::move(alias)) {}

// Only a session of our own is ended; an attached handle still belongs to whoever opened it.
Connection::~Connection() {
    std::lock_guard lk(mutex_);
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
}

// Forgets the names on this side only and sends nothing to the server. No server process has the
// number 0, so the next ensureUsableSession() takes the session as a new one.
void Connection::forgetPrepared() {
    prepared_.clear();
    preparedBackend_ = 0;
}

// A null handle leaves the connection closed. With a live one, queries run on the host's session
// right here to read its settings, so the handle must be idle and not in use by another thread.
void Connection::attach(PGconn* handle) {
    std::lock_guard lk(mutex_);
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
    // Whatever was prepared belongs to the session we leave, even when the new handle has
    // the same address (a host that reconnected, or reset its handle).
    forgetPrepared();
    sharedSessionBroken_ = false;
    sharedSessionSettings_.clear();
    handle_ = handle;
    state_ = handle ? State::Attached : State::Closed;
    if (handle)
        captureSharedSessionSettings();
}

void Connection::close() {
    std::lock_guard lk(mutex_);
    // Comes first, while the datasets still have their session. It takes the lock a second time,
    // which the recursive mutex allows.
    closeDatasets();
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
    handle_ = nullptr;
    forgetPrepared();
    sharedSessionBroken_ = false;
    state_ = State::Closed;
}

void Connection::open() {
    std::lock_guard lk(mutex_);
    // An attached connection also returns here, so a shared session is never replaced by a login.
    if (state_ != State::Closed)
        return;
    // Must stay alive until the connect call returns, because keys and values only point into its
    // byte arrays.
    const auto keywords = loginKeywords(*this, options_);
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : keywords) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets libpq expand dbname, so "SERVER NAME" may hold a plain database name or a
    // whole connection string.
    PGconn* handle = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(handle) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the text. 08001 is the SQLSTATE for a connection
        // that could not be established.
        const QString message = QString::fromUtf8(PQerrorMessage(handle)).trimmed();
        PQfinish(handle);
        throw Error(message, QStringLiteral("08001"));
    }
    forgetPrepared();
    handle_ = handle;
    // Set before the after-connect step, whose own statements would otherwise find the connection
    // closed and log in again.
    state_ = State::LoggedIn;
    qCInfo(lcDb) << "logged in by itself as" << alias_;
    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            // A session whose setup failed is not kept: the connection is closed again, and the
            // next statement logs in and repeats the step.
            forgetSession();
            throw;
        }
    }
}

// Unlike close(), leaves the datasets open, so they survive a lost session.
void Connection::forgetSession() {
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
    handle_ = nullptr;
    forgetPrepared();
    state_ = State::Closed;
}

void Connection::captureSharedSessionSettings() {
    PGconn* h = handle_;
    // Inside a transaction nothing is read, and a later renewal then has no settings to put back.
    // The values are those at the time of attach(); what the host changes afterwards is not seen.
    if (PQstatus(h) != CONNECTION_OK || PQtransactionStatus(h) != PQTRANS_IDLE)
        return;
    for (const char* name : kSharedSessionSettings) {
        const char* values[] = {name};
        ResultPtr r(PQexecParams(h, "select current_setting($1, true)", 1, nullptr, values, nullptr,
                                 nullptr, 0));
        // With its second argument true, current_setting gives null for a setting the server does
        // not know. Such a setting is left out and so is not set on renewal either.
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
            !PQgetisnull(r.get(), 0, 0))
            sharedSessionSettings_.emplace_back(name, PQgetvalue(r.get(), 0, 0));
    }
}

// Called with the lock held when the server is gone from under a statement.
void Connection::sessionLost(const QString& detail) {
    // Never returns. The detail must already be a copy of libpq's message, since forgetSession()
    // frees the handle that holds the original.
    qCWarning(lcDb) << "database session lost:" << detail;
    forgetPrepared();
    if (state_ == State::LoggedIn)
        forgetSession();
    else if (state_ == State::Attached)
        sharedSessionBroken_ = true;
    throw SessionLost(detail);
}

// The host's handle is renewed in place: the host keeps a valid handle, and the session
// gets back the settings the host had given it, which died with the old server process.
void Connection::renewSharedSession() {
    PGconn* h = handle_;
    forgetPrepared();
    // The non-blocking reset is used so that the deadline below holds; it reconnects with the
    // parameters the handle was opened with.
    if (!PQresetStart(h))
        throw SessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
    const auto deadline = Clock::now() + std::chrono::seconds(options_.connectTimeoutSeconds);
    for (;;) {
        const PostgresPollingStatusType st = PQresetPoll(h);
        if (st == PGRES_POLLING_OK)
            break;
        if (st == PGRES_POLLING_FAILED)
            throw SessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        // Asked for on every pass, because libpq may change sockets while it connects.
        const int socket = PQsocket(h);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || socket < 0)
            throw SessionLost(QStringLiteral("o servidor não respondeu ao restabelecer a sessão"));
        // Waits in the direction libpq asked for and for no longer than what is left: 3 seconds
        // into a limit of 10, at most 7000 ms. The outcome needs no check, as the next pass polls
        // libpq again and then tests the deadline.
        pollfd fd{socket, short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        ::poll(&fd, 1, int(left));
    }
    for (const auto& [name, value] : sharedSessionSettings_) {
        // The last argument false makes the setting last for the session instead of ending with
        // the transaction.
        const char* values[] = {name.constData(), value.constData()};
        ResultPtr r(PQexecParams(h, "select set_config($1, $2, false)", 2, nullptr, values, nullptr,
                                 nullptr, 0));
        if (!succeeded(r.get()))
            throw errorFrom(h, r.get());
    }
    // Cleared only after every setting is back in place.
    sharedSessionBroken_ = false;
    qCInfo(lcDb) << "shared database session renewed for" << alias_;
}

// Must run before any use of handle_ or prepared_, as it may replace the first and empty the
// second. A dead shared session is renewed at once; a dead one of our own raises SessionLost,
// which closes it so that the next statement logs in.
void Connection::ensureUsableSession() {
    if (state_ == State::Closed)
        open();
    PGconn* h = handle_;
    if (state_ == State::Attached && (sharedSessionBroken_ || PQstatus(h) != CONNECTION_OK))
        renewSharedSession();
    else if (PQstatus(h) != CONNECTION_OK)
        sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
    // Statements live in one server process: a handle that now talks to another one
    // (renewed here or by the host) has none of them.
    const int backend = PQbackendPID(h);
    // If the names were made in process 4100 and the handle now talks to 4200, they are dropped
    // and each statement is prepared again on its next use.
    if (backend != preparedBackend_) {
        prepared_.clear();
        preparedBackend_ = backend;
    }
}

QStringList Connection::params() const {
    std::lock_guard lk(mutex_);
    return params_;
}

void Connection::setParams(const QStringList& lines) {
    std::lock_guard lk(mutex_);
    params_ = lines;
}

// The first matching line wins, and names are compared whole, without trimming spaces. Only the
// first equals sign splits, so "SERVER NAME=host=db1 port=5432" gives "host=db1 port=5432". A
// missing name and an empty value both give an empty string.
QString Connection::paramValue(const QString& name) const {
    std::lock_guard lk(mutex_);
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

// Takes effect at the next login; a session already open does not run it.
void Connection::setAfterConnect(AfterConnect step) {
    std::lock_guard lk(mutex_);
    afterConnect_ = std::move(step);
}

// The statement limits apply from the next statement on, the login and keepalive values only from
// the next login.
void Connection::setOptions(const ConnectionOptions& options) {
    std::lock_guard lk(mutex_);
    options_ = options;
}

ConnectionOptions Connection::options() const {
    std::lock_guard lk(mutex_);
    return options_;
}

int Connection::preparedCount() const {
    std::lock_guard lk(mutex_);
    return int(prepared_.size());
}

namespace {
// The types belong to the key because the server fixes them when it prepares: the same SQL bound
// with other types needs a statement of its own. The null character keeps the type letters apart
// from the SQL. An Integer and a Date add "CE".
QString statementKey(const QString& sql, const std::vector<BoundParam>& params) {
    QString key = sql;
    key += QChar(0);
    for (const auto& p : params)
        key += QChar(u'A' + int(p.type));
    return key;
}
} // namespace

// Returns the name known for this session or prepares the statement under a new one. It waits for
// the server's answer, so it cannot be used in pipeline mode.
QString Connection::prepare(const QString& sql, const std::vector<BoundParam>& params) {
    const QString key = statementKey(sql, params);
    if (const auto it = prepared_.constFind(key); it != prepared_.constEnd())
        return *it;

    const QString name = QStringLiteral("station_%1").arg(nextStatementNumber++);
    std::vector<unsigned int> types;
    for (const auto& p : params)
        types.push_back(serverTypeOf(p.type));
    PGconn* h = handle_;
    ResultPtr r(PQprepare(h, name.toLatin1().constData(), sql.toUtf8().constData(),
                          int(types.size()), types.data()));
    if (!succeeded(r.get())) {
        // A lost connection is told apart from a refused statement: the first gives up the
        // session, the second leaves it usable.
        if (PQstatus(h) != CONNECTION_OK)
            sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        throw errorFrom(h, r.get());
    }
    // Stored only after success, so a failed statement is tried again under a fresh name.
    prepared_.insert(key, name);
    return name;
}

void Connection::forgetStatement(const QString& sql, const std::vector<BoundParam>& params) {
    // Taken out of the map first, so the next prepare() picks a new name whatever becomes of the
    // DEALLOCATE, whose result is not looked at. An unknown statement gives an empty name and
    // sends nothing.
    const QString name = prepared_.take(statementKey(sql, params));
    if (name.isEmpty())
        return;
    // A plan that changed shape still exists on the server under its old name.
    const QByteArray deallocate = "DEALLOCATE " + name.toLatin1();
    ResultPtr r(PQexec(handle_, deallocate.constData()));
}

ResultSet Connection::execute(const QString& positionalSql, const std::vector<BoundParam>& params,
                              bool planoPorExecucao) {
    std::lock_guard lk(mutex_);
    ensureUsableSession();

    // Encoded once, outside the loop, and used by both attempts. values points into these buffers,
    // so encoded must not change after it is filled.
    std::vector<EncodedParam> encoded;
    encoded.reserve(params.size());
    for (const auto& p : params)
        encoded.push_back(encodeParam(p));
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const auto& e : encoded) {
        values.push_back(e.isNull ? nullptr : e.data.constData());
        lengths.push_back(int(e.data.size()));
        formats.push_back(e.binary ? 1 : 0);
    }

    // Read only now, because ensureUsableSession() may have logged in with a new handle.
    PGconn* h = handle_;
    ResultPtr r;
    for (int attempt = 0;; ++attempt) {
        bool enviado = false;
        if (planoPorExecucao) {
            std::vector<unsigned int> types;
            for (const auto& p : params)
                types.push_back(serverTypeOf(p.type));
            // Told just before each send, so a statement that is sent twice is also reported
            // twice.
            if (StatementObserver* observer = observer_.load(std::memory_order_acquire))
                observer->statementSent(positionalSql, params);
            const QByteArray sql = positionalSql.toUtf8();
            enviado = PQsendQueryParams(h, sql.constData(), int(values.size()), types.data(),
                                        values.data(), lengths.data(), formats.data(), 0);
        } else {
            // Looked up on every attempt, since forgetStatement() removes the old name before the
            // second one.
            const QString name = prepare(positionalSql, params);
            if (StatementObserver* observer = observer_.load(std::memory_order_acquire))
                observer->statementSent(positionalSql, params);
            enviado = PQsendQueryPrepared(h, name.toLatin1().constData(), int(values.size()),
                                          values.data(), lengths.data(), formats.data(), 0);
        }
        if (!enviado)
            sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        const int limit = options_.statementTimeoutMs;
        const auto deadline =
            limit > 0 ? Clock::now() + std::chrono::milliseconds(limit) : Clock::time_point::max();
        bool timedOut = false;
        r = collectResults(h, deadline, timedOut);
        if (timedOut) {
            char message[256] = {};
            if (PGcancel* cancel = PQgetCancel(h)) {
                PQcancel(cancel, message, sizeof message);
                PQfreeCancel(cancel);
            }
            // The cancel is only a request, so the statement's answer must still be read before
            // the session can be used again. The grace period bounds that wait.
            r = collectResults(h, Clock::now() + std::chrono::milliseconds(options_.cancelGraceMs),
                               timedOut);
            if (timedOut) {
                // The server neither finished nor stopped: the session is unusable.
                forgetPrepared();
                if (state_ == State::LoggedIn)
                    forgetSession();
                else
                    sharedSessionBroken_ = true;
            }
            // Raised even if the cancelled statement answered in time; the session then stays
            // usable. The limit is rounded up to whole seconds: 1500 ms gives 2.
            throw StatementTimeout((limit + 999) / 1000);
        }
        if (succeeded(r.get()))
            break;
        // Checked first, so that a dead connection ends in SessionLost and not in a statement
        // error, and is not tried again.
        if (PQstatus(h) != CONNECTION_OK)
            sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        const Error error = errorFrom(h, r.get());
        // Prepared once more and tried once more, but only outside a transaction: inside
        // one the failure has already aborted it.
        if (attempt == 0 && needsNewPlan(error.sqlState()) &&
            PQtransactionStatus(h) == PQTRANS_IDLE) {
            qCInfo(lcDb) << "statement prepared again after" << error.sqlState();
            forgetStatement(positionalSql, params);
            continue;
        }
        throw error;
    }

    // An UPDATE of three rows gives "3". The text is empty for commands without a count, and the
    // number of rows in the result stands in.
    const char* affected = PQcmdTuples(r.get());
    const qint64 rowsAffected =
        (affected && *affected) ? QByteArray(affected).toLongLong() : PQntuples(r.get());
    return ResultSet(r.release(), rowsAffected);
}

void Connection::registerDataset(Query* query) {
    std::lock_guard lk(mutex_);
    datasets_.insert(query);
}

void Connection::unregisterDataset(Query* query) {
    std::lock_guard lk(mutex_);
    datasets_.erase(query);
}

void Connection::closeDatasets() {
    std::lock_guard lk(mutex_);
    // Goes through a copy, because a query that unregisters itself while closing would change
    // datasets_ under the loop.
    const auto open = datasets_;
    for (Query* q : open)
        q->close();
}

namespace {
// Guards only the map of connections; each connection has its own lock.
std::mutex registryMutex;
// Never destroyed at process exit: a thread or a global of a host that did not call
// LibExit may still use a connection then.
std::map<QString, std::unique_ptr<Connection>>& registry() {
    static auto* connections = new std::map<QString, std::unique_ptr<Connection>>;
    return *connections;
}
} // namespace

Connection& connection(const QString& alias) {
    std::lock_guard lk(registryMutex);
    // "Data_Base" and "DATA_BASE" share the key "data_base" and so one connection, which keeps the
    // spelling of the first caller as its alias. The map holds pointers, so a returned reference
    // stays valid while other aliases are added.
    auto& slot = registry()[alias.toLower()];
    if (!slot)
        slot = std::make_unique<Connection>(alias);
    return *slot;
}

} // namespace db
