#pragma once

#include "platform/db/connection.h"
#include "platform/db/result_set.h"

#include <QString>
#include <vector>

namespace db {

class Query;

// Statements whose inputs do not depend on each other, sent to the server in one round
// trip (libpq pipeline mode) instead of one each: across a network every round trip costs
// a box its time. What Connection::execute promises holds for the batch as a whole: the
// connection's lock is held from the first statement sent to the last result read, each
// statement is prepared once per session (those not yet prepared cost their preparation
// first), the observer is told of every statement, a statement past the limit is
// cancelled (the limit counts for the batch), and a lost session raises SessionLost
// without any statement being sent again.
//
// Outside a transaction the server runs the statements of one batch as one implicit
// transaction: a failure takes back what the batch's earlier statements did. Inside one,
// a failure aborts the enclosing transaction as a single statement's would. The first
// failure is raised; the statements after it did not run.
class Batch {
public:
    explicit Batch(Connection& connection);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The query's statement with the values bound now; run() hands it its rows as
    // Query::open() would (open) or only its count of affected rows (execSql). The query
    // works on the batch's connection; it may be in a batch once.
    void open(Query& query);
    void execSql(Query& query);
    // A statement of no query, with positional placeholders; its rows are run()'s result
    // at its position.
    void add(const QString& positionalSql, std::vector<BoundParam> params = {});
    // A statement of no query sent before the others (a transaction's BEGIN).
    void addFirst(const QString& positionalSql);

    int size() const { return int(items_.size()); }

    // Sends every statement in one round trip and returns each one's rows, in the order
    // they were added.
    std::vector<ResultSet> run();

private:
    struct Item {
        QString sql;
        std::vector<BoundParam> params;
        bool planoPorExecucao = false;
        Query* query = nullptr;
        bool expectRows = false;
    };
    void addQuery(Query& query, bool expectRows);
    std::vector<ResultSet> send();

    Connection& connection_;
    std::vector<Item> items_;
};

} // namespace db
