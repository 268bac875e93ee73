#pragma once

#include "database/statement_catalog.h"
#include "platform/db/query.h"
#include "support/test_database.h"

#include <memory>
#include <ostream>

namespace database_tests {

// A fresh database without the demo plant's rows, so that each test sees only the few
// rows it inserts (the role password and the known error texts stay).
class StatementTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(R"(DO $$
                DECLARE t record;
                BEGIN
                    FOR t IN SELECT schemaname, tablename FROM pg_tables
                              WHERE schemaname LIKE 'norva%'
                                AND tablename NOT IN ('erro_conhecido', 'senha_papel')
                    LOOP
                        EXECUTE format('TRUNCATE %I.%I', t.schemaname, t.tablename);
                    END LOOP;
                END $$)");
    }

    // A query on "Data_Base" holding the catalog's statement of that name.
    static std::unique_ptr<db::Query> statement(const QString& name) {
        auto q = std::make_unique<db::Query>(testing_support::conexaoSuite());
        q->setSql(database::statementSql(name));
        return q;
    }

    // The station's login may work with these companies.
    void permitCompanies(std::initializer_list<int> companies) const {
        for (int c : companies) {
            exec(QStringLiteral("insert into norva_fis.empresa (codigo_empresa, razao_social) "
                                "values (%1, 'Empresa %1') on conflict do nothing")
                     .arg(c));
            exec(QStringLiteral("insert into norva.usuario_empresa values ('%1', %2)")
                     .arg(testing_support::stationLogin())
                     .arg(c));
        }
    }
};

} // namespace database_tests
