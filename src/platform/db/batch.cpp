/*
 * Sends a list of statements through libpq's pipeline mode and sorts the replies back to their
 * senders. The add methods only fill items_; nothing reaches the server until run(), which takes
 * the connection's lock and calls send(). That method prepares first, then queues the statements
 * and a sync, and reads the replies through Leitura up to a deadline. Items, statement names,
 * replies and returned rows share one index, which is how a Query gets its own rows. The code
 * works directly on Connection's session state, so the lock must be held throughout.
 */
#include "platform/db/batch.h"

#include "platform/db/error.h"
#include "platform/db/pq_support.h"
#include "platform/db/query.h"
#include "platform/db/value_codec.h"
#include "platform/log_categories.h"

#include <QLoggingCategory>
#include <libpq-fe.h>
#include <memory>

namespace db {

namespace {
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;
using Clock = std::chrono::steady_clock;

// The results of a pipeline as they arrive: one (the first failure, else the last) per
// statement, then the end of the pipeline. Reading stops at the deadline and goes on
// from there when called again.
class Leitura {
public:
    Leitura(PGconn* handle, std::size_t statements)
        : handle_(handle)
        , results_(statements) {}

    // True once every result and the end of the pipeline are in; false at the deadline.
    bool read(Clock::time_point deadline) {
        // Each statement ends with a null result, which moves next_ on. With two statements the
        // expected sequence is result, null, result, null, sync. All progress is in members, so a
        // second call resumes in the middle of a statement.
        while (!done_) {
            while (PQisBusy(handle_)) {
                if (!waitReadable(handle_, deadline))
                    return false;
                if (!PQconsumeInput(handle_))
                    break; // the connection broke; PQgetResult hands the error over
            }
            ResultPtr r(PQgetResult(handle_));
            // Tested before the result is filed: on a broken connection the remaining slots stay
            // empty, so callers must check broken() before they use results().
            if (PQstatus(handle_) != CONNECTION_OK) {
                broken_ = true;
                done_ = true;
                break;
            }
            if (next_ == results_.size()) {
                // After the statements only the end of the pipeline comes.
                done_ = !r || PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC;
                continue;
            }
            if (!r) {
                ++next_; // the end of one statement's results
                continue;
            }
            ResultPtr& kept = results_[next_];
            // The first result stays unless a later one of the same statement fails; a failure
            // once kept is not replaced.
            if (!kept || (succeeded(kept.get()) && !succeeded(r.get())))
                kept = std::move(r);
        }
        return true;
    }

    bool broken() const { return broken_; }
    std::vector<ResultPtr>& results() { return results_; }

private:
    PGconn* handle_;
    std::vector<ResultPtr> results_;
    std::size_t next_ = 0;
    bool done_ = false;
    bool broken_ = false;
};

// Parallel arrays in the form libpq takes them. The pointers in values lead into the buffers held
// by params, so the two must live equally long.
struct Encoded {
    std::vector<EncodedParam> params;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<unsigned int> types;
};

Encoded encode(const std::vector<BoundParam>& params) {
    Encoded e;
    for (const auto& p : params) {
        e.params.push_back(encodeParam(p));
        e.types.push_back(serverTypeOf(p.type));
    }
    // A second pass, so that pointers are taken only after params has stopped growing.
    for (const auto& p : e.params) {
        // A null pointer is how libpq is told of SQL NULL; an empty value is marked by its length
        // of 0 instead.
        e.values.push_back(p.isNull ? nullptr : p.data.constData());
        e.lengths.push_back(int(p.data.size()));
        e.formats.push_back(p.binary ? 1 : 0);
    }
    return e;
}
} // namespace

Batch::Batch(Connection& connection)
    : connection_(connection) {}

void Batch::open(Query& query) {
    addQuery(query, true);
}

void Batch::execSql(Query& query) {
    addQuery(query, false);
}

void Batch::addQuery(Query& query, bool expectRows) {
    // Checked before anything is added, so a refused query leaves the batch as it was. Items
    // without a query hold nullptr and never match.
    for (const Item& item : items_)
        if (item.query == &query)
            throw Error(QStringLiteral("A query is sent once per batch"));
    items_.push_back(
        {query.positionalSql(), query.boundParams(), query.planoPorExecucao(), &query, expectRows});
}

void Batch::add(const QString& positionalSql, std::vector<BoundParam> params) {
    items_.push_back({positionalSql, std::move(params), false, nullptr, true});
}

void Batch::addFirst(const QString& positionalSql) {
    // Moves every other item up one place: after a BEGIN put here, the rows of the first add() are
    // at index 1 of run()'s result.
    items_.insert(items_.begin(), Item{positionalSql, {}, false, nullptr, true});
}

// An empty batch returns without touching the connection. If send() throws, no query is given a
// result. The items stay in the batch, so another run() sends them again.
std::vector<ResultSet> Batch::run() {
    if (items_.empty())
        return {};
    std::lock_guard lk(connection_.mutex_);
    std::vector<ResultSet> rows = send();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].query)
            items_[i].query->takeResult(connection_, rows[i], items_[i].expectRows);
    return rows;
}

std::vector<ResultSet> Batch::send() {
    Connection& c = connection_;
    c.ensureUsableSession();
    for (int attempt = 0;; ++attempt) {
        // Preparation is a round trip of its own, paid once per session and statement.
        std::vector<QString> names;
        // Must come before pipeline mode, in which libpq refuses the synchronous PQprepare. A
        // statement planned per run gets an empty name to keep the indexes aligned.
        for (const Item& item : items_)
            names.push_back(item.planoPorExecucao ? QString() : c.prepare(item.sql, item.params));

        PGconn* h = c.handle_;
        if (!PQenterPipelineMode(h))
            throw errorFrom(h, nullptr);
        StatementObserver* observer = c.observer_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            // May die at the end of each pass, because libpq copies the values into its send
            // buffer before the call returns.
            const Encoded e = encode(item.params);
            if (observer)
                observer->statementSent(item.sql, item.params);
            const bool enviado =
                item.planoPorExecucao
                    ? PQsendQueryParams(h, item.sql.toUtf8().constData(), int(e.values.size()),
                                        e.types.data(), e.values.data(), e.lengths.data(),
                                        e.formats.data(), 0)
                    : PQsendQueryPrepared(h, names[i].toLatin1().constData(), int(e.values.size()),
                                          e.values.data(), e.lengths.data(), e.formats.data(), 0);
            if (!enviado)
                c.sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        }
        // The sync marks the end of the batch for the server and produces the final result that
        // Leitura waits for.
        if (!PQpipelineSync(h))
            c.sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());

        // The clock starts after preparing and sending, and starts afresh on a second attempt. A
        // limit of 0 gives a deadline that is never reached.
        const int limit = c.options_.statementTimeoutMs;
        Leitura leitura(h, items_.size());
        if (!leitura.read(limit > 0 ? Clock::now() + std::chrono::milliseconds(limit)
                                    : Clock::time_point::max())) {
            char message[256] = {};
            if (PGcancel* cancel = PQgetCancel(h)) {
                PQcancel(cancel, message, sizeof message);
                PQfreeCancel(cancel);
            }
            // A cancel is only a request, so the replies must still be read. The same Leitura goes
            // on: if the third statement was running, its error lands in slot 2.
            const bool ended =
                leitura.read(Clock::now() + std::chrono::milliseconds(c.options_.cancelGraceMs));
            if (!ended || leitura.broken() || !PQexitPipelineMode(h)) {
                // The server neither finished nor stopped: the session is unusable.
                c.forgetPrepared();
                if (c.state_ == Connection::State::LoggedIn)
                    c.forgetSession();
                else
                    c.sharedSessionBroken_ = true;
            }
            // Raised even when the cancel worked and the session stays usable. Milliseconds are
            // rounded up to seconds: 1500 gives 2, 60000 gives 60.
            throw StatementTimeout((limit + 999) / 1000);
        }
        if (leitura.broken())
            c.sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());
        if (!PQexitPipelineMode(h))
            c.sessionLost(QString::fromUtf8(PQerrorMessage(h)).trimmed());

        std::vector<ResultPtr>& results = leitura.results();
        std::size_t failed = 0;
        // Statements after a failure come back as aborted, which also counts as not succeeded, so
        // the first one found is the cause: success, error, aborted gives 1.
        while (failed < results.size() && succeeded(results[failed].get()))
            ++failed;
        if (failed == results.size()) {
            std::vector<ResultSet> rows;
            for (ResultPtr& r : results) {
                // The text is empty for commands that report no count, such as BEGIN; the number
                // of rows in the result is used then.
                const char* affected = PQcmdTuples(r.get());
                const qint64 count = (affected && *affected) ? QByteArray(affected).toLongLong()
                                                             : PQntuples(r.get());
                rows.emplace_back(r.release(), count);
            }
            return rows;
        }
        const Error error = errorFrom(h, results[failed].get());
        // Outside a transaction the failure took back the whole batch, so it may be sent
        // once more with the statement prepared again; inside one it aborted it.
        if (attempt == 0 && needsNewPlan(error.sqlState()) &&
            PQtransactionStatus(h) == PQTRANS_IDLE) {
            qCInfo(lcDb) << "batch statement prepared again after" << error.sqlState();
            // Does nothing for a statement planned per run, which has no prepared name. The next
            // pass builds all names anew.
            c.forgetStatement(items_[failed].sql, items_[failed].params);
            continue;
        }
        throw error;
    }
}

} // namespace db
