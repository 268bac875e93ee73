/*
 * Runs the statements that offer production orders to a station and checks which order items come
 * back and in what sequence. One fixture serves all tests: orders that differ in date, line,
 * state, priority and shift, with items that differ in product, state and process. Results are
 * reduced to "order/item" texts, so a whole list is compared at once. Where the sequence is not
 * defined, the rows are compared as a set.
 */
#include "statement_test.h"

#include <QSet>

namespace {

using database_tests::StatementTest;

// Line 4 of company 1 (default order 500) with products 501 and 502:
//   500 generic (default), priority 5: items 5001 (501, item priority 2), 5013 (501, priority 2,
//       label date yesterday), 5002 (502, priority 1), 5003 (501, paused, priority 3)
//   501 today, priority 2: 5011 (501, priority 2), 5012 (502, priority 1)
//   502 today, priority 1: 5021 (501, priority 1, process 7), 5022 (501, concluded, priority 0)
//   503 tomorrow, priority 3, seen only in another shift: 5031 (501)
//   504 today on line 5: 5041 (501);  505 today, concluded: 5051 (501)
class OrderStatements : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        exec("insert into norva_ven.linha values (1, 'Bovinos', 'E')");
        exec("insert into norva_mat.material (codigo_material, id_layout_exp, codigo_almoxarifado) "
             "values (100, 800, 10)");
        exec("insert into norva_ven.produto (sequencial_produto, codigo_produto, sequencial_linha, "
             "codigo_material) "
             "values (1, '501', 1, 100), (2, '502', 1, 100)");
        exec("insert into norva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
             "permite_selecionar_op) "
             "values (4, 1, 'Linha 4', 0), (5, 1, 'Linha 5', 0)");
        exec("insert into norva_pcp.parametros (codigo_empresa, id_tabela_pcp, "
             "utiliza_controle_producao) values (1, 500, 0)");
        exec(R"(insert into norva_pcp.tabela_pcp
                  (id_tabela_pcp, descricao, situacao, prioridade, data_programacao, id_linha_producao, codigo_empresa)
                values (500, 'Padrão', 'A', 5, null, 4, 1),
                       (501, 'Hoje B', 'A', 2, current_date, 4, 1),
                       (502, 'Hoje A', 'A', 1, current_date, 4, 1),
                       (503, 'Amanhã', 'A', 3, current_date + 1, 4, 1),
                       (504, 'Outra linha', 'A', 1, current_date, 5, 1),
                       (505, 'Concluída', 'C', 0, current_date, 4, 1))");
        exec(R"(insert into norva_pcp.item_tabela_pcp
                  (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
                   id_processo, data_etiqueta)
                values (5001, 500, 1, 'A', 2, null, null),
                       (5013, 500, 1, 'A', 2, null, current_date - 1),
                       (5002, 500, 2, 'A', 1, null, null),
                       (5003, 500, 1, 'P', 3, null, null),
                       (5011, 501, 1, 'A', 2, null, null),
                       (5012, 501, 2, 'A', 1, null, null),
                       (5021, 502, 1, 'A', 1, 7, null),
                       (5022, 502, 1, 'C', 0, null, null),
                       (5031, 503, 1, 'A', 1, null, null),
                       (5041, 504, 1, 'A', 1, null, null),
                       (5051, 505, 1, 'A', 1, null, null))");
        // The only shift in the fixture. It starts an hour after the present time, so order 503 is
        // out of its shift whenever the tests run.
        exec("insert into norva_pcp.tabela_pcp_turno values "
             "(503, localtime(0) + interval '1 hour', localtime(0) + interval '2 hours')");
    }

    // "order/item" of every row, in row order.
    static QStringList rows(db::Query& q) {
        QStringList out;
        // Goes back to the first row before reading, so it works wherever the query stands, and
        // leaves it at the end; a caller must move again before reading fields.
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1/%2")
                       .arg(q.fieldByName("id_tabela_pcp").asInteger())
                       .arg(q.fieldByName("id_item_tabela_pcp").asInteger());
        return out;
    }

    QStringList defaultOrders(const QString& product, double process) {
        auto q = statement("Q_OrdemProducaoDefault");
        q->paramByName("codigo_produto").setAsString(product);
        q->paramByName("id_linha_producao").setAsFloat(4);
        q->paramByName("codigo_empresa").setAsFloat(1);
        q->paramByName("data").setAsDate(QDate::currentDate());
        q->paramByName("id_processo").setAsFloat(process);
        q->open();
        return rows(*q);
    }
};

TEST_F(OrderStatements, DefaultOrderComesFirstThenTheDaysOrdersByPriority) {
    const QStringList all = defaultOrders("0", 0);
    // Three items of order 500, one of 502 and two of 501. Items 5003 (paused) and 5022
    // (concluded) are missing, as are order 503 (tomorrow), 504 (other line) and 505 (concluded).
    ASSERT_EQ(all.size(), 6);
    // The default order's own rows have no order among themselves.
    EXPECT_EQ(QSet<QString>(all.begin(), all.begin() + 3),
              (QSet<QString>{"500/5001", "500/5013", "500/5002"}));
    // Order priority comes before item priority: 502 has 1 and 501 has 2. Within 501, item 5012
    // with priority 1 precedes 5011 with 2.
    EXPECT_EQ(all.mid(3), (QStringList{"502/5021", "501/5012", "501/5011"}));

    const QStringList product = defaultOrders("501", 0);
    EXPECT_EQ(QSet<QString>(product.begin(), product.begin() + 2),
              (QSet<QString>{"500/5001", "500/5013"}));
    EXPECT_EQ(product.mid(2), (QStringList{"502/5021", "501/5011"}));

    // A process filter keeps the items of that process and those of none.
    EXPECT_FALSE(defaultOrders("501", 8).contains("502/5021"));
    EXPECT_TRUE(defaultOrders("501", 7).contains("502/5021"));
}

TEST_F(OrderStatements, OrderNumbersAreNineDigitTextsThatReadAsNumbers) {
    auto q = statement("Q_OrdemProducaoDefault");
    q->paramByName("codigo_produto").setAsString("502");
    q->paramByName("id_linha_producao").setAsFloat(4);
    q->paramByName("codigo_empresa").setAsFloat(1);
    q->paramByName("data").setAsDate(QDate::currentDate());
    q->paramByName("id_processo").setAsFloat(0);
    q->open();
    ASSERT_EQ(q->recordCount(), 2);
    // The leading blank is where a number format keeps room for the sign, so the text has ten
    // characters. Code that compares or cuts this text must allow for it; reading it as a number
    // gives 500.
    EXPECT_EQ(q->fieldByName("id_tabela_pcp").asString(), " 000000500");
    EXPECT_EQ(q->fieldByName("id_tabela_pcp").asFloat(), 500.0);
    EXPECT_EQ(q->fieldByName("generica").asFloat(), 1.0);
    q->next();
    EXPECT_EQ(q->fieldByName("id_tabela_pcp").asFloat(), 501.0);
    EXPECT_EQ(q->fieldByName("generica").asFloat(), 0.0);
}

TEST_F(OrderStatements, ProductionHoursControlLeavesOutOrdersItHasNotStarted) {
    exec("update norva_pcp.parametros set utiliza_controle_producao = 1");
    // Order 500 is given 'A' and 501 'S', while 502 gets no history and so counts as not started.
    exec("insert into norva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio, situacao) "
         "values (500, localtimestamp(0), 'A'), (501, localtimestamp(0), 'S')");
    // The default order must be released ('S'); the day's orders may also be running ('A').
    EXPECT_EQ(defaultOrders("0", 0), (QStringList{"501/5012", "501/5011"}));
    exec(
        "update norva_pcp.historico_horas_tabela_pcp set situacao = 'S' where id_tabela_pcp = 500");
    // The three items of order 500 come back beside the two of 501; 502 stays out for want of
    // history.
    EXPECT_EQ(defaultOrders("0", 0).size(), 5);
}

TEST_F(OrderStatements, PriorityListOrdersByOrderItemAndLabelDate) {
    auto q = statement("Q_Prioridade_OP");
    q->paramByName("codigo_produto").setAsString("501");
    q->paramByName("id_linha_producao").setAsFloat(4);
    q->paramByName("id_processo").setAsFloat(0);
    q->open();
    // Orders follow their priorities 1, 2 and 5. Items 5013 and 5001 both have priority 2, so the
    // label date decides: yesterday's comes first and the null date last.
    EXPECT_EQ(rows(*q), (QStringList{"502/5021", "501/5011", "500/5013", "500/5001"}));
    q->moveTo(4);
    EXPECT_EQ(q->fieldByName("ID_ITEM_TABELA_PCP").asFloat(), 5001.0);
    EXPECT_EQ(q->fieldByName("generica").asFloat(), 1.0);
    EXPECT_TRUE(q->fieldByName("data_etiqueta").isNull());
}

TEST_F(OrderStatements, CandidateOrdersOfferOnlyTheFirstOpenItemUnlessTheLineLetsChoose) {
    // The list is private to the session, so it must be filled from the station's session, where
    // the statement reads it; rows written from another session would not be seen.
    stationExec("insert into norva.clausula_in (chave, numero) values (9, 500), (9, 501), (9, 502)");
    auto q = statement("Q_OrdemProducao");
    q->paramByName("codigo_produto").setAsString("501");
    q->open();
    // The concluded item 5022 comes first by priority but neither counts nor shows.
    EXPECT_EQ(rows(*q), (QStringList{"502/5021", "501/0", "500/0"}));
    q->first();
    EXPECT_EQ(q->fieldByName("descricao").asString(), "502 - Hoje A");
    EXPECT_EQ(q->fieldByName("codigo_almoxarifado").asFloat(), 10.0);
    EXPECT_EQ(q->fieldByName("unidade_produzida_pallet").asString(), "Kg");

    exec("update norva_pcp.linha_producao set permite_selecionar_op = 1");
    // Opening again runs the statement anew, which is needed to see the changed line.
    q->open();
    const QStringList all = rows(*q);
    // With the choice allowed, each open item of product 501 has its row. The paused 5003 is
    // offered here, unlike in the default orders, while the concluded 5022 is still left out.
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.mid(0, 2), (QStringList{"502/5021", "501/5011"}));
    EXPECT_EQ(QSet<QString>(all.begin() + 2, all.end()),
              (QSet<QString>{"500/5001", "500/5013", "500/5003"}));

    // Only the orders of the list count; an order seen in another shift is left out.
    exec("update norva_pcp.tabela_pcp_turno set id_tabela_pcp = 502");
    // The fixture's single shift row now belongs to order 502 instead of 503, and it begins only
    // in an hour.
    q->open();
    EXPECT_FALSE(rows(*q).contains("502/5021"));
}

} // namespace
