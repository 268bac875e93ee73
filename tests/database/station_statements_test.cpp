/*
 * Runs the catalog's SQL statements against the test database and checks the rows they return or
 * write. A fixture first empties the tables and may insert shared rows. A test then takes a
 * statement by its catalog name, binds its parameters, opens or executes it and compares the
 * fields with values worked out from the inserted rows. Inserts are checked by reading the stored
 * row back as one joined text, and two grid statements are also checked through their query plan.
 * Rows are mostly dated by the server's current_date while parameters take the client's date, so
 * both must name the same day.
 */
#include "database/statement_catalog.h"
#include "statement_test.h"

#include <QMap>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

using database_tests::StatementTest;

// Station EST-1 of company 1: default scales 11 (COM2), 13 (COM1), 14 (10.0.0.5:4001) and
// 15 (10.0.0.6, no port), spare 12 (COM1). EST-1 of company 2 and EST-2 (no scales) and
// EST-3 (only a spare scale) of company 1 are other set-ups.
class ScaleStatements : public StatementTest {
protected:
    void SetUp() override {
        // The base set-up truncates the tables, so it has to run before the inserts; rows added
        // earlier would be wiped.
        StatementTest::SetUp();
        // The null rotina is deliberate input: the peripheral parameters test expects it to come
        // back as G.
        exec("insert into norva_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) values (1, "
             "'Modelo', null)");
        // EST-1 exists for companies 1 and 2, so a statement that filtered by station name alone
        // would also return the COM9 item of header 2. The last column is the header's own model
        // name, which differs from the scale's Modelo so that a test can tell which of the two was
        // used.
        exec(R"(insert into norva_pcp.parametro_balanca
                  (id_parametro_balanca, codigo_empresa, estacao, porta, bits_segundos, porta_impressora_1, balanca)
                values (1, 1, 'EST-1', 'COM5', 9600, 'GENERIC', 'Cabeçalho'), (2, 2, 'EST-1', 'COM5', 9600, 'LPT1', null),
                       (3, 1, 'EST-2', 'COM5', 4800, 'GENERIC', 'Cabeçalho'), (4, 1, 'EST-3', 'COM5', 4800, 'GENERIC', null))");
        // Nulls decide the cases here. Items 11, 14 and 15 leave bits_segundos null and so depend
        // on header 1's 9600, while 12 and 13 carry 19200. Items 12 and 13 share COM1 but differ
        // in padrao, which separates the statements that list spares from those that read only
        // defaults.
        exec(R"(insert into norva_pcp.parametro_balanca_item
                  (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao, porta, ip, ip_porta, bits_segundos)
                values (11, 1, 1, 1, 'COM2', null, null, null), (12, 1, 1, 0, 'COM1', null, null, 19200),
                       (13, 1, 1, 1, 'COM1', null, null, 19200), (14, 1, 1, 1, null, '10.0.0.5', 4001, null),
                       (15, 1, 1, 1, null, '10.0.0.6', null, null), (21, 2, 1, 1, 'COM9', null, null, null),
                       (41, 4, 1, 0, 'COM1', null, null, null))");
    }

    // Returns the query already open on its first row, so callers can loop or read fields at once.
    // The caller owns it, and field reads must end before the pointer is reassigned or dropped.
    std::unique_ptr<db::Query> station(const QString& name, double company,
                                       const QString& estacao) {
        auto q = statement(name);
        q->paramByName("CODIGO_EMPRESA").setAsFloat(company);
        q->paramByName("NOME_ESTACAO").setAsString(estacao);
        q->open();
        return q;
    }
};

// Numbering goes by distinct port over spares and defaults alike, and the lowest item id
// represents its port. COM1 is shared by 12 and 13 and shows 12; COM2 shows 11. Items 14 and 15
// both have no port, so they fall together into one entry with an empty PORTA, shown by 14.
TEST_F(ScaleStatements, ScaleListNumbersTheStationsDistinctPortsFromZero) {
    auto q = station("Q_ListaBalanca", 1, "EST-1");
    QStringList rows;
    for (; !q->eof(); q->next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(q->fieldByName("INDICE").asInteger())
                    .arg(q->fieldByName("PORTA").asString())
                    .arg(q->fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger());
    // The two blanks in the last text are the separators around an empty port.
    EXPECT_EQ(rows, (QStringList{"0 COM1 12", "1 COM2 11", "2  14"}));
}

// Unlike the scale list, this statement keeps one row per default item and tells network scales
// apart by address: 14 and 15 get indexes 2 and 3 instead of sharing one. Spare 12 is absent, yet
// COM1 still has index 0 and COM2 index 1, in agreement with the list.
TEST_F(ScaleStatements, DefaultScalesGetTheIndexOfTheirPortOrNetworkAddress) {
    auto q = station("Q_Balanca", 1, "EST-1");
    // Keyed by item id, so the comparison does not depend on the order in which the rows arrive.
    QMap<qint64, qint64> indexOfItem;
    QMap<qint64, QString> portOfItem;
    for (; !q->eof(); q->next()) {
        indexOfItem.insert(q->fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger(),
                           q->fieldByName("INDICE").asInteger());
        portOfItem.insert(q->fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger(),
                          q->fieldByName("PORTA").asString());
    }
    // An address without a port is still an address: it is not dropped as null.
    EXPECT_EQ(indexOfItem, (QMap<qint64, qint64>{{13, 0}, {11, 1}, {14, 2}, {15, 3}}));
    EXPECT_EQ(portOfItem.value(13), "COM1");
}

TEST_F(ScaleStatements, PeripheralParametersTakeTheItemElseTheHeaderAndKeepAStationWithoutScales) {
    auto q = station("Q_ParametrosProducao", 1, "EST-1");
    ASSERT_EQ(q->recordCount(), 4); // the default items
    for (; !q->eof(); q->next()) {
        const qint64 item = q->fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger();
        // Only item 13 has its own speed among the default items; the other three inherit 9600
        // from the header. The item id is streamed so that a failure inside the loop says which
        // row it was.
        EXPECT_EQ(q->fieldByName("BITS_SEGUNDOS").asInteger(), item == 13 ? 19200 : 9600) << item;
        EXPECT_EQ(q->fieldByName("ROTINA").asString(), "G");
        EXPECT_EQ(q->fieldByName("NOME_MODELO_BALANCA").asString(), "Modelo");
        EXPECT_EQ(q->fieldByName("PORTA_IMPRESSORA_1").asString(), "GENERIC");
    }

    // EST-2 has a header but no items at all, and must still give one row filled from the header:
    // port COM5, speed 4800 and the header's model name.
    q = station("Q_ParametrosProducao", 1, "EST-2");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("PORTA").asString(), "COM5");
    EXPECT_EQ(q->fieldByName("BITS_SEGUNDOS").asInteger(), 4800);
    EXPECT_EQ(q->fieldByName("NOME_MODELO_BALANCA").asString(), "Cabeçalho");
    EXPECT_EQ(q->fieldByName("TAMANHO_BUFFER").asInteger(), 0);
    // Reading a null as an integer also gives 0, so this second check is what proves that the
    // statement itself supplies the zero.
    EXPECT_FALSE(q->fieldByName("TAMANHO_BUFFER").isNull());

    // A station whose only item is a spare gives no row, unlike EST-2, which has no items. The
    // lower-case name finds nothing either, so the station name must match in case.
    EXPECT_EQ(station("Q_ParametrosProducao", 1, "EST-3")->recordCount(), 0);
    EXPECT_EQ(station("Q_ParametrosProducao", 1, "est-1")->recordCount(), 0);
}

class LotStatements : public StatementTest {};

// With lot 0 the statement picks the highest sequence of the given day and product: product 1 has
// lots 1 and 2 today, so 2 wins. With a lot id it returns that very lot, whatever day or product
// is bound.
TEST_F(LotStatements, SeparationLotIsTheDaysNewestForLotZeroOrTheOneAsked) {
    exec(
        R"(insert into norva_pcp.lote_separacao (id_lote_separacao, data_lote, sequencial_produto, sequencia_lote, peso_limite_lote)
            values (1, current_date, 1, 1, 500), (2, current_date, 1, 2, 400), (3, current_date, 2, 3, 500),
                   (4, current_date - 1, 1, 1, 300))");
    struct Case {
        double produto, lote;
        int dayOffset;
        qint64 expected; // 0: no row
    };
    // Product 3 has no lots, and nothing is dated two days back, so both give no row. The last two
    // cases show that an explicit id overrides the filters: lot 4 is yesterday's but is found with
    // today's date, and lot 1 belongs to product 1 but is found when asked with product 2.
    for (const Case& c : {Case{1, 0, 0, 2}, Case{2, 0, 0, 3}, Case{3, 0, 0, 0}, Case{1, 0, -2, 0},
                          Case{1, 4, 0, 4}, Case{2, 1, 0, 1}}) {
        auto q = statement("Q_LoteSeparacao");
        q->paramByName("data_producao").setAsDate(QDate::currentDate().addDays(c.dayOffset));
        q->paramByName("sequencial_produto").setAsFloat(c.produto);
        q->paramByName("id_lote_separacao").setAsFloat(c.lote);
        q->open();
        // Ids start at 1 in the fixture, so 0 is free to mean no row; the field check is skipped
        // because there is no record to read.
        if (c.expected == 0) {
            EXPECT_TRUE(q->eof()) << c.produto << "/" << c.lote;
            continue;
        }
        ASSERT_EQ(q->recordCount(), 1) << c.produto << "/" << c.lote;
        EXPECT_EQ(q->fieldByName("ID_LOTE_SEPARACAO").asInteger(), c.expected);
    }
}

// The remaining weight is the destination's maximum per lot less the net weight already labelled
// for the order. The destination is reached from the order's item through its sales order: 900
// leads to destination 2 and 901 to destination 3.
TEST_F(LotStatements, ActiveOrdersOfTheDayShowTheWeightStillToProduce) {
    exec("insert into norva_pec.destino_abate (id_destino_abate, qtde_maxima_kg_lote) values (2, "
         "500), (3, 500)");
    exec("insert into norva_ven.ordem_venda values (900, 2), (901, 3)");
    exec(
        R"(insert into norva_pcp.tabela_pcp (id_tabela_pcp, descricao, situacao, data_programacao, id_linha_producao)
            values (800, 'A', 'A', current_date, 4), (801, 'B', 'A', current_date, 4),
                   (802, 'C', 'A', current_date - 1, 4), (803, 'D', 'A', current_date, 4))");
    exec(
        R"(insert into norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_ordem_venda)
            values (8001, 800, 1, 900), (8011, 801, 1, 900), (8021, 802, 1, 900), (8031, 803, 1, 901))");
    exec("insert into norva_pcp.lote_separacao (id_lote_separacao) values (1)");
    // Labels 1 and 2 count towards order 800: 100 + 150 = 250. Label 3 has no separation lot, so
    // its 999 must stay out of the sum; counting it would push the total past the 500 limit. Label
    // 4 carries the last-label flag, which closes the lot of order 801.
    exec(
        R"(insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto, id_tabela_pcp, id_lote_separacao,
                                               peso_liquido, ultima_etiqueta_lote)
            values (1, 1, 800, 1, 100, 0), (2, 1, 800, 1, 150, 0), (3, 1, 800, null, 999, 0),
                   (4, 1, 801, 1, 10, 1))");
    auto q = statement("Q_BuscaOPAtiva");
    q->paramByName("sequencial_produto").setAsFloat(1);
    q->paramByName("id_linha_producao").setAsFloat(4);
    q->paramByName("id_destino_abate").setAsFloat(2);
    q->paramByName("data_producao").setAsDate(QDate::currentDate());
    q->open();
    ASSERT_EQ(q->recordCount(),
              1); // 801 has finished its lot, 802 is another day, 803 another destination
    EXPECT_EQ(q->fieldByName("id_tabela_pcp").asString(), "800");
    EXPECT_EQ(q->fieldByName("peso_liquido").asFloat(), 250.0);
    // 500 allowed less 250 labelled leaves 250; it equals the produced weight only because of the
    // figures chosen.
    EXPECT_EQ(q->fieldByName("RESTANTE").asFloat(), 250.0);
}

// Today's log of lines 1 and 2: booked boxes 1 and 2 (with tare from the box, and from the
// product's production tare), a general error without pre-label, a rejected box with a
// pre-label; and rows that the grid leaves out.
class StationGrid : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        // The two production tares steer the tare rule: 0 for product 1 makes the grid use the
        // box's own tare, while 0.5 for product 2 takes precedence over it.
        exec("insert into norva_ven.produto (sequencial_produto, codigo_produto, descricao, "
             "tara_producao) "
             "values (1, '501', 'Picanha', 0), (2, '502', 'Costela', 0.5)");
        // Label 13 has no box in the log, so its 15.02 can reach the grid only from the label
        // itself.
        exec("insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto, "
             "peso_liquido) "
             "values (11, 1, 20), (12, 2, 18), (13, 1, 15.02)");
        exec(
            R"(insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, tara_total,
                                                   quantidade, id_tabela_pcp, data_etiqueta)
                values (1, '00000001004', 1, 20, 1.2, 10, 1001, localtimestamp(0)),
                       (2, '00000002004', 2, 18, 1.0, 4, 1001, localtimestamp(0)))");
        // Rows 1 to 4 are the ones the grid shows. Row 5 differs from row 1 in its message and in
        // origem_automatica 0, row 6 is yesterday's, and row 7 names pre-label 99, which is not
        // inserted. Row 3, with no pre-label at all, is still shown, so a null label and an
        // unknown one are treated differently.
        exec(R"(insert into norva_pcp.producao_automatica
                  (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_criacao,
                   mensagem_erro, id_tabela_pcp, origem_automatica)
                values (1, 1, 11, 1, current_date + time '08:00', 'Gerado Lote Entrada', 1001, 1),
                       (2, 2, 12, 2, current_date + time '08:05', 'Gerado Lote Entrada', 1001, 1),
                       (3, 1, null, null, current_date + time '08:10', 'ERROR_9999: Erro geral', null, 1),
                       (4, 1, 13, null, current_date + time '08:15', 'ERROR_0008: Peso abaixo do permitido', 1001, 1),
                       (5, 1, 11, 1, current_date + time '08:20', 'Gerado Lote Entrada (Saída de Produção)', 1001, 0),
                       (6, 1, 11, 1, current_date - 1 + time '08:00', 'Gerado Lote Entrada', 1001, 1),
                       (7, 1, 99, null, current_date + time '08:30', 'ERROR_0004', null, 1))");
    }

    std::unique_ptr<db::Query> grid(double line) {
        auto q = statement("MainTable");
        q->paramByName("data_criacao").setAsDate(QDate::currentDate());
        q->paramByName("id_linha_producao").setAsFloat(line);
        q->open();
        return q;
    }

    // The plan of `sql` with sequential scans priced out, so that an index the statement
    // can use shows up whatever the table's size in the fixture.
    QString planoComIndices(const QString& sql) {
        // This setting does not forbid sequential scans, it only makes them look very expensive;
        // one still appears in the plan when no index can serve. It holds for the session, so the
        // EXPLAIN has to run on that same session.
        stationExec("SET enable_seqscan = off");
        // Plain EXPLAIN plans the statement without running it. The text goes straight to libpq,
        // so named parameters must already have been replaced by literals.
        PGresult* r = PQexec(session(), ("EXPLAIN " + sql).toUtf8().constData());
        QString plano;
        // The failure is recorded without leaving the function, so the result is still freed and
        // the setting restored. An error result has no tuples, so the text stays empty and the
        // callers stop at their isEmpty check.
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQresultErrorMessage(r);
        for (int i = 0; i < PQntuples(r); ++i)
            plano += QString::fromUtf8(PQgetvalue(r, i, 0)) + u'\n';
        // The result belongs to this function and must be freed after its last PQgetvalue, whose
        // pointers lead into it.
        PQclear(r);
        // Puts the planner's setting back so that later statements on this session are planned
        // normally.
        stationExec("RESET enable_seqscan");
        return plano;
    }

    // Starts from first(), so the list is complete wherever the query's cursor stood before. It
    // leaves the cursor at the end.
    static QList<qint64> ids(db::Query& q) {
        QList<qint64> out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("id_producao_automatica").asInteger();
        return out;
    }
};

TEST_F(StationGrid, LineZeroListsEveryLineNewestFirstAndALineOnlyItsOwn) {
    // The query returned by grid lives until the end of the whole expression, long enough for ids
    // to read through it.
    EXPECT_EQ(ids(*grid(0)), (QList<qint64>{4, 3, 2, 1}));
    EXPECT_EQ(ids(*grid(1)), (QList<qint64>{4, 3, 1}));
    EXPECT_EQ(ids(*grid(2)), (QList<qint64>{2}));
}

// The day includes its first instant and excludes the next midnight. Rows 20 and 21 are inside,
// while 22 at the next midnight and 23 one second before the day are outside. Rows 24 and 25
// repeat the check for entries with a pre-label, so both kinds of row must respect the same
// limits.
TEST_F(StationGrid, TheDayRunsFromMidnightToMidnight) {
    exec(R"(insert into norva_pcp.producao_automatica
              (id_producao_automatica, id_linha_producao, id_pre_etiqueta, data_criacao, mensagem_erro)
            values (20, 1, null, current_date, 'ERROR_9999'),
                   (21, 1, null, current_date + time '23:59:59', 'ERROR_9999'),
                   (22, 1, null, current_date + 1, 'ERROR_9999'),
                   (23, 1, null, current_date - interval '1 second', 'ERROR_9999'),
                   (24, 1, 11, current_date, 'Gerado Lote Entrada'),
                   (25, 1, 11, current_date + 1, 'Gerado Lote Entrada'))");
    // The order follows the key, not the clock: 24, created at midnight, comes before 21, created
    // at 23:59:59.
    EXPECT_EQ(ids(*grid(1)), (QList<qint64>{24, 21, 20, 4, 3, 1}));
}

// The refresh runs after every box on the main thread: the day must be found through the
// index on data_criacao, not by reading the whole history.
TEST_F(StationGrid, TheDayIsFoundThroughTheIndexOnTheCreationTime) {
    QString sql = database::statementSql(QStringLiteral("MainTable"));
    // A typed date literal keeps the comparison a date comparison, as with the bound parameter.
    // The day itself need not hold any rows, since only the plan is read.
    sql.replace(QStringLiteral(":data_criacao"), QStringLiteral("date '2026-12-15'"));
    sql.replace(QStringLiteral(":id_linha_producao"), QStringLiteral("0"));
    const QString plano = planoComIndices(sql);
    ASSERT_FALSE(plano.isEmpty());
    // A plan node names its index once, so two occurrences mean that both reads of the log go
    // through it; a count of one would mean that one of them found its rows another way.
    EXPECT_EQ(plano.count(QStringLiteral("producao_automatica_criacao")), 2) << plano.toStdString();
    EXPECT_FALSE(plano.contains(QStringLiteral("Seq Scan on producao_automatica")))
        << plano.toStdString();
}

// The refresh after every box reads the first page of the day: walked newest first through
// the index on the day and the key, it stops after a page however large the day or the
// history.
TEST_F(StationGrid, APageOfTheDayIsReadThroughTheIndexOnTheDayAndTheKey) {
    // Each placeholder has to be replaced, because one left in the text would make the EXPLAIN
    // fail with a syntax error.
    QString sql = database::statementSql(QStringLiteral("MainTablePagina"));
    sql.replace(QStringLiteral(":data_criacao"), QStringLiteral("date '2026-12-15'"));
    sql.replace(QStringLiteral(":id_linha_producao"), QStringLiteral("0"));
    sql.replace(QStringLiteral(":antes"), QStringLiteral("1e30"));
    sql.replace(QStringLiteral(":linhas"), QStringLiteral("200"));
    const QString plano = planoComIndices(sql);
    ASSERT_FALSE(plano.isEmpty());
    // Walking the index backward delivers the rows newest first without a sort. That is what lets
    // the Limit checked next stop early; a sort would have to read the whole day first.
    EXPECT_TRUE(plano.contains(QStringLiteral("Index Scan Backward using producao_automatica_dia")))
        << plano.toStdString();
    EXPECT_TRUE(plano.contains(QStringLiteral("Limit"))) << plano.toStdString();
    EXPECT_FALSE(plano.contains(QStringLiteral("Seq Scan on producao_automatica")))
        << plano.toStdString();
}

// The gross weight is net plus tare. Box 1 gives 20 + 1.2 = 21.2 with its own tare, as its product
// has none; box 2 gives 18 + 0.5 = 18.5 with the product's tare instead of its own 1.0. The
// rejected reading has no box, so peso and tara read as 0, while product and net weight come from
// its pre-label.
TEST_F(StationGrid, RowsShowTheBoxWithItsTareAndFailedReadingsWithoutIt) {
    auto q = grid(0);
    struct Row {
        int recNo;
        QString preEtiqueta, numeroCaixa, produto;
        double peso, tara, pesoLiquido;
    };
    // Record numbers count from 1 in the grid's newest-first order, so record 4 is log row 1,
    // record 3 is row 2 and record 1 is row 4.
    for (const Row& r : {Row{4, "11", "00000001004", "501", 21.2, 1.2, 20},
                         Row{3, "12", "00000002004", "502", 18.5, 0.5, 18},
                         Row{1, "13", "", "501", 0, 0, 15.02}}) {
        SCOPED_TRACE(r.recNo);
        q->moveTo(r.recNo);
        EXPECT_EQ(q->fieldByName("id_pre_etiqueta").asString(), r.preEtiqueta);
        EXPECT_EQ(q->fieldByName("numero_caixa").asString(), r.numeroCaixa);
        EXPECT_EQ(q->fieldByName("codigo_produto").asString(), r.produto);
        EXPECT_DOUBLE_EQ(q->fieldByName("peso").asFloat(), r.peso);
        EXPECT_DOUBLE_EQ(q->fieldByName("tara").asFloat(), r.tara);
        EXPECT_DOUBLE_EQ(q->fieldByName("peso_liquido").asFloat(), r.pesoLiquido);
        EXPECT_EQ(q->fieldByName("op").asInteger(), 1001);
    }
    // Record 2 is log row 3, the general error. With no pre-label there is no product to join, yet
    // the row must survive with those fields null.
    q->moveTo(2);
    EXPECT_EQ(q->fieldByName("mensagem").asString(), "ERROR_9999: Erro geral");
    EXPECT_TRUE(q->fieldByName("id_pre_etiqueta").isNull());
    EXPECT_TRUE(q->fieldByName("codigo_produto").isNull());
    EXPECT_TRUE(q->fieldByName("op").isNull());
}

// Covers the statements that write a box and a log entry, and the one that reads the company's
// parameters. The box insert's many parameters are filled by one helper, so that its test varies
// only the values it is about.
class RecordingStatements : public StatementTest {
protected:
    // Binds every parameter of the box insert the way the cycle does.
    static void bindBox(db::Query& q, double id, const db::Variant& pesoPadraoReal,
                        const db::Variant& idProcesso) {
        const QDateTime now = QDateTime::currentDateTime();
        // Walks the statement's own parameter list, so none is left unbound; a name without a
        // branch of its own gets the number 7.
        for (int i = 0; i < q.paramCount(); ++i) {
            db::Param& p = q.param(i);
            // Lower-cased so that the comparisons below work however the statement spells its
            // parameter names.
            const QString n = p.name().toLower();
            // The empty strings are test input: sexo, and numero_caixa for any id but 1, are
            // expected to be stored as null.
            if (n == "id_lote_entrada")
                p.setAsFloat(id);
            else if (n == "numero_caixa")
                p.setAsString(id == 1 ? QStringLiteral("00000001004") : QString());
            else if (n == "especie_movimento")
                p.setAsString("PRD");
            else if (n == "tipo_embalagem")
                p.setAsString("1");
            else if (n == "sexo" || n == "origem" || n == "nome_terminal")
                p.setAsString(n == "origem" ? QStringLiteral("E") : QString());
            else if (n == "data_producao" || n == "data_validade" || n == "data_etiqueta" ||
                     n == "data_impressa")
                p.setAsDateTime(now);
            else if (n == "data_abate")
                p.setAsDate(now.date());
            else if (n == "peso_padrao_real")
                p.setValue(pesoPadraoReal);
            else if (n == "id_processo")
                p.setValue(idProcesso);
            else if (n == "tara_caixa" || n == "id_ordem_venda")
                p.setValue(db::Variant(1.0));
            else
                p.setAsFloat(7);
        }
    }
};

// The same prepared query serves both boxes, since bindBox sets each parameter again. Box 1 binds
// 0 for the standard weight and the process and must store null; box 2 binds 20.5 and 3, which
// must be kept, so the conversion applies to zero alone.
TEST_F(RecordingStatements, BoxInsertStoresNullForZeroStandardWeightAndProcessAndTheLoginUser) {
    // Called before the inserts, yet usuario_criacao is still expected to hold the station's
    // login.
    stationExec("select norva.set_role_norva_user('demo-role')");
    auto q = statement("Q_InsereLoteEntrada");
    bindBox(*q, 1, db::Variant(0.0), db::Variant(0.0));
    q->execSql();
    bindBox(*q, 2, db::Variant(20.5), db::Variant(3.0));
    q->execSql();
    // concat_ws skips nulls, which would shift the later values to the left; coalesce to the word
    // null keeps each column visible in its place.
    EXPECT_EQ(
        scalar(
            "select concat_ws('|', coalesce(peso_padrao_real::text, 'null'), "
            "coalesce(id_processo::text, 'null'), "
            "usuario_criacao, estorno, segunda_via, producao, liberado, utiliza_processo_producao, "
            "coalesce(sexo, 'null'), numero_caixa) from norva_pcp.lote_entrada where "
            "id_lote_entrada = 1"),
        QStringLiteral("null|null|%1|0|0|1|0|0|null|00000001004")
            .arg(testing_support::stationLogin()));
    EXPECT_EQ(
        scalar(
            "select concat_ws('|', peso_padrao_real, id_processo, coalesce(numero_caixa, 'null')) "
            "from norva_pcp.lote_entrada where id_lote_entrada = 2"),
        "20.5|3|null");
}

// The same statement has to accept both ways of binding: numbers and a real date for a good box,
// texts for a failed one. Empty texts for the PLC string and the order must end up as null, not as
// an empty string or a conversion error.
TEST_F(RecordingStatements, LogInsertTakesNumbersAndDatesAsTextsAndEmptyTextsAsNull) {
    // Called before the inserts because the second one passes its date as the text 15/12/2026,
    // which has to be read day first; read month first, 15 would be no valid month.
    stationExec("select norva.set_nls_parameters()");
    auto q = statement("Q_InsereProducao_Automatica");
    q->paramByName("id_producao_automatica").setAsFloat(1);
    q->paramByName("id_linha_producao").setAsFloat(4);
    q->paramByName("id_pre_etiqueta").setAsFloat(1000000001);
    q->paramByName("id_lote_entrada").setAsFloat(5);
    q->paramByName("data_producao").setAsDate(QDate(2026, 12, 15));
    q->paramByName("string_plc").setAsString("0001001011000000001E1%10%21350g");
    q->paramByName("mensagem_erro").setAsString("Gerado Lote Entrada");
    q->paramByName("id_tabela_pcp").setAsString("1001");
    q->execSql();

    // A failed box: the numbers come as texts, the missing ones empty.
    auto failed = statement("Q_InsereProducao_Automatica");
    failed->paramByName("id_producao_automatica").setAsFloat(2);
    failed->paramByName("id_linha_producao").setAsFloat(4);
    failed->paramByName("id_pre_etiqueta").setAsString("1000000002");
    // Cleared rather than set to an empty text, so this covers a parameter that is null from the
    // start.
    failed->paramByName("id_lote_entrada").clear();
    failed->paramByName("data_producao").setAsString("15/12/2026");
    failed->paramByName("string_plc").setAsString("");
    failed->paramByName("mensagem_erro").setAsString("ERROR_0006: Código sem ordem de produção");
    failed->paramByName("id_tabela_pcp").setAsString("");
    failed->execSql();

    // The expected text is joined with + instead of arg(), because the PLC string contains %10 and
    // %21, which arg() would take for place markers. The rows are ordered by key so that the
    // aggregated text is stable, and the closing t is the true result of the creation date check.
    EXPECT_EQ(
        scalar("select string_agg(concat_ws('|', id_pre_etiqueta, coalesce(id_lote_entrada::text, "
               "'null'), "
               "data_producao::date, coalesce(id_tabela_pcp::text, 'null'), coalesce(string_plc, "
               "'null'), "
               "origem_automatica, usuario_criacao, (data_criacao::date = current_date)), ';' "
               "order by id_producao_automatica) from norva_pcp.producao_automatica"),
        "1000000001|5|2026-12-15|1001|0001001011000000001E1%10%21350g|1|" +
            testing_support::stationLogin() + "|t;1000000002|null|2026-12-15|null|null|1|" +
            testing_support::stationLogin() + "|t");
}

TEST_F(RecordingStatements,
       CompanyParametersGiveTheDayStartAndTheTransactionTimeAsHoursAndMinutes) {
    // This also creates the company's row, so it has to come before the update, which would
    // otherwise find nothing to change. The update needs no filter because the tables were emptied
    // and this is the only company.
    permitCompanies({1});
    exec("update norva_fis.empresa set sif = 4271");
    // The stored start of day is a full timestamp; only its 05:30 may come back, without the date.
    exec("insert into norva_pcp.parametros (codigo_empresa, producao, hora_inicio_dia) values (1, "
         "1, '2000-01-01 05:30')");
    exec("insert into norva_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) values "
         "(1, 1)");
    auto q = statement("Q_Parametros");
    q->paramByName("codigo_empresa").setAsFloat(1);
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("hora_inicio_dia").asString(), "05:30");
    // The transaction time changes with each run, so only its shape of two digits, colon, two
    // digits is checked.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$")
                    .match(q->fieldByName("hora_transacao").asString())
                    .hasMatch());
    // A null field reads as 0 through asInteger, so a caller that only takes the number sees the
    // feature as off.
    EXPECT_EQ(q->fieldByName("habilitado_ue").asInteger(), 0);
    EXPECT_TRUE(q->fieldByName("habilitado_ue").isNull()); // no livestock parameters row at all
    EXPECT_EQ(q->fieldByName("sif").asString(), "4271");
    EXPECT_EQ(q->fieldByName("imprime_empresa").asFloat(), 1.0);
}

} // namespace
