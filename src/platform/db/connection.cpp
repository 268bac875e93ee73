#include "platform/db/connection.h"

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/value_codec.h"

#include <QLoggingCategory>
#include <atomic>
#include <libpq-fe.h>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcDb, "station.db")

namespace db {

namespace {
std::atomic<quint64> nextStatementNumber{1};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

Error errorFrom(PGconn* handle, const PGresult* result) {
    if (result) {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (primary)
            return Error(QString::fromUtf8(primary), QString::fromLatin1(state ? state : ""));
    }
    return Error(
        QString::fromUtf8(handle ? PQerrorMessage(handle) : "no database session").trimmed());
}

void checkResult(PGconn* handle, const PGresult* result) {
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw errorFrom(handle, result);
}

// The driver parameters that mean something to libpq; the rest belong to the original
// driver and are carried without effect.
std::vector<std::pair<QByteArray, QByteArray>> loginKeywords(const Connection& c) {
    std::vector<std::pair<QByteArray, QByteArray>> out;
    const QString server = c.paramValue(QStringLiteral("SERVER NAME"));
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

Connection::~Connection() {
    std::lock_guard lk(mutex_);
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
}

Connection::State Connection::state() const {
    std::lock_guard lk(mutex_);
    return state_;
}

PGconn* Connection::handle() const {
    std::lock_guard lk(mutex_);
    return handle_;
}

void Connection::attach(PGconn* handle) {
    std::lock_guard lk(mutex_);
    if (handle_ == handle && state_ == State::Attached)
        return;
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
    if (handle != handle_)
        prepared_.clear();
    handle_ = handle;
    state_ = handle ? State::Attached : State::Closed;
}

void Connection::close() {
    std::lock_guard lk(mutex_);
    closeDatasets();
    if (state_ == State::LoggedIn && handle_) {
        PQfinish(handle_);
        handle_ = nullptr;
        prepared_.clear();
    }
    // An attached handle is kept in mind so that re-attaching the same session reuses
    // the statements already prepared on it; it is not used while closed.
    state_ = State::Closed;
}

void Connection::open() {
    std::lock_guard lk(mutex_);
    if (state_ != State::Closed)
        return;
    const auto keywords = loginKeywords(*this);
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : keywords) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* handle = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(handle) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(handle)).trimmed();
        PQfinish(handle);
        throw Error(message);
    }
    prepared_.clear();
    handle_ = handle;
    state_ = State::LoggedIn;
    qCInfo(lcDb) << "logged in by itself as" << alias_;
    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            forgetSession();
            throw;
        }
    }
}

void Connection::forgetSession() {
    if (state_ == State::LoggedIn && handle_)
        PQfinish(handle_);
    handle_ = nullptr;
    prepared_.clear();
    state_ = State::Closed;
}

QStringList Connection::params() const {
    std::lock_guard lk(mutex_);
    return params_;
}

void Connection::setParams(const QStringList& lines) {
    std::lock_guard lk(mutex_);
    params_ = lines;
}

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

void Connection::setAfterConnect(AfterConnect step) {
    std::lock_guard lk(mutex_);
    afterConnect_ = std::move(step);
}

QString Connection::prepare(const QString& sql, const std::vector<BoundParam>& params) {
    QString key = sql;
    key += QChar(0);
    for (const auto& p : params)
        key += QChar(u'A' + int(p.type));
    if (const auto it = prepared_.constFind(key); it != prepared_.constEnd())
        return *it;

    const QString name = QStringLiteral("station_%1").arg(nextStatementNumber++);
    std::vector<unsigned int> types;
    for (const auto& p : params)
        types.push_back(serverTypeOf(p.type));
    ResultPtr r(PQprepare(handle_, name.toLatin1().constData(), sql.toUtf8().constData(),
                          int(types.size()), types.data()));
    checkResult(handle_, r.get());
    prepared_.insert(key, name);
    return name;
}

ResultSet Connection::execute(const QString& positionalSql, const std::vector<BoundParam>& params) {
    std::lock_guard lk(mutex_);
    if (state_ == State::Closed)
        open();
    if (PQstatus(handle_) != CONNECTION_OK)
        throw Error(QString::fromUtf8(PQerrorMessage(handle_)).trimmed());

    const QString name = prepare(positionalSql, params);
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
    ResultPtr r(PQexecPrepared(handle_, name.toLatin1().constData(), int(values.size()),
                               values.data(), lengths.data(), formats.data(), 0));
    checkResult(handle_, r.get());

    ResultSet out;
    const int columns = PQnfields(r.get());
    const int rows = PQntuples(r.get());
    std::vector<unsigned int> columnTypes;
    for (int c = 0; c < columns; ++c) {
        out.fieldNames.append(QString::fromUtf8(PQfname(r.get(), c)));
        columnTypes.push_back(PQftype(r.get(), c));
    }
    out.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        std::vector<Variant> values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r.get(), row, c))
                values.emplace_back();
            else
                values.push_back(decodeValue(columnTypes[c], PQgetvalue(r.get(), row, c),
                                             PQgetlength(r.get(), row, c)));
        }
        out.rows.push_back(std::move(values));
    }
    const char* affected = PQcmdTuples(r.get());
    out.rowsAffected = (affected && *affected) ? QByteArray(affected).toLongLong() : rows;
    return out;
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
    const auto open = datasets_;
    for (Query* q : open)
        q->close();
}

namespace {
std::mutex registryMutex;
std::map<QString, std::unique_ptr<Connection>>& registry() {
    static std::map<QString, std::unique_ptr<Connection>> connections;
    return connections;
}
} // namespace

Connection& connection(const QString& alias) {
    std::lock_guard lk(registryMutex);
    auto& slot = registry()[alias.toLower()];
    if (!slot)
        slot = std::make_unique<Connection>(alias);
    return *slot;
}

} // namespace db
