// The upgrade of a plant's database (db/upgrade.sql): every step once, in order, data kept,
// runnable again; the statements a booked box runs find the indexes it brings, and the
// totals it keeps follow the rows they sum.

#include "database/statement_catalog.h"
#include "support/test_database.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

using testing_support::DatabaseTest;

// Every index the steps create.
const char* const kIndices[] = {
    "producao_automatica_criacao_sem_etiqueta",
    "producao_automatica_dia",
    "lote_entrada_item_producao",
    "pre_etiqueta_lote_separacao",
    "pre_etiqueta_ordem_produto",
    "pre_etiqueta_dia",
    "lote_separacao_dia_produto",
    "pre_etiqueta_ultima_do_lote",
};

QString raiz() {
    return qEnvironmentVariable("STATION_ROOT");
}

// The versions of the step files of db/upgrade/ ("0001_x.sql" is 1), as "1,2,...".
QString versoesDosArquivos() {
    QStringList versoes;
    const QStringList arquivos =
        QDir(raiz() + "/db/upgrade")
            .entryList({"[0-9][0-9][0-9][0-9]_*.sql"}, QDir::Files, QDir::Name);
    for (const QString& arquivo : arquivos)
        versoes << QString::number(arquivo.left(4).toInt());
    return versoes.join(u',');
}

class Upgrade : public DatabaseTest {
protected:
    void SetUp() override {
        if (raiz().isEmpty())
            GTEST_SKIP() << "run under ./run test, which names the tree";
        DatabaseTest::SetUp();
    }

    // Runs db/upgrade.sql on the test's database as its owner; psql's errors when it failed.
    QString atualizar() {
        QProcess psql;
        psql.start("psql", {"-q", "-X", "-v", "ON_ERROR_STOP=1", "-d", database().name(), "-f",
                            raiz() + "/db/upgrade.sql"});
        if (!psql.waitForFinished(120'000))
            return QStringLiteral("psql did not finish");
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            return QStringLiteral("%1(exit %2)")
                .arg(QString::fromUtf8(psql.readAllStandardError()))
                .arg(psql.exitCode());
        return {};
    }

    QString consulta(const QString& sql) const { return testing_support::scalar(admin(), sql); }

    // The production totals of every item as kept, and as counted from the production rows;
    // equal when the kept totals are right.
    QString totaisMantidos() const {
        return consulta("select coalesce(string_agg(concat_ws(':', id_item_tabela_pcp, caixas, "
                        "case when caixas_com_peso > 0 then peso end), ',' order by "
                        "id_item_tabela_pcp), '') from norva_pcp.item_tabela_pcp_produzido "
                        "where caixas > 0");
    }
    QString totaisContados() const {
        return consulta("select coalesce(string_agg(concat_ws(':', id_item_tabela_pcp, n, s), "
                        "',' order by id_item_tabela_pcp), '') from (select id_item_tabela_pcp, "
                        "count(*) n, sum(peso) s from norva_pcp.lote_entrada where producao = 1 "
                        "and id_item_tabela_pcp is not null group by id_item_tabela_pcp) x");
    }

    QString contagens() const {
        return consulta("select concat_ws(',', (select count(*) from norva_pcp.lote_entrada), "
                        "(select count(*) from norva_pcp.producao_automatica), "
                        "(select count(*) from norva_pcp.pre_etiqueta), "
                        "(select count(*) from norva_pcp.lote_separacao))");
    }

    // The plan of `sql` on the station's session with sequential scans priced out, so that
    // an index the statement can use shows up whatever the size of the fixture's tables.
    QString plano(const QString& sql) {
        stationExec("SET enable_seqscan = off");
        PGresult* r = PQexec(session(), ("EXPLAIN " + sql).toUtf8().constData());
        QString texto;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQresultErrorMessage(r) << sql.toStdString();
        for (int i = 0; i < PQntuples(r); ++i)
            texto += QString::fromUtf8(PQgetvalue(r, i, 0)) + u'\n';
        PQclear(r);
        stationExec("RESET enable_seqscan");
        return texto;
    }
};

// A plant's database made before the steps: no version table, none of their indexes, and
// boxes booked. Two runs apply each step once and keep every row; the station's login
// still enables its role and books.
TEST_F(Upgrade, APlantDatabaseGetsEveryStepOnceAndKeepsItsData) {
    exec("DROP TABLE norva.atualizacao_esquema");
    for (const char* indice : kIndices)
        exec(QStringLiteral("DROP INDEX norva_pcp.%1").arg(QString::fromLatin1(indice)));
    exec("DROP FUNCTION norva_pcp.lote_entrada_soma_produzido() CASCADE; "
         "DROP TABLE norva_pcp.item_tabela_pcp_produzido");
    const QString antes = contagens();
    ASSERT_NE(antes, "0,0,0,0");

    ASSERT_EQ(atualizar(), "");
    const QString aplicadas =
        consulta("select string_agg(versao::text || aplicada_em::text, ',' order by versao) "
                 "from norva.atualizacao_esquema");
    ASSERT_EQ(atualizar(), "");

    const QString versoes = versoesDosArquivos();
    ASSERT_FALSE(versoes.isEmpty());
    EXPECT_EQ(consulta("select string_agg(versao::text, ',' order by versao) "
                       "from norva.atualizacao_esquema"),
              versoes)
        << "every step file of db/upgrade/ must be listed in db/upgrade.sql";
    EXPECT_EQ(consulta("select string_agg(versao::text || aplicada_em::text, ',' order by versao) "
                       "from norva.atualizacao_esquema"),
              aplicadas)
        << "the second run applied a step again";
    for (const char* indice : kIndices)
        EXPECT_EQ(consulta(QStringLiteral("select i.indisvalid from pg_index i join pg_class c on "
                                          "c.oid = i.indexrelid where c.relname = '%1'")
                               .arg(QString::fromLatin1(indice))),
                  "t")
            << indice;
    EXPECT_EQ(contagens(), antes);
    ASSERT_NE(totaisContados(), "");
    EXPECT_EQ(totaisMantidos(), totaisContados());

    PGconn* estacao = database().connectAsStation();
    EXPECT_NO_THROW(testing_support::exec(
        estacao, "insert into norva_pcp.producao_automatica (id_producao_automatica, string_plc) "
                 "values (nextval('norva_pcp.sq_producao_automatica'), 'x')"));
    PQfinish(estacao);
}

// Each step is idempotent by itself: run again over the objects it made (a version table
// restored from an older backup), it succeeds and records itself again.
TEST_F(Upgrade, StepsRunAgainOverTheirOwnObjects) {
    exec("DELETE FROM norva.atualizacao_esquema");
    ASSERT_EQ(atualizar(), "");
    EXPECT_EQ(consulta("select string_agg(versao::text, ',' order by versao) "
                       "from norva.atualizacao_esquema"),
              versoesDosArquivos());
}

// The produced quantity of an order item, which the cycle asks for on every booked box, is
// kept as the station and the plant's other programs book, move and delete boxes, so that
// reading it costs one row however long the order; the station cannot set it by hand.
TEST_F(Upgrade, AnItemsProducedQuantityFollowsItsProductionRows) {
    PGconn* estacao = database().connectAsStation();
    const auto comoEstacao = [&](const char* sql) { testing_support::exec(estacao, sql); };
    comoEstacao("insert into norva_pcp.lote_entrada (id_lote_entrada, id_item_tabela_pcp, "
                "producao, peso) select 900000 + g, case when g % 3 = 0 then 10012 else 10011 "
                "end, case when g % 7 = 0 then 0 else 1 end, case when g % 5 = 0 then null "
                "else 20 + g / 100.0 end from generate_series(1, 60) g");
    // An item with boxes and none of them weighed.
    comoEstacao("insert into norva_pcp.lote_entrada (id_lote_entrada, id_item_tabela_pcp, "
                "producao, peso) values (900100, 10013, 1, null)");
    EXPECT_EQ(totaisMantidos(), totaisContados());
    comoEstacao("update norva_pcp.lote_entrada set producao = 1 where id_lote_entrada = 900007");
    comoEstacao("update norva_pcp.lote_entrada set producao = 0 where id_lote_entrada = 900001");
    comoEstacao("update norva_pcp.lote_entrada set peso = 31.5 where id_lote_entrada = 900010");
    comoEstacao("update norva_pcp.lote_entrada set peso = null where id_lote_entrada = 900011");
    comoEstacao("update norva_pcp.lote_entrada set id_item_tabela_pcp = 10012 "
                "where id_lote_entrada = 900002");
    comoEstacao("update norva_pcp.lote_entrada set nome_terminal = 'X' "
                "where id_lote_entrada = 900004");
    comoEstacao("delete from norva_pcp.lote_entrada where id_lote_entrada in (900003, 900004)");
    EXPECT_EQ(totaisMantidos(), totaisContados());
    EXPECT_EQ(consulta("select caixas || ':' || caixas_com_peso from "
                       "norva_pcp.item_tabela_pcp_produzido where id_item_tabela_pcp = 10013"),
              "1:0");

    PGresult* r = PQexec(estacao, "update norva_pcp.item_tabela_pcp_produzido set caixas = 0");
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
    PQclear(r);
    PQfinish(estacao);

    exec("TRUNCATE norva_pcp.lote_entrada");
    EXPECT_EQ(totaisMantidos(), "");
}

// The lot statements of a booked box reach the pre-labels and lots of their lot, order or
// day through an index, not by reading every pre-label the plant ever printed.
TEST_F(Upgrade, LotStatementsFindTheirRowsThroughTheirIndexes) {
    struct Caso {
        const char* instrucao;
        QMap<QString, QString> valores;
        const char* indice;
    } casos[] = {
        {"Q_PreEtiquetaQtdAmostra", {{"id_lote_separacao", "7"}}, "pre_etiqueta_lote_separacao"},
        {"Q_LoteSeparacao",
         {{"data_producao", "current_date"},
          {"sequencial_produto", "1002"},
          {"id_lote_separacao", "0"}},
         "lote_separacao_dia_produto"},
        {"Q_BuscaOPAtiva",
         {{"sequencial_produto", "1002"},
          {"id_linha_producao", "2"},
          {"id_destino_abate", "2"},
          {"data_producao", "current_date"}},
         "pre_etiqueta_ordem_produto"},
        // Whether the order's last lot closed: the few labels that end a lot, not all.
        {"Q_BuscaOPAtiva",
         {{"sequencial_produto", "1002"},
          {"id_linha_producao", "2"},
          {"id_destino_abate", "2"},
          {"data_producao", "current_date"}},
         "pre_etiqueta_ultima_do_lote"},
        {"Q_PreEtiqueta",
         {{"sequencial_produto", "1002"},
          {"id_pre_etiqueta", "0"},
          {"id_tabela_pcp", "1002"},
          {"data_producao", "current_date"}},
         "pre_etiqueta_dia"},
    };
    exec("ANALYZE");
    for (const Caso& c : casos) {
        QString sql = database::statementSql(QString::fromLatin1(c.instrucao));
        ASSERT_FALSE(sql.isEmpty()) << c.instrucao;
        for (auto v = c.valores.cbegin(); v != c.valores.cend(); ++v)
            sql.replace(QRegularExpression("(?<!:):" + v.key() + "\\b",
                                           QRegularExpression::CaseInsensitiveOption),
                        v.value());
        const QString texto = plano(sql);
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.indice)))
            << c.instrucao << " does not use " << c.indice << "\n"
            << texto.toStdString();
    }
}

} // namespace
