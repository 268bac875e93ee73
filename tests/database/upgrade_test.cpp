// The station's migrations on a plant's database (db/migrate): every step once, in order,
// data kept, runnable again without a change, refused out of order; the statements a
// booked box runs find the indexes they bring, and the totals they keep follow the rows
// they sum.

#include "database/statement_catalog.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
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

// The versions of the step files of db/migrations/ ("0001_x.sql" is 1), as "1,2,...".
QString versoesDosArquivos() {
    QStringList versoes;
    const QStringList arquivos =
        QDir(raiz() + "/db/migrations")
            .entryList({"[0-9][0-9][0-9][0-9]_*.sql"}, QDir::Files, QDir::Name);
    for (const QString& arquivo : arquivos)
        versoes << QString::number(arquivo.left(4).toInt());
    return versoes.join(u',');
}

struct Execucao {
    int codigo = -1;
    QString saida;
};

Execucao executar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(120'000))
        return {-1, QStringLiteral("%1 did not finish").arg(programa)};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

class Upgrade : public DatabaseTest {
protected:
    void SetUp() override {
        if (raiz().isEmpty())
            GTEST_SKIP() << "run under ./run test, which names the tree";
        DatabaseTest::SetUp();
    }

    // Runs db/migrate on the test's database as its owner; its output when it failed.
    QString atualizar(const QStringList& opcoes = {}) {
        const Execucao e = migrar(opcoes);
        return e.codigo == 0 ? QString() : QStringLiteral("%1(exit %2)").arg(e.saida).arg(e.codigo);
    }
    Execucao migrar(const QStringList& opcoes = {}) {
        return executar(raiz() + "/db/migrate",
                        opcoes + QStringList{"dbname=" + database().name()});
    }

    // What a second run must leave exactly as it was: the station's objects and rights.
    QString esquema() {
        const Execucao e = executar("pg_dump", {"--schema-only", "-d", database().name()});
        EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();
        // pg_dump fences its output with a key it draws anew on every run.
        return QString(e.saida).remove(QRegularExpression(QStringLiteral("^\\\\(un)?restrict .*$"),
                                                          QRegularExpression::MultilineOption));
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
    const QString esquemaAplicado = esquema();
    ASSERT_EQ(atualizar({"--check"}), "") << "steps still pending after a run";
    ASSERT_EQ(atualizar(), "");
    EXPECT_EQ(esquema(), esquemaAplicado) << "the second run changed the database";

    const QString versoes = versoesDosArquivos();
    ASSERT_FALSE(versoes.isEmpty());
    EXPECT_EQ(consulta("select string_agg(versao::text, ',' order by versao) "
                       "from norva.atualizacao_esquema"),
              versoes)
        << "every step file of db/migrations/ is applied";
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

// A database whose record does not fit the files is refused before anything is applied:
// a step missing below a later one, a step no file is (a newer station's database), two
// files with one number. The step's own guard refuses it too when run on its own.
TEST_F(Upgrade, RefusesStepsOutOfOrderOrUnknownBeforeApplyingAny) {
    QTemporaryDir dobrada;
    ASSERT_TRUE(dobrada.isValid());
    for (const QString& f : QDir(raiz() + "/db/migrations").entryList(QDir::Files))
        QFile::copy(raiz() + "/db/migrations/" + f, dobrada.filePath(f));
    QFile::copy(raiz() + "/db/migrations/0001_indices_grade_estacao.sql",
                dobrada.filePath("0001_outro.sql"));
    struct Caso {
        const char* nome;
        const char* preparo;
        QStringList opcoes;
    } casos[] = {
        {"a step missing below a later one",
         "DELETE FROM norva.atualizacao_esquema WHERE versao = 1",
         {}},
        {"a step no file is",
         "INSERT INTO norva.atualizacao_esquema (versao, arquivo) VALUES (9999, 'x')",
         {}},
        {"two files with one number",
         "DELETE FROM norva.atualizacao_esquema WHERE versao = 3",
         {"--dir", dobrada.path()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(atualizar(), "");
        exec("DROP INDEX norva_pcp.producao_automatica_dia");
        exec(QString::fromLatin1(c.preparo));
        const QString antes = consulta("select string_agg(versao::text, ',' order by versao) "
                                       "from norva.atualizacao_esquema");
        const Execucao e = migrar(c.opcoes);
        EXPECT_EQ(e.codigo, 2) << e.saida.toStdString();
        EXPECT_EQ(consulta("select string_agg(versao::text, ',' order by versao) "
                           "from norva.atualizacao_esquema"),
                  antes);
        EXPECT_EQ(
            consulta("select count(*) from pg_class where relname = 'producao_automatica_dia'"),
            "0")
            << "something was applied";
        exec("DELETE FROM norva.atualizacao_esquema");
    }

    ASSERT_EQ(atualizar(), "");
    exec("DELETE FROM norva.atualizacao_esquema WHERE versao = 1");
    const Execucao passo =
        executar("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-v", "versao=1", "-v",
                          "arquivo=0001_indices_grade_estacao.sql", "-d", database().name(), "-f",
                          raiz() + "/db/migrations/aplicar_passo.sql"});
    EXPECT_NE(passo.codigo, 0);
    EXPECT_TRUE(passo.saida.contains("out of order")) << passo.saida.toStdString();
}

// The station's part never takes away what the plant has: no step drops or empties a
// schema or a table, other than a table of the station's own that a step creates.
TEST(Migrations, NoStepDropsOrEmptiesASchemaOrTable) {
    if (raiz().isEmpty())
        GTEST_SKIP() << "run under ./run test, which names the tree";
    // At the start of a statement: TRUNCATE is also the name of a right that grants.sql takes
    // away.
    const QRegularExpression destrutivo(
        QStringLiteral("(?:^|;)\\s*(?:DROP\\s+(?:SCHEMA|TABLE)(?:\\s+IF\\s+EXISTS)?|TRUNCATE(?:\\s+"
                       "TABLE)?|DELETE\\s+FROM|ALTER\\s+TABLE\\s+(?=\\S+\\s+DROP))\\s+([\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpression criada(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"
                                                   "([\\w.]+)"),
                                    QRegularExpression::CaseInsensitiveOption);
    QDir pasta(raiz() + "/db/migrations");
    const QStringList arquivos =
        pasta.entryList({"*.sql"}, QDir::Files) + QStringList{"../grants.sql"};
    ASSERT_GT(arquivos.size(), 2);
    QStringList textos;
    for (const QString& arquivo : arquivos) {
        QFile f(pasta.filePath(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        textos << QString::fromUtf8(f.readAll())
                      .remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    }
    QSet<QString> proprias;
    for (const QString& texto : textos)
        for (const auto& m : criada.globalMatch(texto))
            proprias.insert(m.captured(1).toLower());
    for (qsizetype i = 0; i < textos.size(); ++i)
        for (const auto& m : destrutivo.globalMatch(textos[i]))
            EXPECT_TRUE(proprias.contains(m.captured(1).toLower()))
                << arquivos[i].toStdString() << ": " << m.captured().toStdString();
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
         // The order's booked weight: through its order and product, or through its lots,
         // whichever the planner finds narrower on the data at hand.
         "pre_etiqueta_ordem_produto|pre_etiqueta_lote_separacao"},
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
         // Its order and product or its day: whichever the planner finds narrower on the
         // data at hand (the demo plant's pre-labels are all of today).
         "pre_etiqueta_dia|pre_etiqueta_ordem_produto"},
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
        EXPECT_TRUE(texto.contains(
            QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(QString::fromLatin1(c.indice)))))
            << c.instrucao << " does not use " << c.indice << "\n"
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Seq Scan on pre_etiqueta")))
            << c.instrucao << " reads every pre-label\n"
            << texto.toStdString();
    }
}

} // namespace
