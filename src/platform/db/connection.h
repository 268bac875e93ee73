#pragma once

#include "platform/db/result_set.h"
#include "platform/db/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;

namespace db {

class Query;

// The type a parameter was bound with; it picks the server type of the placeholder.
enum class ParamType { Unknown, String, Integer, Float, Date, DateTime, Boolean, Blob };

struct BoundParam {
    ParamType type = ParamType::Unknown;
    Variant value;
};

// Told of every statement a connection sends to the server, with its bound values, in the
// sending thread and under the connection's lock (a benchmark counts and replays them).
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    virtual void statementSent(const QString& positionalSql,
                               const std::vector<BoundParam>& params) = 0;
};

// How long the connection may wait for the server. A station runs unattended for weeks:
// a server that stopped answering must end in an error, never in a frozen line.
struct ConnectionOptions {
    int connectTimeoutSeconds = 10; // a login of our own, and the renewal of a shared session
    int keepaliveIdleSeconds = 30;
    int keepaliveIntervalSeconds = 10;
    int keepaliveCount = 3;
    int tcpUserTimeoutMs = 60'000;
    int statementTimeoutMs = 60'000; // then the statement is cancelled; 0 waits for ever
    int cancelGraceMs = 5'000;       // a cancelled statement that still does not answer
                                     // costs the session
};

// One database connection known by its alias. It is either closed, attached to a session
// somebody else opened (the host's), or logged in by itself from its parameter list. Every
// statement and fetch runs under the connection's one lock, so threads may share it.
//
// Sessions die (a server restart, a network cut, a host that renews its handle). Statements
// are prepared per server session, so a new session prepares them again. A session of our
// own that died is dropped and the next statement logs in again; a shared session that died
// is reported once with SessionLost and renewed on its same handle by the next statement,
// with the settings the host had given it.
class Connection {
public:
    enum class State { Closed, Attached, LoggedIn };
    using AfterConnect = std::function<void(Connection&)>;

    explicit Connection(QString alias);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& alias() const { return alias_; }
    // Readable while another thread runs a statement.
    State state() const { return state_.load(); }
    bool connected() const { return state() != State::Closed; }
    PGconn* handle() const { return handle_.load(); }

    // Shares a session opened elsewhere; no login and no after-connect step.
    void attach(PGconn* handle);
    // Closes the datasets and leaves the session: an attached handle is only forgotten,
    // a session of our own is ended.
    void close();
    // Logs in with the parameter list, then runs the after-connect step.
    void open();

    QStringList params() const;
    void setParams(const QStringList& lines);
    QString paramValue(const QString& name) const;
    void setAfterConnect(AfterConnect step);
    void setOptions(const ConnectionOptions& options);
    ConnectionOptions options() const;

    // Runs a statement already rewritten with positional placeholders, preparing it once
    // per server session and reusing it. With `planoPorExecucao` it is planned for every
    // run with its values instead: for a statement whose best plan depends on them (the
    // server's reused plan would be made for unknown values).
    ResultSet execute(const QString& positionalSql, const std::vector<BoundParam>& params,
                      bool planoPorExecucao = false);

    std::recursive_mutex& lock() { return mutex_; }

    void registerDataset(Query* query);
    void unregisterDataset(Query* query);
    void closeDatasets();

    // Number of statements prepared on the current server session (for diagnostics).
    int preparedCount() const;

    // One observer at a time; nullptr removes it. The caller keeps it alive until removed.
    void setStatementObserver(StatementObserver* observer) { observer_.store(observer); }

private:
    // Sends statements of its own on the session, under the same rules.
    friend class Batch;

    QString prepare(const QString& sql, const std::vector<BoundParam>& params);
    void forgetStatement(const QString& sql, const std::vector<BoundParam>& params);
    void ensureUsableSession();
    void renewSharedSession();
    void captureSharedSessionSettings();
    [[noreturn]] void sessionLost(const QString& detail);
    void forgetSession();
    void forgetPrepared();

    QString alias_;
    mutable std::recursive_mutex mutex_;
    std::atomic<PGconn*> handle_{nullptr};
    std::atomic<State> state_{State::Closed};
    QStringList params_;
    AfterConnect afterConnect_;
    ConnectionOptions options_;
    QHash<QString, QString> prepared_;
    int preparedBackend_ = 0;
    // A shared session whose server went away, or that was left with a cancelled
    // statement still running: renewed before its next use.
    bool sharedSessionBroken_ = false;
    // The settings the host gave its session (role, formats, company), put back when the
    // library renews it.
    std::vector<std::pair<QByteArray, QByteArray>> sharedSessionSettings_;
    std::set<Query*> datasets_;
    std::atomic<StatementObserver*> observer_{nullptr};
};

// The alias of the suite's database session, the one session every part of the station
// works on (the host hands it over; the data module's Database1 holds it).
inline constexpr QLatin1String kBaseSuite{"Data_Base"};

// Connections by alias; the alias compares without regard to letter case.
Connection& connection(const QString& alias);

} // namespace db
