#pragma once

#include "platform/db/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;

namespace db {

class Query;

// What a statement hands back: every row fetched while the connection was locked.
struct ResultSet {
    QStringList fieldNames;
    std::vector<std::vector<Variant>> rows;
    qint64 rowsAffected = 0;
};

// The type a parameter was bound with; it picks the server type of the placeholder.
enum class ParamType { Unknown, String, Integer, Float, Date, DateTime, Boolean, Blob };

struct BoundParam {
    ParamType type = ParamType::Unknown;
    Variant value;
};

// One database connection known by its alias. It is either closed, attached to a session
// somebody else opened (the host's), or logged in by itself from its parameter list. Every
// statement and fetch runs under the connection's one lock, so threads may share it.
class Connection {
public:
    enum class State { Closed, Attached, LoggedIn };
    using AfterConnect = std::function<void(Connection&)>;

    explicit Connection(QString alias);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& alias() const { return alias_; }
    State state() const;
    bool connected() const { return state() != State::Closed; }
    PGconn* handle() const;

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

    // Runs a statement already rewritten with positional placeholders, preparing it once
    // per session and reusing it.
    ResultSet execute(const QString& positionalSql, const std::vector<BoundParam>& params);

    std::recursive_mutex& lock() { return mutex_; }

    void registerDataset(Query* query);
    void unregisterDataset(Query* query);
    void closeDatasets();

private:
    QString prepare(const QString& sql, const std::vector<BoundParam>& params);
    void forgetSession();

    QString alias_;
    mutable std::recursive_mutex mutex_;
    PGconn* handle_ = nullptr;
    State state_ = State::Closed;
    QStringList params_;
    AfterConnect afterConnect_;
    QHash<QString, QString> prepared_;
    std::set<Query*> datasets_;
};

// Connections by alias; the alias compares without regard to letter case.
Connection& connection(const QString& alias);

} // namespace db
